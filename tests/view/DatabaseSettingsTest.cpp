/*
 * Checks the logic behind the settings dialog without opening a window. The first tests call free
 * functions on plain values: the title, the union of two wildcard lists and the directory history.
 * The others share a fixture that opens a database in an isolated environment, where settings go
 * through a load, a change and a store, and a second load shows what was kept. Entries that a load
 * would hide or merge are planted or read directly through the profile and DatabaseParameters.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "analysis/LanguageScanners.h"
#include "app/DatabaseParameters.h"
#include "app/Settings.h"
#include "index/WordIndex.h"
#include "scan/ScanDriver.h"
#include "tests/support/MessageOf.h"
#include "tests/support/TempDir.h"
#include "view/DatabaseSettings.h"

namespace trovine {
namespace {

using testing::MessageOf;

TEST(DatabaseSettingsTest, TitleNamesTheDatabaseFolder) {
    EXPECT_EQ(SettingsDialogTitle("/src/db"), "Settings  (Database: /src/db)");
    EXPECT_EQ(SettingsDialogTitle(""), "Settings");
}

TEST(DatabaseSettingsTest, CombinedWildcardsAreTheSortedUnion) {
    struct Case {
        std::string_view wildcards, alt, combined;
    };
    // Commas and semicolons both separate, quotes are dropped and the result is joined with
    // semicolons. "*.*" swallows the other patterns. The order is by character code, so " *.h"
    // with its leading blank comes before "*.c", and patterns that differ only in case both stay.
    const Case cases[] = {
        {"*.cpp;*.h", "*.h;*.hpp", "*.cpp;*.h;*.hpp"},
        {"*.java", "*.*", "*.*"},
        {"*.*", "", "*.*"},
        {"*.h,*.c", "\"*.x\"", "*.c;*.h;*.x"},
        {"*.c", "", "*.c"},
        {"", "", ""},
        {"*.c; *.h", "", " *.h;*.c"},  // blanks belong to their piece
        {"*.CPP;*.cpp", "", "*.CPP;*.cpp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wildcards) + " + " + std::string(c.alt));
        EXPECT_EQ(CombinedWildcards(c.wildcards, c.alt), c.combined);
    }
}

TEST(DatabaseSettingsTest, DirectoryHistoryKeepsTenDistinctNewestFirst) {
    std::vector<std::string> history;
    for (int i = 1; i <= 11; ++i) {
        history = RememberDirectories(history, "/d" + std::to_string(i));
    }
    ASSERT_EQ(history.size(), kMaxDirectoryHistory);
    EXPECT_EQ(history.front(), "/d11");
    EXPECT_EQ(history.back(), "/d2");  // the eleventh pushed the oldest out
    // "/d5" is already in the full list, so remembering it again moves it to the front.
    history = RememberDirectories(history, "/d5");
    EXPECT_EQ(history.front(), "/d5");
    EXPECT_EQ(history.size(), kMaxDirectoryHistory);
    // An empty directory leaves the history as it was.
    EXPECT_EQ(RememberDirectories(history, ""), history);
}

class DatabaseSettingsStoreTest : public ::testing::Test {
protected:
    testing::IsolatedEnvironment env_;
    std::string folder_ = env_.dir() / "db/";
    // The members depend on their order: the folder path needs the environment and the index needs
    // the path. Destruction runs in reverse, so the index goes before its environment.
    std::unique_ptr<WordIndex> database_ = WordIndex::Open(folder_);
};

TEST_F(DatabaseSettingsStoreTest, LoadsWhatTheDatabaseAndProfileHold) {
    // The editor arguments go to the profile and the alternative wildcards to the database's own
    // parameters; one load gathers both.
    WriteSetting(setting::kEditorArgs, "");
    WriteParameter(DatabaseParameters(folder_), setting::kAltWildCards, "*.h");
    const DatabaseSettingsValues values = LoadDatabaseSettings(*database_);
    // The folder was opened as "db/", and the loaded value has no trailing slash.
    EXPECT_EQ(values.databaseFolder, env_.dir() / "db");
    EXPECT_EQ(values.altWildcards, "*.h");
    EXPECT_EQ(values.editorArgs, "%1");  // an empty template shows as what it means
    EXPECT_EQ(values.editorPath, "Tools/EditorRelay");
    EXPECT_TRUE(values.openMinimized);
    EXPECT_EQ(values.iconIndex, 0);
}

TEST_F(DatabaseSettingsStoreTest, ChecksRefuseWhatCannotBeStored) {
    env_.dir().Write("src/a.c", "");
    DatabaseSettingsValues values;
    // Exactly the longest prefix that is accepted; one more character below is refused.
    values.titlePrefix = std::string(kMaxTitlePrefix, 'x');
    values.directories = " src ; " + env_.dir() / "src";
    const DatabaseSettingsValues checked = CheckedDatabaseSettings(values);
    const std::string src = env_.dir() / "src";
    EXPECT_EQ(checked.directories, src + ";" + src);  // absolute, blanks dropped

    values.titlePrefix += "x";
    EXPECT_EQ(MessageOf([&] { CheckedDatabaseSettings(values); }),
              "Enter no more than 50 characters in Title Prefix.");
    // A valid prefix again, so that the directory is what the check refuses.
    values.titlePrefix.clear();
    values.directories = env_.dir() / "missing";
    EXPECT_EQ(MessageOf([&] { CheckedDatabaseSettings(values); }),
              "'" + env_.dir() / "missing" + "' is not a directory.");
}

TEST_F(DatabaseSettingsStoreTest, StoresEverythingAndRenamesTheTitleOnlyWhenChanged) {
    DatabaseSettingsValues values = LoadDatabaseSettings(*database_);
    values.directories = env_.dir().path();
    values.wildcards = "*.cpp;*.h";
    values.altWildcards = "*.h;*.hpp";
    values.titlePrefix = "Work";
    values.iconIndex = 2;
    values.editorPath = "kate";
    values.editorArgs = "-l %2 %1";
    values.openMinimized = false;
    int titleChanges = 0;
    StoreDatabaseSettings(values, *database_, [&] { ++titleChanges; });
    EXPECT_EQ(titleChanges, 1);
    // The index gets the union of both lists, while the alternative list is also kept by itself
    // for the next load.
    EXPECT_EQ(database_->GetWildcards(), "*.cpp;*.h;*.hpp");
    EXPECT_EQ(database_->GetDirectories(), env_.dir().path());

    const DatabaseSettingsValues stored = LoadDatabaseSettings(*database_);
    EXPECT_EQ(stored.altWildcards, "*.h;*.hpp");
    EXPECT_EQ(stored.titlePrefix, "Work");
    EXPECT_EQ(stored.iconIndex, 2);
    EXPECT_EQ(stored.editorPath, "kate");
    EXPECT_EQ(stored.editorArgs, "-l %2 %1");
    EXPECT_FALSE(stored.openMinimized);

    StoreDatabaseSettings(stored, *database_, [&] { ++titleChanges; });
    EXPECT_EQ(titleChanges, 1);  // the same prefix again
}

// A database made before the analysis could be chosen shows the classic one and keeps
// it without a word written; unchecking the box stores the modern one and marks a full
// rescan.
TEST_F(DatabaseSettingsStoreTest, TheAnalysisIsStoredAndAChangeMarksAFullRescan) {
    ScanDriver driver(createScanner);
    // Closes the first index before the folder is opened again; assignment alone would open the
    // second while the first still lives.
    database_.reset();
    database_ = WordIndex::Open(folder_, &driver);
    const DatabaseParameters parameters(folder_);
    DatabaseSettingsValues values = LoadDatabaseSettings(*database_);
    EXPECT_TRUE(values.classicAnalysis);
    StoreDatabaseSettings(values, *database_, [] {});
    EXPECT_EQ(parameters.Read("Analysis", "none"), "none");
    // Clears the pending rescan, so that the one expected below can come only from the changed
    // analysis.
    database_->FullRescanIfNeeded();  // the one the combined wildcards asked for

    values.classicAnalysis = false;
    StoreDatabaseSettings(values, *database_, [] {});
    EXPECT_TRUE(database_->NeedsRescan());
    EXPECT_EQ(parameters.Read("Analysis", "none"), "modern");
    EXPECT_FALSE(LoadDatabaseSettings(*database_).classicAnalysis);
}

}  // namespace
}  // namespace trovine
