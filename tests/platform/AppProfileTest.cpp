/*
 * Tests where the settings file is placed and how values pass through it. The path test sets the
 * environment variables itself, while the others work in an isolated environment, so the real
 * profile of the user stays untouched.
 */
#include "platform/AppProfile.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;
using testing::ScopedEnvironmentVariable;

TEST(AppProfilePath, FollowsTheEnvironmentAtEachCall) {
    const ScopedEnvironmentVariable home("HOME", "/home/someone");
    struct Case {
        const char* configHome;
        const char* expected;
    };
    // Only an absolute XDG_CONFIG_HOME counts. Unset (nullptr), empty and relative values all fall
    // back to .config below HOME.
    const Case cases[] = {
        {"/cfg", "/cfg/Trovine/Trovine.ini"},
        {nullptr, "/home/someone/.config/Trovine/Trovine.ini"},
        {"", "/home/someone/.config/Trovine/Trovine.ini"},
        {"relative/cfg", "/home/someone/.config/Trovine/Trovine.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configHome ? c.configHome : "(unset)");
        const ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(AppProfilePath(), c.expected);
    }
}

TEST(AppProfile, ValuesRoundTripThroughTheProfileFile) {
    const IsolatedEnvironment environment;
    // Nothing has been written yet, so the defaults passed in come back.
    EXPECT_EQ(GetProfileInt("Settings", "LogLevel", 1), 1);
    EXPECT_EQ(GetProfileString("Settings", "AltFontName", "Courier New"), "Courier New");

    ASSERT_TRUE(WriteProfileInt("Settings", "AltFontSize", -12));
    ASSERT_TRUE(WriteProfileString("WinTitles", "/tmp/SymDB/", "Trovine - SymDB"));
    // Section and key are found without regard to case, while the file keeps the spelling used
    // when writing.
    EXPECT_EQ(GetProfileInt("settings", "altfontsize", 0), -12);
    EXPECT_EQ(GetProfileString("WinTitles", "/tmp/SymDB/", ""), "Trovine - SymDB");
    EXPECT_EQ(environment.dir().Read("config/Trovine/Trovine.ini"),
              "[Settings]\nAltFontSize=-12\n\n[WinTitles]\n/tmp/SymDB/=Trovine - SymDB\n");
}

TEST(AppProfile, StringsAreReadThroughA4096ByteBuffer) {
    const IsolatedEnvironment environment;
    ASSERT_TRUE(WriteProfileString("Settings", "EditorArgs", std::string(5000, 'a')));
    // One of the 4096 bytes holds the terminating NUL, so 4095 of the 5000 characters come back.
    EXPECT_EQ(GetProfileString("Settings", "EditorArgs", ""), std::string(4095, 'a'));
}

}  // namespace
}  // namespace trovine
