/*
 * Exercises the values kept between runs: first-run defaults, the database history and window
 * titles in the user's profile, and the parameters in a database's own master file. Each test
 * builds an IsolatedEnvironment first, so profile and files start out empty. Values are written
 * through one function and read back through another, or straight from the file, to pin down the
 * stored form as well.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "Utils/Message.h"
#include "Utils/TextUtil.h"
#include "app/DatabaseParameters.h"
#include "app/ProfileDefaults.h"
#include "platform/AppProfile.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;

TEST(FirstRunDefaults, WrittenOnceThenTheUsersListStays) {
    IsolatedEnvironment env;
    ApplyFirstRunDefaults();
    EXPECT_EQ(GetProfileInt("Installation", "Completed", 0), 1);
    EXPECT_EQ(ReadStringList("EndContextWords"),
              (std::vector<std::string>{"END_MESSAGE_MAP", "END_DISPATCH_MAP"}));

    // By now Completed is 1, so the second call has to leave this list alone instead of restoring
    // the two default words.
    WriteStringList("EndContextWords", {"MY_END"});
    ApplyFirstRunDefaults();
    EXPECT_EQ(ReadStringList("EndContextWords"), std::vector<std::string>{"MY_END"});
}

TEST(DatabaseHistory, NewestFirstWithoutDuplicatesAtMostFifteen) {
    IsolatedEnvironment env;
    // Twenty folders against a limit of fifteen leave db19 down to db5. Recording db10 again moves
    // it to the front without pushing anything out, so db19 follows at index 1 and db5 stays last
    // at index 14.
    for (int i = 0; i < 20; ++i) {
        RecordDatabaseInHistory("/db" + std::to_string(i) + "/");
    }
    RecordDatabaseInHistory("/db10/");
    const std::vector<std::string> history = ReadStringList("DatabasePathHistory");
    ASSERT_EQ(history.size(), 15u);
    // The folder "/db10/" is stored as the path of its master file.
    EXPECT_EQ(history[0], "/db10.trv");
    EXPECT_EQ(history[1], "/db19.trv");
    EXPECT_EQ(history[14], "/db5.trv");
    EXPECT_EQ(std::count(history.begin(), history.end(), "/db10.trv"), 1);
}

TEST(WindowTitle, PrefixAndRecordPerStartupDatabase) {
    IsolatedEnvironment env;
    EXPECT_EQ(MainWindowTitle(""), "Trovine... (The Search Utility)");
    EXPECT_EQ(MainWindowTitle("Kernel"), "Kernel, inspected by Trovine... (The Search Utility)");
    RecordWindowTitle("/tmp/SymDB/", "Kernel, inspected by Trovine... (The Search Utility)");
    EXPECT_EQ(GetProfileString("WinTitles", "/tmp/SymDB/", ""),
              "Kernel, inspected by Trovine... (The Search Utility)");
    EXPECT_EQ(GetProfileString("WinTitles", "/other/", ""), "");
}

TEST(DatabaseParameters, ReadWriteAndTheBufferLimit) {
    IsolatedEnvironment env;
    const DatabaseParameters parameters(env.dir() / "db/");
    EXPECT_EQ(parameters.masterFile(), env.dir() / "db.trv");
    EXPECT_EQ(parameters.Read("AppIcon", "0"), "0");

    parameters.Write("AltWildCards", "*.h;*.hpp");
    EXPECT_EQ(env.dir().Read("db.trv"), "[Settings]\nAltWildCards=*.h;*.hpp\n");
    EXPECT_EQ(parameters.Read("AltWildCards", ""), "*.h;*.hpp");

    // 998 characters is the longest value that can be read back. One more is still written without
    // complaint, and it is the read that raises.
    parameters.Write("AppWndTitle", std::string(998, 'x'));
    EXPECT_EQ(parameters.Read("AppWndTitle", "").size(), 998u);
    parameters.Write("AppWndTitle", std::string(999, 'x'));
    // The inner handler checks the text and rethrows, so that EXPECT_THROW still sees the
    // exception and a read that raises nothing also fails the test.
    EXPECT_THROW(
        {
            try {
                parameters.Read("AppWndTitle", "");
            } catch (const MessageException& e) {
                EXPECT_EQ(e.text(), "Error when reading parameter from database master file.");
                throw;
            }
        },
        MessageException);
}

TEST(DatabaseParameters, FailedWriteRaises) {
    IsolatedEnvironment env;
    const DatabaseParameters parameters(env.dir() / "no/such/place/db/");
    // With a plain file named "no", no folder can exist below that name, so the write cannot reach
    // its master file.
    env.dir().Write("no", "a file where a folder should be");
    try {
        parameters.Write("AppIcon", "2");
        FAIL() << "no exception";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.text(), "Error when writing parameter to database master file.");
    }
}

}  // namespace
}  // namespace trovine
