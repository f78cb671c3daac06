// CLayoutFrame: keeps the controls of a resizable dialog in place when the dialog
// changes size. The outermost frame stands for the dialog; AddDlgItem gives it one child
// frame per control, and each child has a rule per axis:
//   Fixed   - both edges keep their designed positions;
//   Stretch - the near edge (left or top) stays, the far edge keeps its designed distance
//             to the dialog's far edge, and the extent never falls below a given minimum;
//   Move    - the far edge keeps its designed distance to the dialog's far edge and the
//             extent stays the designed one, so the control moves as a whole.
// Only the dialog's right and bottom edges are followed. The layout area never gets
// smaller than every control needs: below that, controls stay where they are at the
// minimum size and the dialog clips them. The designed distances are measured to the
// dialog's outer edges, border included, but kept to its client area, so the first
// layout brings every following edge in by the border's thickness on that side.
//
// Use: construct, SetWindow, AddDlgItem with its rule setters for every control,
// GetInitialSettings while the dialog has its designed size, then UpdateRect after every
// size change. The frame owns its children (destroyed with it) but never the windows.
// Failures raise a MessageException. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "view/LayoutFrameTarget.h"

namespace trovine {

class CLayoutFrame {
public:
    enum class Mode : int32_t { Fixed = 0, Stretch = 1, Move = 2 };

    // How one axis follows the dialog. value: the minimum extent for Stretch (given by
    // the caller), the designed extent for Move (captured). offset: the designed distance
    // from the control's far edge to the dialog's far edge (captured).
    struct Rule {
        Mode mode = Mode::Fixed;
        int32_t value = 0;
        int32_t offset = 0;
    };

    // The outermost frame: no window, no children, Fixed on both axes.
    CLayoutFrame() = default;
    CLayoutFrame(const CLayoutFrame&) = delete;
    CLayoutFrame& operator=(const CLayoutFrame&) = delete;

    // The dialog this frame lays out; not owned.
    void SetWindow(LayoutTarget* window) { window_ = window; }

    // Adds a child frame for the window's control with that identifier, Fixed on both
    // axes, and gives it back for the rule setters. Raises "CLayoutFrame::AddDlgItem:
    // Undefined control ID", adding nothing, when this frame has no window or the window
    // has no such control.
    CLayoutFrame& AddDlgItem(int32_t controlId);

    // The rule setters give the frame back so that they chain. A minimum is >= 0.
    CLayoutFrame& StretchVertically(int32_t minimumHeight);
    CLayoutFrame& StretchHorizontally(int32_t minimumWidth);
    CLayoutFrame& MoveVertically();
    CLayoutFrame& MoveHorizontally();

    // Captures the designed geometry of this frame and of every frame below it: the
    // extents of Move rules, the offsets, and each control's rectangle in the client
    // coordinates of the window it was added to.
    void GetInitialSettings();

    // Lays the controls out for the dialog's current client area. Only the dialog's own
    // controls are laid out, not the frames added to them. Before GetInitialSettings
    // nothing is moved, and a control added after it is left alone until it is captured:
    // without designed geometry there is nothing to keep.
    void UpdateRect();

private:
    CLayoutFrame(CLayoutFrame* outer, LayoutTarget* window) : outer_(outer), window_(window) {}

    void CaptureControl();
    void LayOutControls();
    void LayOutControl();
    int32_t MinimumRight() const;
    int32_t MinimumBottom() const;

    CLayoutFrame* outer_ = nullptr;
    std::vector<std::unique_ptr<CLayoutFrame>> children_;
    LayoutTarget* window_ = nullptr;
    // Outermost frame: the layout area. Child: the control in the dialog's client
    // coordinates.
    LayoutRect rect_;
    Rule vertical_;
    Rule horizontal_;
    bool captured_ = false;
};

}  // namespace trovine
