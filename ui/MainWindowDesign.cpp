/*
 * Describes the main window as one constant table and derives the column data from it. Positions
 * are built from a few shared constants, so widening a column moves what lies to its right. A
 * control's column is not stored but worked out from its x, which means that moving an entry can
 * also change the column it is assigned to. The spans handed out refer to static arrays and stay
 * valid for the whole run.
 */
#include "ui/MainWindowDesign.h"

#include <algorithm>

namespace trovine {
namespace {

using enum ControlKind;
using enum Follow;

constexpr int32_t kLeft = 8;
constexpr int32_t kColumn = 230;  // width of the left column
// Two buttons with a gap of 6 fill the column: (230 - 6) / 2 = 112, so the second starts at 8 +
// 112 + 6 = 126 and ends at 238, the column's right edge.
constexpr int32_t kHalf = (kColumn - 6) / 2;
constexpr int32_t kMiddle = kLeft + kColumn + 10;  // left edge of the tab control
constexpr int32_t kMiddleWidth = 380;
// 248 + 380 + 16 = 644, which leaves the preview side 1008 - 644 - 8 = 356 pixels.
constexpr int32_t kRight = kMiddle + kMiddleWidth + 16;  // left edge of the preview side
constexpr int32_t kRightWidth = kDesignWidth - kRight - 8;
constexpr int32_t kButton = 28;                // height of buttons
// The rows are counted up from the bottom: 680 - 72 = 608 and 680 - 38 = 642. Buttons in the lower
// row end at 670, and the tab control and the preview both end at 600, 8 pixels above the upper
// row.
constexpr int32_t kRow1 = kDesignHeight - 72;  // rows that move with the bottom edge
constexpr int32_t kRow2 = kDesignHeight - 38;

// The two Follow values are vertical first, then horizontal; the numbers after them are the
// minimum height and width, then the hidden flag. Entry order matters, as it is the focus order.
// Some entries share a place, such as AutoExpand and Only Calls at 248, 608; neither is marked
// hidden, so the table alone does not settle which one is seen.
constexpr ControlDesign kControls[] = {
    // The left column: the word, the index list, categories and database commands.
    {1022, kComboBox, "Word", kLeft, 8, kColumn, 28, kFixed, kFixed},
    {1019, kPushButton, "&List Items", kLeft, 42, kHalf, kButton, kFixed, kFixed},
    {1020, kPushButton, "Previe&w", kLeft + kHalf + 6, 42, kHalf, kButton, kFixed, kFixed},
    {1018, kIndexList, "Index list", kLeft, 76, kColumn, 340, kFixed, kFixed},
    {1028, kCheckBox, "&Code", kLeft, 424, kHalf, 24, kFixed, kFixed},
    {1027, kCheckBox, "&Strings", kLeft + kHalf + 6, 424, kHalf, 24, kFixed, kFixed},
    {1026, kCheckBox, "C&omments", kLeft, 450, kHalf, 24, kFixed, kFixed},
    {1051, kCheckBox, "Level0", kLeft + kHalf + 6, 450, kHalf, 24, kFixed, kFixed},
    {1057, kCheckBox, "Imports", kLeft, 476, kHalf, 24, kFixed, kFixed},
    {1044, kCheckBox, "Alt. Files", kLeft + kHalf + 6, 476, kHalf, 24, kFixed, kFixed},
    {1016, kCheckBox, "", kLeft, 476, 0, 0, kFixed, kFixed, 0, 0, true},
    {1017, kCheckBox, "", kLeft, 476, 0, 0, kFixed, kFixed, 0, 0, true},
    {1025, kPushButton, "[F4] <-", kLeft, 510, kHalf, kButton, kFixed, kFixed},
    {1040, kPushButton, "-> [F5]", kLeft + kHalf + 6, 510, kHalf, kButton, kFixed, kFixed},
    {1045, kPushButton, "New...", kLeft, 544, kHalf, kButton, kFixed, kFixed},
    {1048, kPushButton, "Open...", kLeft + kHalf + 6, 544, kHalf, kButton, kFixed, kFixed},
    {1029, kPushButton, "S&ettings...", kLeft, 578, kHalf, kButton, kFixed, kFixed},
    {1038, kPushButton, "&Rescan...", kLeft + kHalf + 6, 578, kHalf, kButton, kFixed, kFixed},
    // The middle: the views of the item list, and what moves with the bottom edge.
    {1043, kTabControl, "Views", kMiddle, 8, kMiddleWidth, kRow1 - 16, kStretch, kFixed, 20},
    {1021, kItemList, "Item list", kMiddle + 6, 40, kMiddleWidth - 12, kRow1 - 54, kStretch, kFixed,
     20},
    {1033, kCheckBox, "AutoE&xpand", kMiddle, kRow1, 124, 26, kMove, kFixed},
    {1047, kCheckBox, "Only Calls", kMiddle, kRow1, 124, 26, kMove, kFixed},
    {1035, kCheckBox, "&Globals first", kMiddle + 130, kRow1, 130, 26, kMove, kFixed},
    {1061, kBitmapButton, "SEARCH", kMiddle + 130, kRow1 + 2, 22, 22, kMove, kFixed},
    {1023, kPushButton, "&Next [F3]", kMiddle, kRow2, 104, kButton, kMove, kFixed},
    {1010, kPushButton, "O&pen [F6]", kMiddle + 110, kRow2, 104, kButton, kMove, kFixed},
    {1034, kPushButton, "Expand &All", kMiddle + 220, kRow2, 160, kButton, kMove, kFixed},
    {1042, kPushButton, "Fin&d Context [Shift-F2]", kMiddle + 220, kRow2, 160, kButton, kMove,
     kFixed},
    {1009, kSeparator, "", kRight - 9, 8, 2, kDesignHeight - 16, kStretch, kFixed},
    // The preview side.
    {1004, kReadOnlyField, "Previewed file", kRight, 8, kRightWidth, 26, kFixed, kStretch, 0, 100},
    {1032, kStaticText, "", kRight, 38, kRightWidth, 22, kFixed, kStretch, 0, 100},
    {1030, kPreview, "Preview", kRight, 64, kRightWidth, kRow1 - 72, kStretch, kStretch, 20, 100},
    {1046, kCheckBox, "Alt. Font", kRight, kRow1, 84, 26, kMove, kFixed},
    {1036, kPushButton, "&Find Sel. [F2]", kRight + 90, kRow1, 112, kButton, kMove, kFixed},
    {1024, kPushButton, "Cop&y", kRight + 208, kRow1, 66, kButton, kMove, kFixed},
    {1041, kPushButton, "Sa&ve", kRight + 280, kRow1, 66, kButton, kMove, kFixed},
    {1031, kPushButton, "S&how Log", kRight, kRow2, 90, kButton, kMove, kFixed},
    {1037, kPushButton, "Info...", kRight + 96, kRow2, 70, kButton, kMove, kFixed},
    {1052, kPushButton, "Preferences", kRight + 172, kRow2, 100, kButton, kMove, kFixed},
    {1008, kPushButton, "!", kRight + 278, kRow2, 30, kButton, kMove, kFixed, 0, 0, true},
};

// Each id must be that of an entry in kControls.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+F", 1061},    // find in result
    {"F2", 1036},        // find selection
    {"Shift+F2", 1042},  // find context
    {"F3", 1023},        // next
    {"F4", 1025},        // back
    {"F5", 1040},        // forward
    {"F6", 1010},        // open in editor
};

}  // namespace

