#include "view/ColumnWidths.h"

#include <gtest/gtest.h>

namespace trovine {
namespace {

// The main window's columns: index 230 wide from 8, items 380 from 248, the preview
// side from 644, needing 346. A window 1280 wide gives the preview side 628.
constexpr ColumnDesign kDesign{8, 230, 248, 380, 644, 346};
constexpr int32_t kWidePreview = 628;

TEST(ColumnWidthsTest, ChosenWidthsShowAsFarAsThePreviewSideHasRoom) {
    struct Case {
        ColumnWidths::Chosen chosen;
        int32_t previewWidth;
        int32_t index;
        int32_t items;
    };
    const Case cases[] = {
        {{0, 0}, kWidePreview, 230, 380},      // never chosen: as designed
        {{100, 200}, kWidePreview, 230, 380},  // never narrower than designed
        {{400, 500}, kWidePreview, 400, 492},  // 282 to give, the index column first
        {{600, 0}, kWidePreview, 512, 380},
        {{400, 500}, 356, 240, 380},  // a window of the designed size: 10 to give
        {{400, 500}, 300, 230, 380},  // too narrow for the preview side: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.chosen.index << "," << c.chosen.items << " in " << c.previewWidth);
        ColumnWidths columns(kDesign);
        columns.SetChosen(c.chosen);
        columns.Fit(c.previewWidth);
        EXPECT_EQ(columns.Width(Column::kIndex), c.index);
        EXPECT_EQ(columns.Width(Column::kItems), c.items);
        EXPECT_EQ(columns.chosen(), c.chosen);  // kept for a wider window
    }
}

TEST(ColumnWidthsTest, MovingABorderStaysWithinTheDesignAndTheRoom) {
    ColumnWidths columns(kDesign);
    columns.Fit(kWidePreview);
    columns.SetWidth(Column::kIndex, 300);
    EXPECT_EQ(columns.Width(Column::kIndex), 300);
    columns.SetWidth(Column::kItems, 1000);  // as far as the room left by the index column
    EXPECT_EQ(columns.Width(Column::kItems), 592);
    EXPECT_EQ(columns.chosen(), (ColumnWidths::Chosen{300, 592}));
    columns.SetWidth(Column::kIndex, 400);  // the item column keeps its width
    EXPECT_EQ(columns.Width(Column::kIndex), 300);
    EXPECT_EQ(columns.Width(Column::kItems), 592);
    columns.SetWidth(Column::kIndex, 100);
    EXPECT_EQ(columns.Width(Column::kIndex), 230);
    columns.SetWidth(Column::kIndex, 250);
    columns.Restore(Column::kItems);
    EXPECT_EQ(columns.chosen(), (ColumnWidths::Chosen{250, 380}));
    columns.Restore(Column::kIndex);
    EXPECT_EQ(columns.chosen(), (ColumnWidths::Chosen{230, 380}));
}

TEST(ColumnWidthsTest, ControlsFollowTheirColumns) {
    ColumnWidths columns(kDesign);
    columns.SetChosen({300, 500});
    columns.Fit(kWidePreview);  // the index column 70 wider, the item column 120
    struct Case {
        ColumnPlace place;
        LayoutRect designed;
        LayoutRect placed;
    };
    const Case cases[] = {
        {{Column::kIndex, true}, {8, 76, 238, 416}, {8, 76, 308, 416}},         // index list
        {{Column::kIndex, false}, {126, 42, 238, 70}, {126, 42, 238, 70}},      // a button
        {{Column::kItems, true}, {248, 8, 628, 600}, {318, 8, 818, 600}},       // tab control
        {{Column::kItems, false}, {248, 642, 352, 670}, {318, 642, 422, 670}},  // Next
        {{Column::kPreview, true}, {644, 8, 1272, 34}, {834, 8, 1272, 34}},     // file field
        {{Column::kPreview, false}, {644, 608, 728, 634}, {834, 608, 918, 634}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.designed.left);
        EXPECT_EQ(columns.Place(c.place, c.designed), c.placed);
    }
    EXPECT_EQ(columns.Border(Column::kIndex, 8, 672), (LayoutRect{308, 8, 318, 672}));
    EXPECT_EQ(columns.Border(Column::kItems, 8, 672), (LayoutRect{818, 8, 834, 672}));
}

}  // namespace
}  // namespace trovine
