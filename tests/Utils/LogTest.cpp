#include "Utils/Log.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "platform/Clock.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;

class LogTest : public ::testing::Test {
  protected:
    void TearDown() override {
        SetLogLevel(3);
        SetTickSource({});
    }
    std::string LogText() const { return environment_.dir().Read(LogFileName()); }
    IsolatedEnvironment environment_;  // the log goes to the current directory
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
        std::filesystem::remove(LogFileName());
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
    SetTickSource([] { return 4294967295u; });
    LogError("late", true);
    LogError("plain");
    EXPECT_EQ(LogText(), "5000: Info:  Scanning done.\n4294967295: Error: late\nError: plain\n");
}

TEST_F(LogTest, AnUnwritableLogIsSilent) {
    std::filesystem::create_directory(LogFileName());
    EXPECT_NO_THROW(LogError("lost"));
}

}  // namespace
}  // namespace trovine
