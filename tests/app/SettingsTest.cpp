/*
 * Reads and writes typed settings in the user's profile and in a database's master file, and
 * checks that missing or unreadable values fall back to defaults. The default tables drive both
 * the comparison and the generation of garbage profiles, so one list serves several tests. Later
 * tests cover window rectangles, placements and column widths, the last two stored under keys that
 * contain the screen size. Expected file texts are compared literally, which also fixes key names
 * and their order.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AppProfile.h"
#include "tests/support/MessageOf.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;
using testing::MessageOf;

struct IntDefault {
    IntSetting setting;
    int expected;
};
struct FlagDefault {
    FlagSetting setting;
    bool expected;
};

// Add a new integer setting here to have it checked with an empty profile, with a key in the wrong
// section and with a garbage value.
const IntDefault kIntDefaults[] = {
    {setting::kMaxIndexListLen, 100},     {setting::kDeferredLengthLimit, 3},
    {setting::kLatencyPeriod, 500},       {setting::kLogLevel, 1},
    {setting::kAltFontSize, -12},         {setting::kAutoExpandLimit, 50},
    {setting::kInstallationCompleted, 0},
};
const FlagDefault kFlagDefaults[] = {
    {setting::kFixedFont, true},
    {setting::kAddCode, true},
    {setting::kAddComments, true},
    {setting::kAddStrings, true},
    {setting::kAddImports, true},
    {setting::kAutoExpand, true},
    {setting::kAltFiles, false},
    {setting::kSelectGlobalFirst, true},
    {setting::kSingleClickOnIndex, false},
    {setting::kSingleClickOnItemList, false},
    {setting::kPublicFirst, true},
    {setting::kUseEditor, false},
    {setting::kAlwaysOnTop, false},
    {setting::kEditorOpenedMinimized, true},
    {setting::kAddCopyComment, true},
    {setting::kDisplayLineNumbers, false},
    {setting::kShowTips, true},
};

// Shared by the tests whose profile holds nothing usable. The key is streamed into each failure,
// because the loops would otherwise not show which setting differs.
void ExpectDefaults() {
    for (const IntDefault& d : kIntDefaults) {
        EXPECT_EQ(ReadSetting(d.setting), d.expected) << d.setting.key;
    }
    for (const FlagDefault& d : kFlagDefaults) {
        EXPECT_EQ(ReadSetting(d.setting), d.expected) << d.setting.key;
    }
    EXPECT_EQ(ReadSetting(setting::kAltFontName), "Courier New");
    EXPECT_EQ(ReadSetting(setting::kEditorPath), "Tools/EditorRelay");
    EXPECT_EQ(ReadSetting(setting::kEditorArgs), "%1 %2 %3 %4");
    EXPECT_EQ(ReadFileView(), ItemView::kFile);
    EXPECT_EQ(ReadWindowRect("Settings", "WindowRect"), WindowRect{});
    EXPECT_TRUE(ReadSetting(setting::kDatabasePathHistory).empty());
}

TEST(Settings, EmptyProfileGivesTheDefaults) {
    IsolatedEnvironment env;
    ExpectDefaults();
    // The right key in the wrong section must have no effect: the limit stays 100 and does not
    // become 7.
    env.dir().Write("config/Trovine/Trovine.ini", "[Other]\nMaxIndexListLen=7\n");
    ExpectDefaults();
}

TEST(Settings, GarbageValuesGiveTheDefaults) {
    IsolatedEnvironment env;
    // The loops put each key under [Settings]. Completed is read from [Installation], so it is
    // added again under that section at the end.
    std::string profile = "[Settings]\n";
    for (const IntDefault& d : kIntDefaults) {
        profile += std::string(d.setting.key) + "=many\n";
    }
    for (const FlagDefault& d : kFlagDefaults) {
        // "yes" is not a number and therefore counts as garbage, not as on: AltFiles stays false
        // and FixedFont stays true.
        profile += std::string(d.setting.key) + "=yes\n";
    }
    profile += "FileView=\nWindowRect=left,top\n[Installation]\nCompleted=done\n";
    env.dir().Write("config/Trovine/Trovine.ini", profile);
    ExpectDefaults();
}

TEST(Settings, FlagsReadAsOnOrOffAndAreWrittenAsZeroOrOne) {
    IsolatedEnvironment env;
    // The section name is in lower case to show that matching ignores case. In " 250 words" the
    // leading blank is skipped and the text after the number is dropped.
    env.dir().Write("config/Trovine/Trovine.ini",
                    "[settings]\nAltFiles=7\nAddCode=0\nSingleClickOnIndex=2\n"
                    "SingleClickOnItemList=1\nMaxIndexListLen= 250 words\n");
    // For this flag any number other than zero means on, so 7 does, unlike the 2 stored for
    // SingleClickOnIndex.
    EXPECT_TRUE(ReadSetting(setting::kAltFiles));
    EXPECT_FALSE(ReadSetting(setting::kAddCode));
    EXPECT_FALSE(ReadSetting(setting::kSingleClickOnIndex));  // on only when exactly 1
    EXPECT_TRUE(ReadSetting(setting::kSingleClickOnItemList));
    EXPECT_EQ(ReadSetting(setting::kMaxIndexListLen), 250);

    WriteSetting(setting::kAltFiles, true);
    WriteSetting(setting::kShowTips, false);
    // The stored 7 has been replaced by 1, so writing normalises the value.
    EXPECT_EQ(GetProfileString("Settings", "AltFiles", ""), "1");
    EXPECT_EQ(GetProfileString("Settings", "ShowTips", ""), "0");
    WriteSetting(setting::kLatencyPeriod, 250);
    EXPECT_EQ(ReadSetting(setting::kLatencyPeriod), 250);
    WriteSetting(setting::kEditorPath, "/usr/bin/nvim-qt");
    EXPECT_EQ(ReadSetting(setting::kEditorPath), "/usr/bin/nvim-qt");
    WriteSetting(setting::kHistoryDirs, {"/src", "/home/me/project"});
    EXPECT_EQ(ReadSetting(setting::kHistoryDirs),
              (std::vector<std::string>{"/src", "/home/me/project"}));
}

TEST(Settings, FileViewOneIsTheFileViewAnyOtherTheLogicalView) {
    IsolatedEnvironment env;
    // All of these are numbers other than 1, so they select the logical view. An empty value is
    // different: it gives the default, the file view.
    for (const char* stored : {"2", "0", "7", "-1"}) {
        WriteProfileString("Settings", "FileView", stored);
        EXPECT_EQ(ReadFileView(), ItemView::kLogical) << stored;
    }
    WriteFileView(ItemView::kLogical);
    EXPECT_EQ(GetProfileString("Settings", "FileView", ""), "2");
    WriteFileView(ItemView::kFile);
    EXPECT_EQ(GetProfileString("Settings", "FileView", ""), "1");
}

TEST(WindowRect, ParsesFieldsWithMissingOnesAsZero) {
    // Fields keep their position when one is empty or not a number: "a,5,,7" gives 0, 5, 0, 7. A
    // fifth field is ignored, and negative coordinates are valid.
    const struct {
        const char* text;
        WindowRect expected;
    } cases[] = {
        {"10,20", {10, 20, 0, 0}},
        {"1,2,3,4", {1, 2, 3, 4}},
        {"-8,-8,1288,808", {-8, -8, 1288, 808}},
        {"", {0, 0, 0, 0}},
        {"a,5,,7", {0, 5, 0, 7}},
        {"1,2,3,4,5", {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseWindowRect(c.text), c.expected) << c.text;
    }
}

TEST(WindowRect, WrittenAsFourDecimalsAndReadBack) {
    IsolatedEnvironment env;
    WriteWindowRect("Settings", "WindowRect", {-4, 0, 1024, 700});
    EXPECT_EQ(GetProfileString("Settings", "WindowRect", ""), "-4,0,1024,700");
    EXPECT_EQ(ReadWindowRect("Settings", "WindowRect"), (WindowRect{-4, 0, 1024, 700}));
}

class ParametersTest : public ::testing::Test {
protected:
    IsolatedEnvironment env_;
    // Built from env_, so it must stay declared after it. The folder "db/" makes "db.trv" the
    // master file that the tests write and read directly.
    DatabaseParameters parameters_{env_.dir() / "db/"};
};

TEST_F(ParametersTest, MissingOrGarbageValuesGiveTheDefaults) {
    EXPECT_EQ(ReadParameter(parameters_, setting::kAppWndTitle), "");
    EXPECT_EQ(ReadParameter(parameters_, setting::kAltWildCards), "");
    EXPECT_EQ(ReadAppIcon(parameters_), 0);
    // Without a stored state, a window opens maximised.
    EXPECT_TRUE(ReadWindowPlacement(parameters_, {1024, 768}).maximized);

    env_.dir().Write("db.trv", "[Settings]\nAppIcon=blue\nMaximize-1024-768=no\n");
    EXPECT_EQ(ReadAppIcon(parameters_), 0);
    EXPECT_TRUE(ReadWindowPlacement(parameters_, {1024, 768}).maximized);

    // Each edge is read on its own. Left and Top are not numbers and give 0, "650px" gives 650,
    // and Right is absent and takes its default of 1000.
    env_.dir().Write("db.trv",
                     "[Settings]\nMaximize-800-600=0\nLeft-800-600=x\nTop-800-600=--3\n"
                     "Bottom-800-600=650px\n");
    const WindowPlacement placement = ReadWindowPlacement(parameters_, {800, 600});
    EXPECT_FALSE(placement.maximized);
    EXPECT_EQ(placement.rect, (WindowRect{0, 0, 1000, 650}));
}

TEST_F(ParametersTest, IconsOneToFiveOthersNormal) {
    // Stored as raw text, so that values WriteAppIcon would not produce can be tried. "3 red"
    // gives 3 from its leading number, while 6 and -1 lie outside 1 to 5 and give 0.
    for (const auto& [stored, icon] : std::vector<std::pair<std::string, int>>{
             {"1", 1}, {"5", 5}, {"3 red", 3}, {"6", 0}, {"-1", 0}, {"", 0}}) {
        WriteParameter(parameters_, setting::kAppIcon, stored);
        EXPECT_EQ(ReadAppIcon(parameters_), icon) << stored;
    }
    WriteAppIcon(parameters_, 4);
    EXPECT_EQ(parameters_.Read("AppIcon", ""), "4");
}

TEST_F(ParametersTest, EachScreenSizeKeepsItsOwnPlacement) {
    WriteWindowPlacement(parameters_, {1024, 768}, WindowState::kNormal, {10, 20, 900, 700});
    // A maximised window writes only its Maximize key. The rectangle 1, 2, 3, 4 must not appear in
    // the file, since it is not the size to return to.
    WriteWindowPlacement(parameters_, {1920, 1080}, WindowState::kMaximized, {1, 2, 3, 4});
    EXPECT_EQ(env_.dir().Read("db.trv"),
              "[Settings]\nMaximize-1024-768=0\nLeft-1024-768=10\nTop-1024-768=20\n"
              "Right-1024-768=900\nBottom-1024-768=700\nMaximize-1920-1080=1\n");

    const WindowPlacement small = ReadWindowPlacement(parameters_, {1024, 768});
    EXPECT_FALSE(small.maximized);
    EXPECT_EQ(small.rect, (WindowRect{10, 20, 900, 700}));
    EXPECT_TRUE(ReadWindowPlacement(parameters_, {1920, 1080}).maximized);

    // A minimised window stores nothing; a maximised one keeps its last normal rectangle.
    WriteWindowPlacement(parameters_, {1024, 768}, WindowState::kMinimized, {0, 0, 1, 1});
    WriteWindowPlacement(parameters_, {1024, 768}, WindowState::kMaximized, {0, 0, 1, 1});
    // Minimising after maximising must not clear the flag, or the next start would open a normal
    // window.
    WriteWindowPlacement(parameters_, {1024, 768}, WindowState::kMinimized, {0, 0, 1, 1});
    EXPECT_TRUE(ReadWindowPlacement(parameters_, {1024, 768}).maximized);
    // 900 comes from the first write for this screen size. The three later calls passed 1 as the
    // right edge, and none of them may store it.
    EXPECT_EQ(parameters_.Read("Right-1024-768", ""), "900");
}

TEST_F(ParametersTest, ColumnWidthsAreKeptPerScreenSizeBesideThePlacement) {
    WriteWindowPlacement(parameters_, {1280, 1024}, WindowState::kMaximized, {});
    WriteColumnWidths(parameters_, {1280, 1024}, {});  // never moved: no keys
    // A width of 0 means the column was never moved, and no key is written for it. So {300, 0}
    // stores only IndexListWidth, and the missing ItemListWidth reads back as 0.
    WriteColumnWidths(parameters_, {1920, 1080}, {300, 0});
    WriteColumnWidths(parameters_, {1280, 1024}, {0, 520});
    EXPECT_EQ(env_.dir().Read("db.trv"),
              "[Settings]\nMaximize-1280-1024=1\nIndexListWidth-1920-1080=300\n"
              "ItemListWidth-1280-1024=520\n");
    EXPECT_EQ(ReadColumnWidths(parameters_, {1280, 1024}), (ColumnWidthSettings{0, 520}));
    EXPECT_EQ(ReadColumnWidths(parameters_, {1920, 1080}), (ColumnWidthSettings{300, 0}));
    // This screen size has no keys at all, so both widths are 0 and nothing is borrowed from the
    // other sizes.
    EXPECT_EQ(ReadColumnWidths(parameters_, {800, 600}), (ColumnWidthSettings{}));
    EXPECT_TRUE(ReadWindowPlacement(parameters_, {1280, 1024}).maximized);
}

TEST_F(ParametersTest, OverlongValueGivesTheReadingMessage) {
    // One character beyond the longest readable value of 998. The write goes through, so the
    // message comes from the read.
    WriteParameter(parameters_, setting::kAltWildCards, std::string(999, '*'));
    EXPECT_EQ(MessageOf([&] { ReadParameter(parameters_, setting::kAltWildCards); }),
              "Error when reading parameter from database master file.");
    parameters_.Write("Left-800-600", std::string(1200, '1'));
    // The stored state is a normal window, for which the rectangle counts. Its overlong Left
    // raises the message instead of being treated as garbage and replaced by a default.
    parameters_.Write("Maximize-800-600", "0");
    EXPECT_EQ(MessageOf([&] {
                  ReadWindowPlacement(parameters_, {800, 600});
              }),
              "Error when reading parameter from database master file.");
}

}  // namespace
}  // namespace trovine
