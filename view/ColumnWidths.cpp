/*
 * Works out how far the index and item columns are shown wider than designed, and moves control
 * rectangles to match. Fit sets the room the preview side can give, and SetWidth changes a chosen
 * width; both end in Distribute, which recomputes the two extras that Width, Place and Border
 * read. Until Fit has run the room is zero, so the columns show as designed.
 */
#include "view/ColumnWidths.h"

#include <algorithm>

namespace trovine {

void ColumnWidths::Fit(int32_t designedPreviewWidth) {
    room_ = std::max(0, designedPreviewWidth - design_.previewMinimum);
    Distribute();
}

void ColumnWidths::Distribute() {
    const auto wanted = [this](Column column, int32_t width) {
        return std::max(0, width - Designed(column));
    };
    // With room 100 and wanted extras of 70 and 50, the index column gets 70 and the item column
    // the remaining 30. chosen_ is not touched, so a larger room later brings back the full 50.
    indexExtra_ = std::min(wanted(Column::kIndex, chosen_.index), room_);
    itemsExtra_ = std::min(wanted(Column::kItems, chosen_.items), room_ - indexExtra_);
}

int32_t ColumnWidths::Designed(Column column) const {
    return column == Column::kIndex ? design_.indexWidth : design_.itemsWidth;
}

int32_t ColumnWidths::Extra(Column column) const {
    switch (column) {
        case Column::kIndex:
            return indexExtra_;
        case Column::kItems:
            return itemsExtra_;
        case Column::kPreview:
            break;
    }
    return 0;
}

int32_t ColumnWidths::Width(Column column) const {
    return Designed(column) + Extra(column);
}

void ColumnWidths::SetWidth(Column column, int32_t width) {
    const Column other = column == Column::kIndex ? Column::kItems : Column::kIndex;
    // The limit reserves the extra the other column shows now: designed 200, room 100 and another
    // extra of 30 allow 270. The extras together never exceed room_, so the limit cannot fall
    // below the designed width, as std::clamp requires.
    const int32_t most = Designed(column) + room_ - Extra(other);
    (column == Column::kIndex ? chosen_.index : chosen_.items) =
        std::clamp(width, Designed(column), most);
    Distribute();
}

void ColumnWidths::Restore(Column column) {
    SetWidth(column, Designed(column));
}

int32_t ColumnWidths::ShiftRightOf(Column column) const {
    return column == Column::kIndex ? indexExtra_ : indexExtra_ + itemsExtra_;
}

LayoutRect ColumnWidths::Place(const ColumnPlace& place, LayoutRect designed) const {
    const int32_t shift = place.column == Column::kIndex   ? 0
                          : place.column == Column::kItems ? ShiftRightOf(Column::kIndex)
                                                           : ShiftRightOf(Column::kItems);
    designed.left += shift;
    // With extras of 20 and 30, a spanning item control at 100 to 200 goes to 120 to 250.
    if (place.column != Column::kPreview || !place.spans) {
        designed.right += shift + (place.spans ? Extra(place.column) : 0);
    }
    return designed;
}

LayoutRect ColumnWidths::Border(Column column, int32_t top, int32_t bottom) const {
    const bool first = column == Column::kIndex;
    const int32_t left =
        first ? design_.indexLeft + design_.indexWidth : design_.itemsLeft + design_.itemsWidth;
    const int32_t right = first ? design_.itemsLeft : design_.previewLeft;
    const int32_t shift = ShiftRightOf(column);
    return {left + shift, top, right + shift, bottom};
}

}  // namespace trovine
