// The design of the main window: every control with its id, kind, text and designed
// position in a client area of kDesignWidth x kDesignHeight pixels, and the rules by
// which the layout frame keeps them in place when the window changes size. The window
// builds its controls from this table alone.
#pragma once

#include <cstdint>
#include <span>

#include "view/ColumnWidths.h"

namespace trovine {

enum class ControlKind {
    kComboBox,
    kIndexList,
    kItemList,
    kPreview,
    kReadOnlyField,
    kStaticText,
    kTabControl,
    kCheckBox,
    kPushButton,
    kBitmapButton,  // drawn as its own pictures; the text is its accessible name
    kSeparator,
};

// How a control follows the window's size on one axis (see view/LayoutFrame.h).
enum class Follow { kFixed, kStretch, kMove };

struct ControlDesign {
    int32_t id;
    ControlKind kind;
    const char* text;             // with its mnemonic "&"; for lists and fields a description
    int32_t x, y, width, height;  // in the designed client area
    Follow vertical;
    Follow horizontal;
    int32_t minimumHeight = 0;  // the minimum extents of Stretch rules
    int32_t minimumWidth = 0;
    bool hidden = false;
};

inline constexpr int32_t kDesignWidth = 1008;
inline constexpr int32_t kDesignHeight = 680;

// Every control, in the order of the keyboard focus chain.
std::span<const ControlDesign> MainWindowControls();

// The three columns as designed: the index list's, the item list's and the preview
// side, which needs the width of its row of buttons.
ColumnDesign MainWindowColumns();
// The column a control lies in and whether it spans it: in the index and item columns a
// control that reaches across its column (the item list within its tab control's
// margin), on the preview side one that stretches with the window.
ColumnPlace ColumnPlaceOf(const ControlDesign& design);

// A key of the main window's accelerator table and the control it clicks; the key is
// in Qt's QKeySequence text form. An accelerator works even when its control is hidden.
struct Accelerator {
    const char* key;
    int32_t id;
};
std::span<const Accelerator> MainWindowAccelerators();

}  // namespace trovine
