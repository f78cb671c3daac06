/*
 * Checks how ChooseInitialPlacement picks a window's starting position from a stored rectangle,
 * the desktop and a default placement. The first test varies the stored rectangle; the second
 * leaves it empty, so that the default placement decides.
 */
#include <gtest/gtest.h>

#include "view/WindowState.h"

namespace trovine {
namespace {

TEST(WindowStateTest, StoredRectangleIsRestoredOnlyWhenOnTheDesktop) {
    const WindowRect desktop{0, 0, 1280, 800};
    const WindowPlacement maximised{};
    struct Case {
        WindowRect stored;
        bool restored;
    };
    // The numbers are left, top, right and bottom. {100, 100, 100, 500} has equal left and right
    // edges, hence no width; {400, 300, 1400, 700} ends at 1400, beyond the desktop's 1280.
    const Case cases[] = {
        {{10, 10, 900, 700}, true},     {{0, 0, 1280, 800}, true},  // the whole desktop
        {{0, 0, 0, 0}, false},                                      // the default: nothing stored
        {{100, 100, 100, 500}, false},                              // no width
        {{-5, 10, 900, 700}, false},                                // past the left edge
        {{400, 300, 1400, 700}, false},  // past the right edge, on a screen now gone
    };
    for (const Case& c : cases) {
        const InitialPlacement initial = ChooseInitialPlacement(c.stored, desktop, maximised);
        EXPECT_EQ(initial.restored.has_value(), c.restored);
        if (c.restored) {
            EXPECT_EQ(*initial.restored, c.stored);
        }
    }
}

TEST(WindowStateTest, PlacementMaximisesOrMovesToAUsableRectangle) {
    const WindowRect none{};
    const WindowRect desktop{0, 0, 1280, 800};
    EXPECT_TRUE(ChooseInitialPlacement(none, desktop, WindowPlacement{}).maximize);

    const InitialPlacement moved =
        ChooseInitialPlacement(none, desktop, WindowPlacement{false, {0, 0, 1000, 700}});
    EXPECT_FALSE(moved.maximize);
    EXPECT_EQ(moved.moved, (WindowRect{0, 0, 1000, 700}));

    // The right edge 40 lies left of the left edge 50, so the window is neither maximised nor
    // moved.
    const InitialPlacement unusable =
        ChooseInitialPlacement(none, desktop, WindowPlacement{false, {50, 50, 40, 700}});
    EXPECT_FALSE(unusable.maximize);
    EXPECT_FALSE(unusable.moved.has_value());
}

}  // namespace
}  // namespace trovine
