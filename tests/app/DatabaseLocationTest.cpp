/*
 * Turns database arguments into a folder path ending in a slash and checks the master file that
 * lies beside that folder under the same name. The tests run in a fresh current directory, so
 * relative arguments land below root and can be compared with absolute ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Utils/FileUtil.h"
#include "Utils/Message.h"
#include "app/DatabaseLocation.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;

class DatabaseLocationTest : public ::testing::Test {
protected:
    IsolatedEnvironment env;  // the current directory is a fresh folder
    // A reference into env, so env has to be declared first. The path ends in a slash, which is
    // why names are appended to it directly.
    const std::string& root = env.dir().path();
};

TEST_F(DatabaseLocationTest, WithoutArgumentUsesSymDbInTheTemporaryFolder) {
    // Copied into a string before setenv, which may invalidate the pointer getenv returned. Unset
    // and empty both become "", and both end up unset afterwards.
    const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", (root + "tmp").c_str(), 1);
    std::filesystem::create_directory(root + "tmp");
    EXPECT_EQ(ResolveDatabasePath(std::nullopt), root + "tmp/SymDB/");
    EXPECT_TRUE(FileExists(root + "tmp/SymDB.trv"));
    if (saved.empty()) {
        ::unsetenv("TMPDIR");
    } else {
        ::setenv("TMPDIR", saved.c_str(), 1);
    }
}

TEST_F(DatabaseLocationTest, ResolvesArgumentsToFolderAndCreatesTheMasterFile) {
    std::filesystem::create_directories(root + "Src/Db");
    struct Case {
        std::string argument;
        std::string folder;
        std::string master;
    };
    const Case cases[] = {
        {"mydb.trv", "./mydb/", "mydb.trv"},
        {"MyDb.TRV", "./MyDb/", "MyDb.trv"},  // case is kept; the extension is cut
        {"plain", "./plain/", "plain.trv"},   // no ".trv": the argument names the folder
        {"Src\\Db", "./Src/Db/", "Src/Db.trv"},
        {root + "Src/Db", root + "Src/Db/", "Src/Db.trv"},
        {root + "Src/Db/", root + "Src/Db/", "Src/Db.trv"},
        {root + "abs.trv", root + "abs/", "abs.trv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(ResolveDatabasePath(c.argument), c.folder);
        EXPECT_TRUE(FileExists(root + c.master));
        // Relative cases expect a "./" prefix and absolute ones expect root: "./Src/Db/" gives
        // "./Src/Db.trv".
        EXPECT_EQ(MasterFilePath(c.folder), (c.folder.front() == '.' ? "./" : root) + c.master);
    }
}

TEST_F(DatabaseLocationTest, KeepsAnExistingMasterFile) {
    env.dir().Write("keep.trv", "[Settings]\nAppIcon=3\n");
    ResolveDatabasePath(std::string("keep.trv"));
    EXPECT_EQ(env.dir().Read("keep.trv"), "[Settings]\nAppIcon=3\n");
}

TEST_F(DatabaseLocationTest, UncreatableMasterFileRaisesTheOpenMessage) {
    try {
        // Two levels are absent, and the message names the outermost one, "missing", rather than
        // "missing/folder".
        ResolveDatabasePath(root + "missing/folder/db.trv");
        FAIL() << "no exception";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.text(),
                  "Cannot open file '" + root +
                      "missing/folder/db.trv'\n\nNo such file or directory: the folder '" + root +
                      "missing' does not exist");
    }
}

}  // namespace
}  // namespace trovine
