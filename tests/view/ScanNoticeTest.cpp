/*
 * Runs EmptyScanNotice against a WordIndex opened in a temporary directory and compares the
 * optional text it returns. The cases register a file by hand instead of running a scan, so the
 * state of the file table is known exactly. An expected nullopt means that no notice is due.
 */
#include "view/ScanNotice.h"

#include <gtest/gtest.h>

#include "index/WordIndex.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

// A scan leaves its files in the file table; the notice reads that table.
TEST(ScanNoticeTest, SaysSoOnlyWhenTheDirectoriesHeldNoSelectedFile) {
    // kOnlyRetired registers a file and then retires it: the table has had an entry, yet the
    // notice must still appear.
    enum class Files { kNone, kOne, kOnlyRetired };
    const struct {
        const char* directories;
        Files files;
        std::optional<std::string> notice;
    } cases[] = {
        {"/src/a;/src/b", Files::kNone,
         "No file in /src/a;/src/b matches the wildcards \"*.java\": nothing was scanned.\n"
         "Settings... sets the directories and the wildcards of the files to index "
         "(\"*.*\" selects every file)."},
        {"/src/a", Files::kOnlyRetired,
         "No file in /src/a matches the wildcards \"*.java\": nothing was scanned.\n"
         "Settings... sets the directories and the wildcards of the files to index "
         "(\"*.*\" selects every file)."},
        {"/src/a", Files::kOne, std::nullopt},
        {"", Files::kNone, std::nullopt},  // nothing to scan: the empty list says enough
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directories);
        // A new environment for each case keeps a file registered in one from suppressing the
        // notice in the next.
        testing::IsolatedEnvironment env;
        const auto database = WordIndex::Open(env.dir() / "db/");
        database->SetDirectories(c.directories);
        database->SetWildcards("*.java");
        if (c.files != Files::kNone) {
            const std::uint16_t number = database->RegisterFile("/src/a/A.java");
            if (c.files == Files::kOnlyRetired) {
                database->RetireFile(number);
            }
        }
        EXPECT_EQ(EmptyScanNotice(*database), c.notice);
    }
}

}  // namespace
}  // namespace trovine
