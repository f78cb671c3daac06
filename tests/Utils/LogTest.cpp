/*
 * Drives the log functions and compares the whole text of the log file with what the settings
 * should give: the lines a level lets through, the tick count in front, trailing line ends, the
 * folder chosen and a file that cannot be opened. Level and tick source are set through free
 * functions and outlive a test, so the fixture puts them back, while its environment supplies the
 * folder the log goes to.
 */
#include "Utils/Log.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "platform/Clock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;
using testing::ScopedEnvironmentVariable;

class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The first test expects to find level 3 before it sets one, so a level left behind by
        // another test would break it.
        SetLogLevel(3);
        SetTickSource({});
    }
    std::string LogText() const { return environment_.LogText(); }
    IsolatedEnvironment environment_;  // the log goes to its state/ folder
};

TEST_F(LogTest, LevelDecidesWhichLinesAreWritten) {
    EXPECT_EQ(GetLogLevel(), 3);
    struct Case {
        int level;
        const char* expected;
    };
    const Case cases[] = {
        {0, ""},
        {1, "Error: bad\n"},
        {2, "Info:  note\nError: bad\n"},
        {3, "Info:  note\nError: bad\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Logging appends, so without this the lines of the previous level would still be in the
        // text compared below.
        std::filesystem::remove(LogFilePath());
        SetLogLevel(c.level);
        EXPECT_EQ(GetLogLevel(), c.level);
        LogInfo("note");
        LogError("bad");
        EXPECT_EQ(LogText(), c.expected);
    }
}

TEST_F(LogTest, WithTimePutsTheTickCountFirstAndAppends) {
    SetTickSource([] { return 5000u; });
    LogInfo("Scanning done.", true);
    // This is the largest 32-bit unsigned value; a count printed as signed would come out as -1.
    SetTickSource([] { return 4294967295u; });
    LogError("late", true);
    LogError("plain");
    EXPECT_EQ(LogText(), "5000: Info:  Scanning done.\n4294967295: Error: late\nError: plain\n");
}

TEST_F(LogTest, AReportsOwnLineEndsLeaveNoBlankLine) {
    LogError("Cannot open file 'a.cpp'\n(in file 'FileUtil.cpp', line 3)\n");
    LogError("crlf\r\n\r\n");
    // A message of nothing but a line end still gives a line: the prefix with its two blanks, then
    // one line end.
    LogInfo("\n");
    LogError("last");
    EXPECT_EQ(LogText(),
              "Error: Cannot open file 'a.cpp'\n(in file 'FileUtil.cpp', line 3)\n"
              "Error: crlf\nInfo:  \nError: last\n");
}

TEST_F(LogTest, GoesToTheStateFolderWhateverTheCurrentDirectory) {
    const std::string state = environment_.dir() / "state";
    const std::string home = environment_.dir() / "home";
    struct Case {
        const char* stateHome;  // nullptr: unset
        std::string expected;
    };
    const Case cases[] = {
        {state.c_str(), state + "/Trovine/Log.txt"},
        {nullptr, home + "/.local/state/Trovine/Log.txt"},
        {"", home + "/.local/state/Trovine/Log.txt"},
        {"relative/state", home + "/.local/state/Trovine/Log.txt"},  // relative: ignored
    };
    const ScopedEnvironmentVariable homeVariable("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stateHome == nullptr ? "unset" : c.stateHome);
        const ScopedEnvironmentVariable stateHome("XDG_STATE_HOME", c.stateHome);
        EXPECT_EQ(LogFilePath(), c.expected);
        LogError("first");  // the folders are made on the way
        LogError("second");
        // Read takes a path relative to the test's folder, so the folder's own path is cut off the
        // front, leaving for example "/state/Trovine/Log.txt".
        EXPECT_EQ(environment_.dir().Read(c.expected.substr(environment_.dir().path().size())),
                  "Error: first\nError: second\n");
        // Three of the cases share the path under home, and a file left there would give the next
        // one four lines instead of two.
        std::filesystem::remove(c.expected);
    }
    EXPECT_FALSE(std::filesystem::exists(environment_.dir() / "Log.txt"))
        << "nothing in the current directory";
}

TEST_F(LogTest, AnUnwritableLogIsSilent) {
    std::filesystem::create_directories(LogFilePath());  // a folder where the file goes
    EXPECT_NO_THROW(LogError("lost"));
    // Here the folders themselves cannot be made, whereas above the folders exist and only opening
    // the file fails.
    const ScopedEnvironmentVariable stateHome("XDG_STATE_HOME", "/proc/no/such/state");
    EXPECT_NO_THROW(LogError("lost"));
}

}  // namespace
}  // namespace trovine
