/*
 * Tests the values behind a preferences dialog: parsing the latency field, collecting the current
 * values from the window's state and the stored profile, and what pressing OK writes and returns.
 * PreferencesForm is built from the opening values; Accept stores the boxes in the profile and
 * leaves a result for the window to apply. Until Accept is called there is no result, which is how
 * Cancel works.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "app/Settings.h"
#include "tests/support/TempDir.h"
#include "view/Preferences.h"

namespace trovine {
namespace {

TEST(PreferencesTest, LatencyTextIsASignedInteger) {
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> expected;
    };
    // Blanks around the number are dropped and one sign is allowed, but the rest must be digits to
    // the end, so "12abc" and "1 2" fail. The lowest value is written as a subtraction because
    // 2147483648 does not fit an int before the minus is applied.
    const Case cases[] = {
        {"500", 500},
        {"-5", -5},
        {"+20", 20},
        {"  42 ", 42},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},  // out of range
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"+-3", std::nullopt},
        {"-", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLatency(c.text), c.expected);
    }
}

TEST(PreferencesTest, NegativeLatencyWaitsForNothing) {
    // The stored value may be negative, but the wait is unsigned: -5 has to become 0 before the
    // conversion, or it would turn into a huge delay.
    EXPECT_EQ(IndexSearchLatency(-5), 0u);
    EXPECT_EQ(IndexSearchLatency(0), 0u);
    EXPECT_EQ(IndexSearchLatency(700), 700u);
}

TEST(PreferencesTest, CurrentValuesComeFromTheWindowAndTheProfile) {
    testing::IsolatedEnvironment env;
    // The arguments supply the two single-click choices and the latency; the other three values
    // are read from the profile. Before anything is written they are the settings' defaults, among
    // them publicFirst as true.
    EXPECT_EQ(CurrentPreferences(true, false, 250), (PreferencesValues{.singleClickOnIndex = true,
                                                                       .useEditor = false,
                                                                       .alwaysOnTop = false,
                                                                       .publicFirst = true,
                                                                       .latencyPeriod = 250}));
    WriteSetting(setting::kUseEditor, true);
    WriteSetting(setting::kAlwaysOnTop, true);
    WriteSetting(setting::kPublicFirst, false);
    EXPECT_EQ(CurrentPreferences(false, true, -5), (PreferencesValues{.singleClickOnItemList = true,
                                                                      .useEditor = true,
                                                                      .alwaysOnTop = true,
                                                                      .publicFirst = false,
                                                                      .latencyPeriod = -5}));
}

TEST(PreferencesTest, OkWritesTheProfileAndGivesWhatTheWindowApplies) {
    struct Case {
        const char* name;
        PreferencesValues boxes;
        std::string_view latencyText;
        bool accepted;
        PreferencesResult expected;
    };
    // The latency comes from the text field; the 0 in the boxes is ignored, as "-5" ending up as
    // -5 shows. If the text is refused, the result's latency stays empty so that the window keeps
    // its old one.
    const Case cases[] = {
        {"unchanged", {}, "500", true, {.latencyPeriod = 500}},
        {"every box flipped",
         {true, true, true, true, false, 0},
         "-5",
         true,
         {true, true, true, true, -5}},
        {"refused latency still applies the boxes",
         {true, false, true, true, false, 0},
         "abc",
         false,
         {true, false, true, true, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::IsolatedEnvironment env;
        PreferencesForm form(CurrentPreferences(false, false, 500));
        EXPECT_FALSE(form.result().has_value());  // Cancel without OK changes nothing
        EXPECT_EQ(form.Accept(c.boxes, c.latencyText), c.accepted);
        EXPECT_EQ(form.result(), c.expected);
        // Checked for refused input as well: Accept returns false, but the three stored boxes have
        // already been written.
        EXPECT_EQ(ReadSetting(setting::kAlwaysOnTop), c.boxes.alwaysOnTop);
        EXPECT_EQ(ReadSetting(setting::kUseEditor), c.boxes.useEditor);
        EXPECT_EQ(ReadSetting(setting::kPublicFirst), c.boxes.publicFirst);
    }
}

// Whether to rebuild is decided against the stored value. The first Accept turns true into false,
// and the second turns false into true, so both ask for a rebuild. A comparison with the values
// the form opened with would find no change the second time.
TEST(PreferencesTest, RebuildFollowsTheStoredPublicFirst) {
    testing::IsolatedEnvironment env;
    PreferencesValues boxes = CurrentPreferences(false, false, 500);
    PreferencesForm form(boxes);
    boxes.publicFirst = false;
    ASSERT_FALSE(form.Accept(boxes, "x"));
    EXPECT_TRUE(form.result()->rebuildItemList);
    // Changed back after the refusal: stored again, and the list is rebuilt once more.
    boxes.publicFirst = true;
    ASSERT_TRUE(form.Accept(boxes, "10"));
    EXPECT_TRUE(ReadSetting(setting::kPublicFirst));
    EXPECT_EQ(form.result(), (PreferencesResult{.rebuildItemList = true, .latencyPeriod = 10}));
}

}  // namespace
}  // namespace trovine
