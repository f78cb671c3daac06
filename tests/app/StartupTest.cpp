#include "app/Startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Log.h"
#include "Utils/TextUtil.h"
#include "analysis/EndContextWords.h"
#include "app/DatabaseLocation.h"
#include "platform/AppProfile.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;

// Restores the process-wide settings a start-up changes.
class StartupTest : public ::testing::Test {
protected:
    ~StartupTest() override {
        SetLogLevel(savedLevel_);
        SetEndContextWords({});
    }
    IsolatedEnvironment env_;
    int savedLevel_ = GetLogLevel();
};

TEST_F(StartupTest, ReadsTheProfileOnceAndServesTheDatabasesItOpens) {
    WriteProfileInt("Settings", "LogLevel", 2);
    Startup startup;
    EXPECT_EQ(GetProfileInt("Installation", "Completed", 0), 1);
    EXPECT_EQ(GetLogLevel(), 2);
    EXPECT_TRUE(IsEndContextWord("END_MESSAGE_MAP"));

    const std::string tree = env_.dir() / "src/";
    env_.dir().Write("src/a.c", "int alpha;\n");
    auto database = startup.OpenDatabase(ResolveDatabasePath(env_.dir() / "db.trv"));
    EXPECT_EQ(database->GetDatabasePath(), env_.dir() / "db/");
    database->SetDirectories(tree.substr(0, tree.size() - 1));
    std::vector<std::string> files;
    database->ListCodeFilesOf(files, "alpha", false);  // runs the due full rescan
    EXPECT_EQ(files, std::vector<std::string>{tree + "a.c"});
    EXPECT_EQ(startup.Scanner().Counts().scanned, 1u);
}

TEST_F(StartupTest, TheUsersEndContextWordsAreTheOnesLoaded) {
    WriteProfileInt("Installation", "Completed", 1);
    WriteStringList("EndContextWords", {"MY_END"});
    Startup startup;
    EXPECT_TRUE(IsEndContextWord("MY_END"));
    EXPECT_FALSE(IsEndContextWord("END_MESSAGE_MAP"));
}

}  // namespace
}  // namespace trovine
