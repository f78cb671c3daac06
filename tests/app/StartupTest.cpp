#include "app/Startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Log.h"
#include "Utils/TextUtil.h"
#include "analysis/EndContextWords.h"
#include "app/DatabaseAnalysis.h"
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

// A database created here gets the modern analysis, unless its master file names one;
// one that exists keeps what its master file says, classic when it says nothing.
TEST_F(StartupTest, NewDatabasesGetTheModernAnalysis) {
    Startup startup;
    const struct {
        const char* what;
        bool exists;
        const char* masterFile;  // before the database is opened
        const char* analysis;    // the master file's afterwards, "" for none
    } cases[] = {
        {"new", false, "", "modern"},
        {"new, the master file names one", false, "[Settings]\nAnalysis=classic\n", "classic"},
        {"made before the choice existed", true, "[Settings]\n", ""},
        {"existing, modern", true, "[Settings]\nAnalysis=modern\n", "modern"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = env_.dir() / ("db" + std::to_string(++n) + "/");
        if (c.exists) {
            WordIndex::Open(folder);  // made and closed again
        }
        env_.dir().Write("db" + std::to_string(n) + ".trv", c.masterFile);
        auto database = startup.OpenDatabase(folder);
        EXPECT_EQ(DatabaseParameters(folder).Read("Analysis", ""), c.analysis);
        EXPECT_EQ(AnalysisOf(*database), *c.analysis == 'm' ? Analysis::Modern : Analysis::Classic);
    }
}

}  // namespace
}  // namespace trovine
