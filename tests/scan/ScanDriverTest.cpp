/*
 * Runs ScanDriver over real files in temporary folders and compares the resulting file table, item
 * lists, counts and log with exact values. A test writes its files through Tree with a chosen
 * modification time, opens a WordIndex in an isolated environment, scans, then reads the result
 * back through FileTable, FilesOf and LogText. Most fixtures are read by FakeHandler, so the text
 * itself decides the words and failures. Change detection rests on file times, so a test that
 * wants a file read again gives it another time. Several tests repeat with 0 and 2 workers, and
 * both must give the same results.
 */
#include "scan/ScanDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Utils/FileUtil.h"
#include "Utils/Log.h"
#include "analysis/LanguageScanners.h"
#include "index/WordIndex.h"
#include "tests/scan/FakeHandler.h"
#include "tests/support/TempDir.h"
#include "tests/support/Utf16.h"

namespace trovine {
namespace {

using testing::FakeHandler;
using testing::IsolatedEnvironment;
using testing::TempDir;
using Strings = std::vector<std::string>;
using Files = std::vector<std::pair<std::string, std::string>>;  // name, text

// Sets the log level for a test and restores it.
class ScopedLogLevel {
public:
    // The old level is read in the initializer, before the body replaces it, so the destructor can
    // put it back even when a failed assertion leaves the test early.
    explicit ScopedLogLevel(int level) : saved_(GetLogLevel()) { SetLogLevel(level); }
    ~ScopedLogLevel() { SetLogLevel(saved_); }

private:
    int saved_;
};

// Sets access and modification time alike, with zero microseconds, so the time is a whole second.
// ASSERT_EQ needs a function returning void; when it fails it ends this helper, not the calling
// test.
void SetTime(const std::string& path, long seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0) << path;
}

// A source tree whose files all carry the same modification time.
class Tree {
public:
    // Files are written in the order given. Time 1000 is a few minutes into 1970, far older than
    // any scan, so an untouched file counts as unchanged at the next scan.
    explicit Tree(const Files& files) {
        for (const auto& [name, text] : files) {
            Put(name, text, 1000);
        }
    }
    // Writing always sets the time explicitly, so a test can change a text and keep its time, or
    // change both. It is const because only the disk changes, not the object.
    void Put(const std::string& name, const std::string& text, long time) const {
        SetTime(dir_.Write(name, text), time);
    }
    // The root without its final "/", as the walker joins paths.
    std::string Root() const { return dir_.path().substr(0, dir_.path().size() - 1); }
    std::string Path(const std::string& name) const { return dir_ / name; }

private:
    TempDir dir_;
};

// Entries come in the order of the file numbers, and a retired number shows as an empty string.
// Comparing the whole list therefore checks the numbering as well as the names.
Strings FileTable(WordIndex& index) {
    Strings files;
    index.GetFiles(files);
    return files;
}

// The files listed for word in every category, newest item first.
Strings FilesOf(WordIndex& index, const std::string& word) {
    Strings files;
    const std::unique_ptr<ItemList> list = index.ListItemsOf(word, true, true, true, false);
    for (const ItemListEntry& entry : *list) {
        // Paths are not made unique: a file with two live items for the word appears twice, which
        // is how the tests notice items that should have been dropped.
        files.push_back(entry.path);
    }
    return files;
}

// The log without the times in front of its lines.
std::string LogText() {
    // When there is no log file the stream reads nothing and the result is an empty string, so a
    // test may compare with "" whether or not anything was logged.
    std::ifstream in(LogFilePath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With the multiline flag "^" matches at the start of every line; without it only the first
    // line would lose its time.
    return std::regex_replace(text, std::regex("^[0-9]+: ", std::regex::multiline), "");
}

// With 0 the files are scanned on the thread that walks the folders, with 2 on worker threads.
// Tests that loop over both expect identical results.
const unsigned kWorkerCounts[] = {0, 2};

// The item count shows what was read: 2 + 1 + 1 words and the sentinel make 5, and an idle second
// scan leaves it there. Changing b.h adds two items, giving 7, because the old "beta" item still
// takes up room although it is no longer listed.
TEST(ScanDriver, RescansOnlyChangedFilesUnderNewNumbers) {
    for (const unsigned workers : kWorkerCounts) {
        SCOPED_TRACE(workers);
        IsolatedEnvironment env;
        Tree tree(Files{{"a.cpp", "alpha beta"}, {"b.h", "beta"}, {"sub/c.cpp", "gamma"}});
        const auto index = WordIndex::Open(env.dir() / "db/");
        ScanDriver driver(FakeHandler::Create, workers);
        const std::string a = tree.Root() + "/a.cpp";
        const std::string b = tree.Root() + "/b.h";
        const std::string c = tree.Root() + "/sub/c.cpp";

        driver.ScanDirectories(*index, tree.Root(), "*.cpp;*.h");
        // Within a folder the files are numbered wildcard by wildcard, and subfolders follow: b.h
        // of the second wildcard comes before sub/c.cpp of the first.
        EXPECT_EQ(FileTable(*index), (Strings{a, b, c}));
        EXPECT_EQ(index->Items().ItemCount(), 5u);  // the sentinel and one per word and file
        EXPECT_EQ(FilesOf(*index, "beta"), (Strings{b, a}));

        driver.ScanDirectories(*index, tree.Root(), "*.cpp;*.h");
        EXPECT_EQ(FileTable(*index), (Strings{a, b, c})) << "nothing changed";
        EXPECT_EQ(index->Items().ItemCount(), 5u);

        tree.Put("b.h", "beta delta", 2000);
        driver.ScanDirectories(*index, tree.Root(), "*.cpp;*.h");
        EXPECT_EQ(FileTable(*index), (Strings{a, "", c, b})) << "b.h retired and registered anew";
        EXPECT_EQ(FilesOf(*index, "beta"), (Strings{b, a})) << "b.h listed once";
        EXPECT_EQ(FilesOf(*index, "delta"), (Strings{b}));
        EXPECT_EQ(index->Items().ItemCount(), 7u);
    }
}

// Times are whole seconds: a file changed again within the second of its scan keeps its
// time. Such a time, not older than the scan that recorded it (here one in the future),
// makes the next scan read the file again; older times are compared as ever.
TEST(ScanDriver, AFileNotOlderThanItsScanIsReadAgain) {
    for (const unsigned workers : kWorkerCounts) {
        SCOPED_TRACE(workers);
        IsolatedEnvironment env;
        // An hour ahead keeps the file's time later than both scans however slowly the test runs.
        const long later = static_cast<long>(std::time(nullptr)) + 3600;
        Tree tree(Files{{"old.cpp", "alpha"}});
        tree.Put("racy.cpp", "beta", later);
        const auto index = WordIndex::Open(env.dir() / "db/");
        ScanDriver driver(FakeHandler::Create, workers);
        driver.ScanDirectories(*index, tree.Root(), "*.cpp");

        // The text changes but the time does not, so a comparison with the recorded time alone
        // would skip this file.
        tree.Put("racy.cpp", "gamma", later);
        driver.ResetCounts();
        driver.ScanDirectories(*index, tree.Root(), "*.cpp");
        EXPECT_EQ(driver.Counts().scanned, 1u) << "the racy file alone";
        EXPECT_EQ(FilesOf(*index, "gamma"), (Strings{tree.Path("racy.cpp")}));
        EXPECT_EQ(FilesOf(*index, "beta"), Strings{});
        EXPECT_EQ(FilesOf(*index, "alpha"), (Strings{tree.Path("old.cpp")}));
    }
}

TEST(ScanDriver, FileSelectedByTwoWildcardsIsScannedOnce) {
    for (const unsigned workers : kWorkerCounts) {
        SCOPED_TRACE(workers);
        IsolatedEnvironment env;
        Tree tree(Files{{"a.cpp", "alpha"}, {"b.h", "beta"}});
        const auto index = WordIndex::Open(env.dir() / "db/");
        ScanDriver driver(FakeHandler::Create, workers);

        // The order of the wildcards matters here: b.h is selected first by "*.h" and so gets the
        // first number, ahead of a.cpp.
        driver.ScanDirectories(*index, tree.Root(), "*.h;*.*");
        EXPECT_EQ(FileTable(*index), (Strings{tree.Path("b.h"), tree.Path("a.cpp")}));
        EXPECT_EQ(FilesOf(*index, "beta"), (Strings{tree.Path("b.h")}));
        // A visit is counted per match: "*.h" gives b.h, "*.*" gives a.cpp and b.h again, so 3
        // visits for 2 scanned files.
        EXPECT_EQ(driver.Counts().visited, 3u);
        EXPECT_EQ(driver.Counts().scanned, 2u);
    }
}

TEST(ScanDriver, BackslashesAndSlashesNameOneFile) {
    IsolatedEnvironment env;
    Tree tree(Files{{"a.cpp", "alpha"}});
    const auto index = WordIndex::Open(env.dir() / "db/");
    ScanDriver driver(FakeHandler::Create);
    std::string backslashed = tree.Path("a.cpp");
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');

    driver.ScanFile(*index, tree.Path("a.cpp"));
    driver.ScanFile(*index, backslashed);
    EXPECT_EQ(FileTable(*index), (Strings{tree.Path("a.cpp")}));
    // The sentinel and one "alpha". Had the second spelling been taken for another file, there
    // would be a third item and a second table entry.
    EXPECT_EQ(index->Items().ItemCount(), 2u);
}

TEST(ScanDriver, DirectoryListEndsAtTheFirstEmptyEntry) {
    IsolatedEnvironment env;
    Tree first(Files{{"a.c", "alpha"}});
    Tree second(Files{{"b.c", "beta"}});
    // Both ";" and "," separate directories. A separator at the very end does no harm, since the
    // empty entry after it only ends the list; an empty entry in the middle hides the directories
    // behind it, and one at the front hides them all.
    const struct {
        std::string directories;
        Strings files;
    } cases[] = {
        {first.Root() + ";" + second.Root(), {first.Path("a.c"), second.Path("b.c")}},
        {first.Root() + "," + second.Root() + ";", {first.Path("a.c"), second.Path("b.c")}},
        {first.Root() + ";;" + second.Root(), {first.Path("a.c")}},
        {";" + first.Root(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directories);
        // Each case gets a new database, otherwise the files of the case before would still stand
        // in the table.
        TempDir db;
        const auto index = WordIndex::Open(db.path());
        ScanDriver driver(FakeHandler::Create);
        driver.ScanDirectories(*index, c.directories, "*.c");
        EXPECT_EQ(FileTable(*index), c.files);
    }
}

// A handler factory that runs an action before making the handler for one file.
HandlerFactory WithActionOn(std::string trigger, std::function<void()> action) {
    // The trigger must be spelled exactly as the driver spells the path, which for these trees is
    // the root, "/" and the name. The action runs on whatever thread creates the handler, before
    // any word of that file is read, and what it throws leaves through the factory.
    return [trigger = std::move(trigger), action = std::move(action)](std::string_view path,
                                                                      std::string_view text) {
        if (path == trigger) {
            action();
        }
        return FakeHandler::Create(path, text);
    };
}

TEST(ScanDriver, FailuresAreLoggedOneErrorEachAndTheScanGoesOn) {
    const std::string onToLine17(15, '\n');
    struct Case {
        const char* label;
        Files files;
        // Given the tree, the factory to scan with.
        std::function<HandlerFactory(const Tree&)> handlers;
        // Given the root, the expected log text.
        std::function<std::string(const std::string&)> log;
        Strings indexed;     // words that must be listed
        Strings notIndexed;  // words that must not
    };
    const Case cases[] = {
        {"handler failure keeps the words before it",
         {{"a.cpp", "first\n" + onToLine17 + "second BOOM third"}, {"b.cpp", "other"}},
         [](const Tree&) { return HandlerFactory(FakeHandler::Create); },
         [](const std::string& root) {
             // The path and line are put in front of the handler's "bad token". For a failure on
             // the first word, as in the next case, creating the handler already fails, so there
             // is no current line to name and the message stays bare.
             return "Error: " + root + "/a.cpp (17) : scan error: bad token\n";
         },
         {"first", "second", "other"},
         {"third"}},
        {"failure on the first word passes through unchanged",
         {{"a.cpp", "BOOM rest"}, {"b.cpp", "other"}},
         [](const Tree&) { return HandlerFactory(FakeHandler::Create); },
         [](const std::string&) { return std::string("Error: bad token\n"); },
         {"other"},
         {"rest"}},
        {"a file that vanished",
         {{"a.cpp", "alpha"}, {"gone.cpp", "lost"}},
         [](const Tree& tree) {
             // The removal happens while a.cpp is being scanned, when gone.cpp has already been
             // selected. The failure is therefore one of opening a file, not a file that the walk
             // simply never met.
             return WithActionOn(tree.Path("a.cpp"),
                                 [path = tree.Path("gone.cpp")] { std::filesystem::remove(path); });
         },
         [](const std::string& root) {
             // The expected text stops inside the second line: what follows the quote is left
             // open, which is why the log is matched by its beginning.
             return "Error: Cannot open file '" + root + "/gone.cpp'\n(in file '";
         },
         {"alpha"},
         {"lost"}},
        {"a folder that vanished",
         {{"a.cpp", "alpha"}, {"sub/b.cpp", "lost"}, {"z.cpp", "zeta"}},
         [](const Tree& tree) {
             // Only the listing of "sub" fails. z.cpp in the root must still be indexed, so one
             // lost folder does not end the scan of the others.
             return WithActionOn(tree.Path("a.cpp"),
                                 [path = tree.Path("sub")] { std::filesystem::remove_all(path); });
         },
         [](const std::string& root) {
             return "Error: ERROR: Unable to process '" + root +
                    "/sub/*.*'\n(when scanning directory '" + root + "')\n";
         },
         {"alpha", "zeta"},
         {"lost"}},
        {"a folder and a file failing in one root are both logged",
         {{"a.cpp", "alpha"}, {"b.cpp", "BOOM"}, {"sub/c.cpp", "lost"}},
         [](const Tree& tree) {
             return WithActionOn(tree.Path("a.cpp"),
                                 [path = tree.Path("sub")] { std::filesystem::remove_all(path); });
         },
         [](const std::string& root) {
             // The order is checked too: the folder's error comes before that of b.cpp, and
             // neither one hides the other.
             return "Error: ERROR: Unable to process '" + root +
                    "/sub/*.*'\n(when scanning directory '" + root + "')\nError: bad token\n";
         },
         {"alpha"},
         {"lost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        IsolatedEnvironment env;
        // Lines of other levels could stand in front of the error and break the match at the start
        // of the log.
        ScopedLogLevel errorsOnly(1);
        Tree tree(c.files);
        const auto index = WordIndex::Open(env.dir() / "db/");
        ScanDriver driver(c.handlers(tree));

        driver.ScanDirectories(*index, tree.Root(), "*.cpp");
        EXPECT_THAT(LogText(), ::testing::StartsWith(c.log(tree.Root())));
        for (const std::string& word : c.indexed) {
            // Words ahead of the failing one stay indexed, such as "first" and "second" on either
            // side of the long gap; "third" behind BOOM is never reached.
            EXPECT_FALSE(FilesOf(*index, word).empty()) << word;
        }
        for (const std::string& word : c.notIndexed) {
            EXPECT_TRUE(FilesOf(*index, word).empty()) << word;
        }
    }
}

// What a scan raises beyond a file's own failures (no memory, say) reaches the caller of
// the scan, from a worker thread as from the walking thread, and nothing waits for it.
TEST(ScanDriver, AnUnexpectedFailureOfAFileReachesTheCaller) {
    for (const unsigned workers : kWorkerCounts) {
        SCOPED_TRACE(workers);
        IsolatedEnvironment env;
        Tree tree(Files{{"a.cpp", "alpha"}, {"b.cpp", "beta"}, {"c.cpp", "gamma"}});
        const auto index = WordIndex::Open(env.dir() / "db/");
        // b.cpp is the middle one of three files, so there is work both before and after the
        // throw. The exception is not a MessageException, the kind a file's own failure raises, so
        // it must not end up as a mere log line. A driver that kept waiting for the lost file
        // would hang this test.
        ScanDriver driver(
            WithActionOn(tree.Path("b.cpp"), [] { throw std::runtime_error("out of luck"); }),
            workers);
        EXPECT_THROW(driver.ScanDirectories(*index, tree.Root(), "*.cpp"), std::runtime_error);
    }
}

// Two failures are told apart. bad.cpp was opened and read, so it counts as scanned until its time
// changes; gone.cpp was never read and stays due, though it already holds a number.
TEST(ScanDriver, FailedFilesAreRetriedOnlyWhenUnread) {
    IsolatedEnvironment env;
    ScopedLogLevel errorsOnly(1);
    Tree tree(Files{{"a.cpp", "alpha"}, {"bad.cpp", "x BOOM"}, {"gone.cpp", "lost"}});
    const auto index = WordIndex::Open(env.dir() / "db/");
    ScanDriver first(
        WithActionOn(tree.Path("a.cpp"), [&] { std::filesystem::remove(tree.Path("gone.cpp")); }));
    first.ScanDirectories(*index, tree.Root(), "*.cpp");
    // The time is again 1000, the one the file had before it vanished, so the retry cannot be put
    // down to a changed time.
    tree.Put("gone.cpp", "found", 1000);

    ScanDriver second(FakeHandler::Create);
    second.ScanDirectories(*index, tree.Root(), "*.cpp");
    EXPECT_EQ(second.Counts().scanned, 1u) << "only the unread file is read again";
    EXPECT_EQ(second.Counts().failed, 0u) << "the handler failure is not met again";
    EXPECT_EQ(FileTable(*index),
              (Strings{tree.Path("a.cpp"), tree.Path("bad.cpp"), tree.Path("gone.cpp")}))
        << "the unread file keeps its number";
    EXPECT_EQ(FilesOf(*index, "found"), (Strings{tree.Path("gone.cpp")}));
}

TEST(ScanDriver, ScanFileRaisesTheFailure) {
    IsolatedEnvironment env;
    Tree tree(Files{{"a.cpp", "x\nBOOM"}});
    const auto index = WordIndex::Open(env.dir() / "db/");
    ScanDriver driver(FakeHandler::Create);
    // Unlike ScanDirectories, which logs a file's failure and goes on, ScanFile hands it to the
    // caller. The word before the failure is kept all the same, as the check after the catch
    // shows.
    try {
        driver.ScanFile(*index, tree.Path("a.cpp"));
        FAIL() << "no failure raised";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.text(), tree.Path("a.cpp") + " (2) : scan error: bad token\n");
    }
    EXPECT_EQ(FilesOf(*index, "x"), (Strings{tree.Path("a.cpp")}));
}

// The driver reads each database with the analysis its choice names: the classic one
// fails on a file's open literal, the modern one indexes the file as text, one file at
// a time and on worker threads alike.
TEST(ScanDriver, TheModernAnalysisIndexesAFileItsTokenizerFailsOnAsText) {
    IsolatedEnvironment env;
    // The literal opened on the second line is never closed. "before" stands ahead of it and
    // "after" behind it, so the two words show how far each analysis gets.
    Tree tree(Files{{"a.cpp", "int before;\nconst char* s = \"open\nint after;\n"}});
    const std::string path = tree.Path("a.cpp");
    for (const Analysis analysis : {Analysis::Classic, Analysis::Modern}) {
        for (const unsigned threads : kWorkerCounts) {
            SCOPED_TRACE(std::string(AnalysisName(analysis)) + " " + std::to_string(threads));
            // Starting without a log means that a warning found below comes from this round and
            // not from an earlier one.
            std::filesystem::remove(LogFilePath());
            ScanDriver driver([analysis](const WordIndex&) { return analysis; }, threads);
            const auto index = WordIndex::Open(env.dir() / ("db" + std::to_string(threads) + "/"));
            // Folders are named by thread count only, so the modern rounds reopen the databases of
            // the classic ones. Without clearing, the file with its unchanged time would be
            // skipped and the scanned count would be 0.
            index->Clear();
            driver.ScanDirectories(*index, tree.Path(""), "*.cpp");
            const bool modern = analysis == Analysis::Modern;
            EXPECT_EQ(FilesOf(*index, "after"), modern ? Strings{path} : Strings{});
            EXPECT_EQ(FilesOf(*index, "before"), Strings{path});
            EXPECT_EQ(driver.Counts().failed, modern ? 0u : 1u);
            EXPECT_EQ(driver.Counts().scanned, 1u);
            // Compares two truth values: the warning must be there in the modern analysis and must
            // be missing in the classic one. The log level is left as it is, since a warning has
            // to reach the log.
            EXPECT_EQ(LogText().find("Warning: " + path + " : scan error: newline in constant") !=
                          std::string::npos,
                      modern)
                << LogText();
        }
    }
}

TEST(ScanDriver, ScanFileInTheModernAnalysisIndexesAFailingFileAsText) {
    IsolatedEnvironment env;
    Tree tree(Files{{"a.cpp", "const char* s = \"open\nint after;\n"}});
    const auto index = WordIndex::Open(env.dir() / "db/");
    // The classic analysis would raise the scan error out of ScanFile; here the call must return
    // normally with the file indexed.
    ScanDriver driver([](const WordIndex&) { return Analysis::Modern; }, 0);
    driver.ScanFile(*index, tree.Path("a.cpp"));
    EXPECT_EQ(FilesOf(*index, "after"), (Strings{tree.Path("a.cpp")}));
    EXPECT_EQ(index->ListItemsOf("after", true, false, false, true)->size(), 1u)
        << "code outside any function, as text";
}

// How often the log says that a scan turned into a full rescan for want of room.
std::size_t FullRescansLogged() {
    // Counts over the whole log of the environment, so the result is a running total that grows
    // from step to step and is not reset by ResetCounts. Tests that use it leave the log level
    // alone.
    const std::string log = LogText();
    std::size_t count = 0;
    for (std::size_t at = log.find("all files are scanned again"); at != std::string::npos;
         at = log.find("all files are scanned again", at + 1)) {
        ++count;
    }
    return count;
}

// The database in folder, scanned by scanner, whose own directories and wildcards are
// tree's root and wildcards; a full rescan is due.
std::unique_ptr<WordIndex> OpenFor(const Tree& tree, const std::string& folder,
                                   const std::string& wildcards, Scanner& scanner) {
    // The index is given the scanner's address and calls it for its own rescans. Callers declare
    // the scanner before the index, so that it is destroyed after it.
    auto index = WordIndex::Open(folder, &scanner);
    index->SetDirectories(tree.Root());
    index->SetWildcards(wildcards);
    return index;
}

// Every file of a tree whose files all change between changed-files rescans: each
// rescan takes a new number per file, so a lowered file table runs out at every second.
TEST(ScanDriver, ChangedFilesRescansNeverLoseFilesWhenTheNumbersRunOut) {
    for (const unsigned workers : kWorkerCounts) {
        SCOPED_TRACE(workers);
        IsolatedEnvironment env;
        constexpr int kFiles = 120;
        Files files;
        for (int f = 0; f < kFiles; ++f) {
            files.emplace_back("d" + std::to_string(f % 7) + "/f" + std::to_string(f) + ".cpp",
                               "common only" + std::to_string(f));
        }
        Tree tree(files);
        ScanDriver driver(FakeHandler::Create, workers);
        const auto index = OpenFor(tree, env.dir() / "db/", "*.cpp", driver);
        // With 300 numbers for 120 files, the first full scan uses 120 and round 1 brings them to
        // 240. Round 2 would need 360, so a full rescan numbers the files from the start again,
        // back to 120. Rounds 3 and 4 repeat this, which gives the two full rescans expected at
        // the end.
        index->SetMaxFiles(300);
        index->FullRescanIfNeeded();

        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE(round);
            for (const auto& [name, text] : files) {
                // The time grows with each round, so every file counts as changed; the word
                // "roundN" proves that the new text was read.
                tree.Put(name, text + " round" + std::to_string(round), 1000 + round);
            }
            driver.ResetCounts();
            index->RescanChanged();
            EXPECT_EQ(FilesOf(*index, "common").size(), std::size_t{kFiles});
            EXPECT_EQ(FilesOf(*index, "round" + std::to_string(round)).size(), std::size_t{kFiles});
            EXPECT_EQ(driver.Counts().leftOut, 0u);
            // Files read before the rescan turned into a full one must not be added in, or rounds
            // 2 and 4 would show more than 120.
            EXPECT_EQ(driver.Counts().scanned, std::size_t{kFiles})
                << "the counts are those of the full rescan";
        }
        EXPECT_EQ(FullRescansLogged(), 2u) << "at the second and the fourth rescan";

        // The renumbered database is the one a full rescan makes.
        OpenFor(tree, env.dir() / "fresh/", "*.cpp", driver)->FullRescanIfNeeded();
        // Comparable only because the last round ended in a full rescan; after round 3 the table
        // would still hold retired numbers. The temporary index is already destroyed when its
        // files are read.
        EXPECT_EQ(env.dir().Read("db/Symbols.Idx"), env.dir().Read("fresh/Symbols.Idx"));
        EXPECT_EQ(env.dir().Read("db/Symbols.txt"), env.dir().Read("fresh/Symbols.txt"));
    }
}

// A file table of 10 entries under a tree of 12 files: what does not fit is left out
// and counted; a full rescan runs only when it makes room.
TEST(ScanDriver, FilesBeyondTheFileTableAreLeftOutAndCounted) {
    IsolatedEnvironment env;
    Files files;
    for (int f = 0; f < 12; ++f) {
        // Two digits, such as "f03" and "f11", make the order by name the same as the order by
        // number, so the files that do not fit are f10.c and f11.c.
        const std::string name = "f" + std::to_string(f / 10) + std::to_string(f % 10);
        files.emplace_back(name + ".c", "common " + name);
    }
    Tree tree(files);
    ScanDriver driver(FakeHandler::Create, 2);
    const auto index = OpenFor(tree, env.dir() / "db/", "*.c", driver);
    index->SetMaxFiles(10);
    const std::string changed = tree.Path(files[3].first);
    // The steps build on each other: every one starts from the database and the tree the one
    // before left behind, so they cannot be reordered. leftOut is per step, while fullRescans is a
    // total.
    const struct {
        const char* label;
        std::function<void()> scan;
        std::size_t leftOut;
        std::size_t fullRescans;  // logged so far
        std::size_t listed;       // files listed for "common"
        const char* newWord;      // of the changed file, listed for it
    } steps[] = {
        {"the first full rescan", [&] { index->FullRescanIfNeeded(); }, 2, 0, 10, "f03"},
        {"nothing changed: nothing to gain", [&] { index->RescanChanged(); }, 2, 0, 10, "f03"},
        {"a changed file is renumbered by a full rescan",
         [&] {
             // The changed file needs an eleventh number. A full rescan drops its old one, so all
             // 10 entries are in use again and the same two files stay out.
             tree.Put(files[3].first, "common changed", 2000);
             index->RescanChanged();
         },
         2, 1, 10, "changed"},
        {"removed files make room",
         [&] {
             // Of 12 files 9 remain, which all fit once the full rescan has given back the numbers
             // of f00.c, f01.c and f02.c.
             for (int f = 0; f < 3; ++f) {
                 std::filesystem::remove(tree.Path(files[f].first));
             }
             index->RescanChanged();
         },
         0, 2, 9, "changed"},
        {"a scan of other directories never clears the database",
         [&] {
             tree.Put(files[3].first, "common again", 3000);
             tree.Put("f12.c", "common", 1000);
             tree.Put("f13.c", "common", 1000);
             // The ";" makes the list differ from the index's own directories although it names
             // the same folder. Nine entries are in use: the changed f03.c takes the tenth, and
             // f12.c and f13.c are left out. Clearing the database here could lose files of
             // directories this scan does not cover, so the total of full rescans stays at 2.
             driver.ScanDirectories(*index, tree.Root() + ";", "*.c");
         },
         2, 2, 9, "again"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        driver.ResetCounts();
        step.scan();
        EXPECT_EQ(driver.Counts().leftOut, step.leftOut);
        // A file left out counts as failed too, and nothing else fails in these steps.
        EXPECT_EQ(driver.Counts().failed, step.leftOut);
        EXPECT_EQ(FullRescansLogged(), step.fullRescans);
        EXPECT_EQ(FilesOf(*index, "common").size(), step.listed);
        EXPECT_EQ(FilesOf(*index, step.newWord), (Strings{changed}));
        EXPECT_LE(index->FileCount(), 10u);
    }
    EXPECT_THAT(LogText(),
                ::testing::HasSubstr("Error: Cannot add the file '" + tree.Path(files[11].first) +
                                     "' to the database: it holds at most 10 files.\n"));
}

TEST(ScanDriver, ScanFileRenumbersTheDatabaseWhenTheNumbersRunOut) {
    IsolatedEnvironment env;
    Tree tree(Files{{"a.cpp", "alpha"}, {"b.cpp", "beta"}});
    ScanDriver driver(FakeHandler::Create);
    const auto index = OpenFor(tree, env.dir() / "db/", "*.cpp", driver);
    // Three numbers for two files leave room for one change: a.cpp moves from the first to the
    // third entry. The second change would need a fourth, so the whole database is scanned again
    // and a.cpp is back at the first.
    index->SetMaxFiles(3);
    index->FullRescanIfNeeded();
    tree.Put("a.cpp", "alpha two", 2000);
    driver.ScanFile(*index, tree.Path("a.cpp"));
    EXPECT_EQ(FileTable(*index), (Strings{"", tree.Path("b.cpp"), tree.Path("a.cpp")}));

    tree.Put("a.cpp", "alpha three", 3000);
    driver.ScanFile(*index, tree.Path("a.cpp"));
    EXPECT_EQ(FileTable(*index), (Strings{tree.Path("a.cpp"), tree.Path("b.cpp")}));
    EXPECT_EQ(FilesOf(*index, "three"), (Strings{tree.Path("a.cpp")}));
    EXPECT_EQ(FullRescansLogged(), 1u);
}

// An item store of one block (4096 items, the sentinel included).
TEST(ScanDriver, AFileWhoseItemsDoNotFitIsLeftUnscanned) {
    IsolatedEnvironment env;
    // Every word is different, so a file of n words takes n items.
    const auto words = [](const char* prefix, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += prefix + std::to_string(i) + " ";
        }
        return text;
    };
    Tree tree(Files{{"a.cpp", words("a", 3000)}, {"b.cpp", words("b", 2000)}, {"c.cpp", "c"}});
    ScanDriver driver(FakeHandler::Create);
    const auto index = OpenFor(tree, env.dir() / "db/", "*.cpp", driver);
    // The sentinel and the 3000 items of a.cpp leave 1095 of the 4096, too few for the 2000 of
    // b.cpp. The single item of c.cpp still fits, so the scan must go on after the file that did
    // not.
    index->SetMaxBlocks(1);

    index->FullRescanIfNeeded();
    EXPECT_EQ(driver.Counts().leftOut, 1u);
    EXPECT_TRUE(FilesOf(*index, "b0").empty());
    EXPECT_EQ(FilesOf(*index, "c"), (Strings{tree.Path("c.cpp")}));
    // The file is registered and has a number, but time 0 marks it as still due, which is what
    // makes the next rescan try it again.
    EXPECT_EQ(index->FileTime(index->FileNumber(tree.Path("b.cpp"))), 0u) << "not scanned";
    EXPECT_THAT(LogText(),
                ::testing::HasSubstr("Error: Cannot add the file '" + tree.Path("b.cpp") +
                                     "' to the database: File size limit exceeded\n"));

    driver.ResetCounts();
    index->RescanChanged();
    // An attempt counts as scanned even when its items do not fit. All 3002 items in the store are
    // in use, so a full rescan would meet the same limit and is not started.
    EXPECT_EQ(driver.Counts().scanned, 1u) << "retried";
    EXPECT_EQ(driver.Counts().leftOut, 1u);
    EXPECT_EQ(FullRescansLogged(), 0u) << "a full rescan frees nothing";

    // A changed file takes new items; the full rescan drops the old ones.
    std::filesystem::remove(tree.Path("b.cpp"));
    // Adding 2500 items to the 3002 present would exceed 4096. After the full rescan the sentinel,
    // 2500 words of a.cpp and one of c.cpp remain, 2502 in all.
    tree.Put("a.cpp", words("a", 2500), 2000);
    driver.ResetCounts();
    index->RescanChanged();
    EXPECT_EQ(driver.Counts().leftOut, 0u);
    EXPECT_EQ(FullRescansLogged(), 1u);
    EXPECT_EQ(FilesOf(*index, "a2499"), (Strings{tree.Path("a.cpp")}));
    EXPECT_EQ(index->Items().ItemCount(), 2502u);
}

// Read as bytes, a UTF-16 file gives one-letter words, and a quote in a comment opens a
// literal that a line end breaks.
TEST(ScanDriver, ScansFilesSavedAsUtf16AsTheirText) {
    IsolatedEnvironment env;
    ScopedLogLevel errorsOnly(1);
    Tree tree(Files{
        {"a.cpp", testing::AsciiAsUtf16("// it's the greeting\r\nconst char* s = \"hello\";\r\n")},
        {"b.rc", testing::AsciiAsUtf16("IDS_HELLO \"Hello\"\r\n", true)}});
    const auto index = WordIndex::Open(env.dir() / "db/");
    // The real scanners are needed here, as FakeHandler knows neither comments nor literals and
    // could not fail on the quote.
    ScanDriver driver(createScanner);
    driver.ScanDirectories(*index, tree.Root(), "*.cpp;*.rc");
    EXPECT_EQ(driver.Counts().failed, 0u);
    EXPECT_EQ(LogText(), "");
    for (const char* word : {"greeting", "const", "hello"}) {
        EXPECT_EQ(FilesOf(*index, word), (Strings{tree.Path("a.cpp")})) << word;
    }
    EXPECT_EQ(FilesOf(*index, "IDS_HELLO"), (Strings{tree.Path("b.rc")}));
    // "const" and "char" would each leave a word "c" if the file were read byte by byte.
    EXPECT_EQ(FilesOf(*index, "c"), Strings{});
}

// A database kept inside the tree it indexes, with wildcards that select its files,
// stays out of the index, however the folder and the root are spelled.
TEST(ScanDriver, LeavesTheDatabaseOwnFilesOut) {
    for (const unsigned workers : kWorkerCounts) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(::testing::Message() << workers << " workers, link " << throughLink);
            IsolatedEnvironment env;
            ScopedLogLevel errorsOnly(1);
            Tree tree(Files{{"a.txt", "alpha"}, {"sub/b.txt", "beta"}});
            std::filesystem::create_directory_symlink(tree.Root(), env.dir() / "link");
            // In both rounds the folder and the root reach the same place by different spellings,
            // one of them through the link, so comparing path texts could not recognize the
            // database's files. "sub" has to exist for "link/sub/.." to lead anywhere.
            const std::string folder =
                throughLink ? env.dir() / "link/sub/../db/" : tree.Path("db/");
            const std::string root = throughLink ? tree.Root() : env.dir() / "link";
            ScanDriver driver(FakeHandler::Create, workers);
            const auto index = WordIndex::Open(folder, &driver);
            index->SetDirectories(root);  // "needsReScan" is in Settings.txt now
            index->SetWildcards("*.*");
            // This file lies beside the folder, not in it, so leaving out the folder alone would
            // not be enough.
            tree.Put("db.trv", "[Settings]\nTitle=mine\n", 1000);
            tree.Put("db/Symbols.Idx-journal", "journal", 1000);
            // Makes sure that the file just written is the one the index regards as its master
            // file; otherwise the checks on "Title" would not test what they are meant to.
            ASSERT_TRUE(FileExists(MasterFilePath(folder)));
            const Strings sources = {root + "/a.txt", root + "/sub/b.txt"};

            index->FullRescanIfNeeded();
            EXPECT_EQ(FileTable(*index), sources);
            index->RescanChanged();
            EXPECT_EQ(FileTable(*index), sources) << "a save changes nothing that is scanned";
            // The first three words stand in the database's own files: the settings, the master
            // file and the journal. "alpha" is the counterpart that must be found, so a search
            // that finds nothing at all cannot pass.
            for (const char* word : {"needsReScan", "Title", "journal", "alpha"}) {
                EXPECT_EQ(FilesOf(*index, word).empty(), word != std::string("alpha")) << word;
            }
        }
    }
}

// A tree of many files with overlapping words, a changed-files rescan, failures and a
// file selected twice: worker threads must give the bytes one thread gives.
TEST(ScanDriver, WorkerThreadsWriteTheSameDatabaseAsOneThread) {
    IsolatedEnvironment env;
    ScopedLogLevel errorsOnly(1);
    Files files;
    // A fixed start value and unsigned arithmetic, which wraps around by definition, give the same
    // texts on every run.
    unsigned seed = 7;
    for (int f = 0; f < 240; ++f) {
        std::string text;
        for (int w = 0; w < 60; ++w) {
            seed = seed * 1103515245 + 12345;
            // There are only 500 different words for 14400 places, so files share many of them,
            // and the same word turns up with two kinds of flags.
            text += "w" + std::to_string(seed % 500) + "@" + (seed % 3 == 0 ? "1004 " : "81 ");
            text += w % 10 == 9 ? "\n" : "";
        }
        // Files 7, 57, 107, 157 and 207 fail at their very end, after their 60 words have been
        // taken, so the items of partly scanned files are compared as well.
        if (f % 50 == 7) {
            text += "BOOM";
        }
        files.emplace_back(
            "d" + std::to_string(f % 9) + "/f" + std::to_string(f) + (f % 4 == 0 ? ".h" : ".cpp"),
            text);
    }
    Tree tree(files);
    const auto scanWith = [&](unsigned workers, const std::string& db) {
        auto index = WordIndex::Open(db);
        ScanDriver driver(FakeHandler::Create, workers);
        // "*.*" selects each file a second time, after "*.h" or "*.cpp" already did.
        driver.ScanDirectories(*index, tree.Root(), "*.h;*.cpp;*.*");
        index->Save();
        return index;
    };
    const std::string one = env.dir() / "one/";
    const std::string many = env.dir() / "many/";
    {
        // The inner block destroys both indexes before their files are read and before the
        // databases are opened again for the second pass.
        auto a = scanWith(0, one);
        auto b = scanWith(3, many);
    }
    EXPECT_EQ(env.dir().Read("one/Symbols.Idx"), env.dir().Read("many/Symbols.Idx"));
    EXPECT_EQ(env.dir().Read("one/Symbols.txt"), env.dir().Read("many/Symbols.txt"));

    // Every 17th file from 0 to 238, 15 in all, gets the text of the file after it and a later
    // time.
    for (int f = 0; f < 240; f += 17) {
        tree.Put(files[f].first, files[(f + 1) % 240].second, 3000);
    }
    {
        auto a = scanWith(0, one);
        auto b = scanWith(3, many);
        // The changed files take new numbers while the old ones stay in the table as retired, so
        // the count passes 240. This shows that the second pass updated the database and did not
        // rebuild it.
        EXPECT_GT(a->FileCount(), 240u);
    }
    EXPECT_EQ(env.dir().Read("one/Symbols.Idx"), env.dir().Read("many/Symbols.Idx"));
    EXPECT_EQ(env.dir().Read("one/Symbols.txt"), env.dir().Read("many/Symbols.txt"));
}

}  // namespace
}  // namespace trovine
