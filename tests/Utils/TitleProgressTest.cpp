/*
 * Checks the progress shown in the window title during long operations. An object sets the title
 * and the wait cursor for as long as it lives, ticks add dots to it, and its destructor brings
 * back the previous title, also when an exception ends the scope. Time comes from a tick source
 * that reads a fixture member, so the tests move the clock by hand.
 */
#include "Utils/TitleProgress.h"

#include <gtest/gtest.h>

#include "Utils/Message.h"
#include "platform/Clock.h"
#include "tests/support/RecordingUserInterface.h"

namespace trovine {
namespace {

using testing::RecordingUserInterface;

class TitleProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetTickSource([this] { return now_; });
    }
    // The source holds a pointer to this fixture, so it must be gone before the fixture is.
    void TearDown() override { SetTickSource({}); }
    std::uint32_t now_ = 100000;
    RecordingUserInterface ui_{"Trovine - SymDB"};
};

TEST_F(TitleProgressTest, DotsCycleFromOneToTwentyAtMostOncePerSecond) {
    std::vector<std::size_t> dots;
    {
        TitleProgress progress("Scanning ");
        EXPECT_EQ(ui_.WindowTitle(), "Scanning ");
        EXPECT_EQ(ui_.waitDepth, 1);
        // Drops the title set at the start, so that only the updates made by ticks are counted.
        ui_.titles.clear();
        for (int step = 0; step < 250; ++step) {  // 25 seconds of files, one every 100 ms
            TitleProgressTick();
            now_ += 100;
        }
        for (const std::string& title : ui_.titles) {
            ASSERT_EQ(title.rfind("Scanning ", 0), 0u) << title;
            ASSERT_EQ(title.find_first_not_of('.', 9), std::string::npos) << title;
            // The title without dots has 9 characters, so the rest of its length is the number of
            // dots.
            dots.push_back(title.size() - 9);
        }
    }
    // The first tick updates at once and then every tenth one does, at steps 0, 10 and so on up to
    // 240, which makes 25.
    ASSERT_EQ(dots.size(), 25u);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // Update 19 shows twenty dots and update 20 starts again with one.
        EXPECT_EQ(dots[i], i % 20 + 1) << "update " << i;
    }
    EXPECT_EQ(ui_.WindowTitle(), "Trovine - SymDB");
    EXPECT_EQ(ui_.waitDepth, 0);
}

TEST_F(TitleProgressTest, RestoresTheTitleWhenAnOperationFails) {
    try {
        TitleProgress progress("Saving ...");
        TitleProgressTick();
        RaiseMessage("Disk full");
    } catch (const MessageException&) {
    }
    EXPECT_EQ(ui_.WindowTitle(), "Trovine - SymDB");
    EXPECT_EQ(ui_.waitDepth, 0);
    TitleProgressTick();  // none running: nothing happens
    EXPECT_EQ(ui_.WindowTitle(), "Trovine - SymDB");
}

TEST_F(TitleProgressTest, NestedOperationsTickTheInnermostAndRestoreInTurn) {
    TitleProgress outer("Saving ...");
    {
        TitleProgress inner("Saving...");
        TitleProgressTick();
        // The tick adds its dot behind those already in the title, and the outer title, which has
        // a blank, is left alone.
        EXPECT_EQ(ui_.WindowTitle(), "Saving....");
    }
    EXPECT_EQ(ui_.WindowTitle(), "Saving ...");
    now_ += 1000;
    TitleProgressTick();
    EXPECT_EQ(ui_.WindowTitle(), "Saving ....");
}

TEST(TitleProgress, WithoutMainWindowOnlyTheWaitCursorShows) {
    RecordingUserInterface ui("", false);
    {
        TitleProgress progress("Loading ...");
        TitleProgressTick();
        EXPECT_EQ(ui.waitDepth, 1);
    }
    EXPECT_TRUE(ui.titles.empty());
    EXPECT_EQ(ui.waitDepth, 0);
}

}  // namespace
}  // namespace trovine