std::span<const ControlDesign> MainWindowControls() {
    return kControls;
}

ColumnDesign MainWindowColumns() {
    int32_t previewMinimum = 0;
    for (const ControlDesign& design : kControls) {
        // Stretching controls are left out, since their designed width of 356 would otherwise
        // become the minimum. Of the others, Save reaches furthest: 280 + 66 gives 346. Hidden
        // controls count too, but the one on this side ends at 308.
        if (design.x >= kRight && design.horizontal != kStretch) {
            previewMinimum = std::max(previewMinimum, design.x + design.width - kRight);
        }
    }
    return {kLeft, kColumn, kMiddle, kMiddleWidth, kRight, previewMinimum};
}

// The tests run from left to right, so each needs only the right limit of its column. A control in
// the gap between the item column and the preview side falls to the preview side: the separator at
// 635 lies past 628 and, not stretching horizontally, does not span it.
ColumnPlace ColumnPlaceOf(const ControlDesign& design) {
    constexpr int32_t kMargin = 6;  // of the item list on its tab control
    // The margin lets the item list pass, and only just: it starts at 254, which is 248 + 6, and
    // ends at 622, which is 628 - 6. Making its inset larger would stop it from spanning the
    // column.
    const auto spans = [&](int32_t left, int32_t width) {
        return design.x <= left + kMargin && design.x + design.width >= left + width - kMargin;
    };
    if (design.x < kMiddle) {
        return {Column::kIndex, spans(kLeft, kColumn)};
    }
    if (design.x < kMiddle + kMiddleWidth) {
        return {Column::kItems, spans(kMiddle, kMiddleWidth)};
    }
    return {Column::kPreview, design.horizontal == kStretch};
}

std::span<const Accelerator> MainWindowAccelerators() {
    return kAccelerators;
}

}  // namespace trovine
