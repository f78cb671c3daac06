// ColumnWidths: the widths of the main window's three columns (the index list, the item
// list, the preview side) as the user sets them by moving the two borders between them.
// The designed layout is the narrowest: a column is never narrower than designed, and
// what the index and item columns take beyond their designed widths comes from the
// preview side, which keeps the width its fixed controls need. The user's widths are
// kept as chosen; a window too narrow for them shows them narrower, and they come back
// when the window is wide enough again. No window system here: the main window lays
// its controls out for the designed columns and then asks Place where each goes.
#pragma once

#include <cstdint>

#include "view/LayoutFrameTarget.h"

namespace trovine {

enum class Column { kIndex, kItems, kPreview };

// The designed columns, in the window's client coordinates.
struct ColumnDesign {
    int32_t indexLeft = 0;
    int32_t indexWidth = 0;
    int32_t itemsLeft = 0;
    int32_t itemsWidth = 0;
    int32_t previewLeft = 0;
    int32_t previewMinimum = 0;  // the width the preview side's controls need
};

// How a control follows the columns: the column it lies in, and whether it spans it.
// In the index and item columns a spanning control widens with its column; on the
// preview side it keeps its right edge and gives way on the left. Every other control
// moves with its column's left edge.
struct ColumnPlace {
    Column column = Column::kIndex;
    bool spans = false;
};

class ColumnWidths {
public:
    // The widths the user chose for the index and item columns; one below the designed
    // width (0 when never chosen) means the designed width.
    struct Chosen {
        int32_t index = 0;
        int32_t items = 0;
        bool operator==(const Chosen&) const = default;
    };

    explicit ColumnWidths(const ColumnDesign& design) : design_(design) {}

    // Takes effect at the next Fit.
    void SetChosen(const Chosen& chosen) { chosen_ = chosen; }
    const Chosen& chosen() const { return chosen_; }

    // Fits the shown widths to the preview side's width as laid out for the designed
    // columns: only what lies beyond its minimum can go to the other two, first to the
    // index column.
    void Fit(int32_t designedPreviewWidth);

    // The shown width of the index or the item column (the column left of a border).
    int32_t Width(Column column) const;
    // Moves the border right of column so that the column gets width, as far as the
    // designed width and the preview side's room allow; the other columns keep theirs.
    // That width becomes the chosen one. REQUIRES: column is kIndex or kItems.
    void SetWidth(Column column, int32_t width);
    // Gives the column its designed width again.
    void Restore(Column column);

    // Where a control laid out for the designed columns goes.
    LayoutRect Place(const ColumnPlace& place, LayoutRect designed) const;
    // The border right of column (the gap between it and the next column), from top to
    // bottom.
    LayoutRect Border(Column column, int32_t top, int32_t bottom) const;

private:
    // The shown widths for the chosen ones and the room, the index column first.
    void Distribute();
    int32_t Designed(Column column) const;
    int32_t Extra(Column column) const;
    // How far the columns right of column move.
    int32_t ShiftRightOf(Column column) const;

    ColumnDesign design_;
    Chosen chosen_;
    int32_t room_ = 0;  // what the preview side can give
    int32_t indexExtra_ = 0;
    int32_t itemsExtra_ = 0;
};

}  // namespace trovine
