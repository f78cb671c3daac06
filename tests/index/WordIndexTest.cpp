/*
 * Checks WordIndex from both ends: through its calls, and through the bytes of the three files it
 * keeps, Symbols.Idx, Symbols.txt and Settings.txt. Some tests fill an index, close or save it and
 * compare the files or reopen them; others write the files by hand, often damaged, with ItemFile,
 * Tables and WriteDatabase, and then open them. FakeScanner stands in for the real scan, so a
 * rebuilt database is known by its single word "fresh". Closing an index saves it, which is why
 * many tests put one in an inner scope before they read the files or open them again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "Utils/FileUtil.h"
#include "Utils/Message.h"
#include "index/WordIndex.h"
#include "tests/index/IndexTestSupport.h"
#include "tests/support/MessageOf.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::Bytes;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::IsolatedEnvironment;
using testing::RecordingUserInterface;
using testing::TempDir;

// The tables follow the 20-byte header (five 32-bit numbers) and one block of 81920 bytes, which
// has room for 4096 item records of 20 bytes. It holds only for files with a single block.
constexpr std::size_t kTablesOffset = 20 + 81920;
// Three lines: no directories, the default wildcards, and "0" for no rescan due.
const std::string kNewSettings =
    "\r\n*.c;*.cpp;*.cxx;*.tli;*.h;*.hpp;*.tlh;*.inl;*.rc;*.inc\r\n0\r\n";

using testing::MessageOf;

// Keeps the order of the list and any repeated path, so callers can check the newest-first order
// as well as the contents.
std::vector<std::string> Paths(const ItemList& list) {
    std::vector<std::string> paths;
    for (const ItemListEntry& entry : list) {
        paths.push_back(entry.path);
    }
    return paths;
}

// Runs one whole enumeration and returns its words in the order NextWord gives them. The words
// come from the saved word list, so words added since the last save do not appear.
std::vector<std::string> Enumerate(WordDatabase& db, const std::string& text, CategoryFlags mask) {
    db.StartWordEnumeration(text, mask);
    std::vector<std::string> words;
    std::string word;
    while (db.NextWord(word)) {
        words.push_back(word);
    }
    return words;
}

// An item data file with one block: the sentinel, then items {file number, flags, link}.
struct RawItem {
    // Counts from 1 in the file table: with Tables, 1 is a.c and 2 is b.c. A number without a
    // file, such as 9, makes an item that listings skip.
    std::uint16_t fileNumber;
    std::uint32_t flags;
    // Number of the next older item of the same word; 0 ends the chain. In a sound file it is
    // lower than the item's own number.
    std::uint32_t link;
};
// Items get their numbers from their position: the zeroed sentinel is item 0 and items[0] is item
// 1. Nothing is checked, so links and tables may be damaged on purpose, but the block takes at
// most 4095 items besides the sentinel.
std::string ItemFile(const std::vector<RawItem>& items, const std::string& tables) {
    Bytes bytes;
    // The last header number counts the sentinel too, so a file without items says 1.
    bytes.U32(0x10000).U32(4096).U32(16).U32(1).U32(static_cast<std::uint32_t>(items.size() + 1));
    bytes.Zeros(20);
    for (const RawItem& item : items) {
        bytes.U16(item.fileNumber).U16(0).U32(1).U32(0).U32(item.flags).U32(item.link);
    }
    // Fills the block up to its full size, since the tables must start at kTablesOffset. With one
    // item, 40 bytes are used and 81880 zeros follow.
    bytes.Zeros(81920 - 20 * (items.size() + 1));
    return bytes.Text(tables);
}

// Tables with the files a.c and b.c and the words given as {word, newest item, flags}.
struct RawWord {
    std::string word;
    // Number of the item where the word's chain starts. It must be at least 1 and below the item
    // count, otherwise the table counts as damaged.
    std::uint32_t newest;
    std::uint32_t flags;
};
// 130 words in order, but the 65th (the first of the second run of 64) sorts first.
std::vector<RawWord> SampleOutOfOrder() {
    std::vector<RawWord> words;
    for (int i = 0; i < 130; ++i) {
        words.push_back({"w" + std::to_string(1000 + i), 1, 1});
    }
    // Inside its own run "a" still sorts before "w1065", so the fault shows only when the run's
    // first word is compared with "w1063", the last word of the run before.
    words[64].word = "a";
    return words;
}

// Writes the words in the order given, without sorting or dropping duplicates, so that a test can
// also make tables that break the order.
std::string Tables(const std::vector<RawWord>& words) {
    Bytes bytes;
    // File count, the two names with their lengths, then the count of file times and the times
    // themselves: 10 for a.c and 20 for b.c.
    bytes.U16(2).U8(3).Text("a.c").U8(3).Text("b.c").U32(2).U32(10).U32(20);
    bytes.U32(static_cast<std::uint32_t>(words.size()));
    for (const RawWord& w : words) {
        // A length byte of 0xFF announces a 16-bit length, so one byte serves only up to 254. A
        // word of 255 bytes already needs the long form.
        if (w.word.size() < 0xFF) {
            bytes.U8(static_cast<std::uint8_t>(w.word.size()));
        } else {
            bytes.U8(0xFF).U16(static_cast<std::uint16_t>(w.word.size()));  // the long form
        }
        bytes.Text(w.word).U32(w.newest).U32(w.flags);
    }
    return bytes;
}

// Puts the three files in place without WordIndex, so their contents may disagree with each other.
// An empty itemFile stands for a database that was never finished.
void WriteDatabase(const TempDir& dir, const std::string& itemFile,
                   const std::string& wordList = "", const std::string& settings = kNewSettings) {
    dir.Write("db/Symbols.Idx", itemFile);
    dir.Write("db/Symbols.txt", wordList);
    dir.Write("db/Settings.txt", settings);
}

// Leaves a trace of each call and, for a directory scan, a small known result. It ignores what the
// directories hold, so it works with paths that do not exist.
class FakeScanner : public Scanner {
public:
    void ScanDirectories(WordIndex& index, const std::string& directories,
                         const std::string& wildcards) override {
        calls.push_back(directories + "|" + wildcards);
        // The file has to be registered first, because its number goes into both the file time and
        // the item.
        const std::uint16_t file = index.RegisterFile("scanned.c");
        index.SetFileTime(file, 5);
        index.AddItem("fresh", ItemRecord{file, 1, 0, FlagCode | FlagLevel0});
    }
    // Only notes the path and adds no item, so scanning a single file leaves the words as they
    // were.
    void ScanFile(WordIndex&, const std::string& path) override { calls.push_back(path); }
    // In call order. A directory scan is noted as "directories|wildcards", a single file as its
    // bare path.
    std::vector<std::string> calls;
};

class WordIndexTest : public ::testing::Test {
protected:
    // Opens without a scanner, so a lookup fails if a full rescan is due.
    std::unique_ptr<WordIndex> Open() { return WordIndex::Open(dir_ / "db"); }
    IsolatedEnvironment environment_;
    // Refers to the folder owned by environment_, which must therefore be declared before it.
    const TempDir& dir_ = environment_.dir();
};

TEST_F(WordIndexTest, NewDatabaseIsCreatedAndSavedInItsLayout) {
    {
        // Neither the folder nor its parents exist yet, so opening has to make them. The path is
        // given back with its closing slash.
        auto db = WordIndex::Open(dir_ / "new/nested/db/");
        EXPECT_TRUE(db->IsModified());
        EXPECT_EQ(db->GetDatabasePath(), dir_ / "new/nested/db/");
        EXPECT_EQ(dir_.Read("new/nested/db/Settings.txt"), kNewSettings);
        EXPECT_EQ(dir_.Read("new/nested/db/Symbols.txt"), "");
        // The sentinel counts as an item, so an empty store has one item in one block.
        EXPECT_EQ(db->Items().ItemCount(), 1u);
        EXPECT_EQ(db->Items().BlockCount(), 1u);
        EXPECT_THAT(*db->ListItemsOf("abc", true, true, true, false), IsEmpty());
        EXPECT_THAT(Enumerate(*db, "", 7), IsEmpty());
    }
    // Read after the scope has ended, because closing the index is what writes the header, the
    // block and the tables. The tables of an empty database take 10 bytes: no files, no file
    // times, no words.
    const std::string saved = dir_.Read("new/nested/db/Symbols.Idx");
    EXPECT_EQ(saved, Bytes()
                         .U32(0x10000)
                         .U32(4096)
                         .U32(16)
                         .U32(1)
                         .U32(1)
                         .Zeros(81920)
                         .U16(0)
                         .U32(0)
                         .U32(0)
                         .str());
}

// An empty item data file is a database whose making was cut short (or failed): the
// next opener makes it, with the settings already in the folder when there are some.
TEST_F(WordIndexTest, DatabaseWhoseMakingWasCutShortIsMadeAtTheNextOpen) {
    ::mkdir((dir_ / "db").c_str(), 0755);
    ::mkdir((dir_ / "db/Settings.txt").c_str(), 0755);  // in the way of the settings file
    // A folder cannot be opened as the settings file, so this open fails and leaves the database
    // unmade. Once the folder is gone, the next open must succeed and write the default settings.
    EXPECT_THAT(MessageOf([&] { Open(); }), HasSubstr("Settings.txt"));
    ::rmdir((dir_ / "db/Settings.txt").c_str());
    EXPECT_NE(Open(), nullptr);
    EXPECT_EQ(dir_.Read("db/Settings.txt"), kNewSettings);

    TempDir dir;
    // The settings ask for a rescan and the word list holds a leftover word. The directories must
    // survive the making of the database, while "stale" must not.
    WriteDatabase(dir, "", "stale\t1\r\n", "/src\r\n*.c\r\nneedsReScan\r\n");
    FakeScanner scanner;
    auto db = WordIndex::Open(dir / "db", &scanner);
    EXPECT_EQ(db->GetDirectories(), "/src");
    EXPECT_THAT(Enumerate(*db, "", 7), ElementsAre("fresh"));
    EXPECT_THAT(scanner.calls, ElementsAre("/src|*.c"));
}

TEST_F(WordIndexTest, TablesAndWordListAreSavedByteForByte) {
    const std::string longName(300, 'n');
    struct Case {
        std::string path;
        std::string namePrefix;
    };
    // The two cases cover both forms of a name's length: 6 fits in one byte, 300 is written as
    // 0xFF and a 16-bit number.
    const Case cases[] = {
        {"c:/x.c", Bytes().U8(6)},
        {longName, Bytes().U8(0xFF).U16(300)},
    };
    for (const Case& c : cases) {
        TempDir dir;
        {
            auto db = WordIndex::Open(dir / "db");
            const std::uint16_t file = db->RegisterFile(c.path);
            EXPECT_EQ(file, 1);
            db->SetFileTime(file, 0x5F5E1000);
            db->AddItem("abc", ItemRecord{file, 1, 0, 0x81});
            db->Save();
            EXPECT_FALSE(db->IsModified());
        }
        const std::string saved = dir.Read("db/Symbols.Idx");
        // Guards the substr calls below, which throw when their start lies past the end of the
        // string.
        ASSERT_GT(saved.size(), kTablesOffset);
        EXPECT_EQ(saved.substr(0, 20), Bytes().U32(0x10000).U32(4096).U32(16).U32(1).U32(2).str());
        // Skips the 20-byte header and the 20-byte sentinel to reach item 1. Its link is 0 because
        // the word has no older item.
        EXPECT_EQ(saved.substr(20 + 20, 20),
                  Bytes().U16(1).U16(0).U32(1).U32(0).U32(0x81).U32(0).str());
        EXPECT_EQ(saved.substr(kTablesOffset), Bytes()
                                                   .U16(1)
                                                   .Text(c.namePrefix)
                                                   .Text(c.path)
                                                   .U32(1)
                                                   .U32(0x5F5E1000)
                                                   .U32(1)
                                                   .U8(3)
                                                   .Text("abc")
                                                   .U32(1)
                                                   .U32(0x81)
                                                   .str());
        // Each line holds a word, a tab, its flags in decimal and a line end; 0x81 is written as
        // 129.
        EXPECT_EQ(dir.Read("db/Symbols.txt"), "abc\t129\r\n");
    }
}

TEST_F(WordIndexTest, ReopenedDatabaseListsAndEnumeratesWhatWasSaved) {
    {
        auto db = Open();
        const std::uint16_t a = db->RegisterFile("src/a.cpp");
        const std::uint16_t b = db->RegisterFile("src/b.cpp");
        db->AddItem("Update", ItemRecord{a, 1, 0, FlagCode | FlagLevel0});
        db->AddItem("Update", ItemRecord{b, 1, 0, FlagComments | FlagNested});
        db->AddItem("other", ItemRecord{b, 7, -3, FlagCode | FlagNested});
    }
    auto db = Open();
    EXPECT_FALSE(db->IsModified());
    // Three items were added, but "Update" is one word with a chain of two.
    EXPECT_EQ(db->WordCount(), 2u);
    // The item in b.cpp was added last, so it heads the chain and is listed first, also after
    // reopening.
    EXPECT_THAT(Paths(*db->ListItemsOf("Update", true, false, true, false)),
                ElementsAre("src/b.cpp", "src/a.cpp"));
    const auto other = db->ListCodeItemsOf("other", false);
    ASSERT_EQ(other->size(), 1u);
    EXPECT_EQ((*other)[0].value1, 7);
    EXPECT_EQ((*other)[0].value2, -3);
    EXPECT_EQ((*other)[0].number, 0);
    EXPECT_EQ((*other)[0].flags, FlagCode | FlagNested);
    EXPECT_THAT(Enumerate(*db, "up", 7), ElementsAre("Update"));
    // GetFiles replaces what the vector held; "stale" must be gone afterwards.
    std::vector<std::string> files{"stale"};
    db->GetFiles(files);
    EXPECT_THAT(files, ElementsAre("src/a.cpp", "src/b.cpp"));
}

TEST_F(WordIndexTest, EnumeratesByPrefixPatternAndMask) {
    auto db = Open();
    const std::uint16_t file = db->RegisterFile("f.c");
    // The order here differs from the sorted one on purpose. "zero" has no category flag, so no
    // mask brings it up.
    const std::vector<std::pair<std::string, CategoryFlags>> words = {
        {"foo", FlagCode | FlagLevel0},
        {"Foo", FlagCode | FlagNested},
        {"ax", FlagCode},
        {"Zx", FlagComments | FlagLevel0},
        {"_x", FlagStrings | FlagNested},
        {"xabcx", FlagCode | FlagLevel0 | FlagClassName},
        {"ABCD", FlagComments},
        {"abstract", FlagCode | FlagLevel0},
        {"zero", 0},
    };
    for (const auto& [word, flags] : words) {
        db->AddItem(word, ItemRecord{file, 1, 0, flags});
    }
    // Enumeration reads Symbols.txt, which gets the new words only at a save.
    db->Save();
    struct Case {
        std::string text;
        CategoryFlags mask;
        std::vector<std::string> expected;
    };
    // Plain text sets the starting point, ignoring case, and the listing then runs to the end:
    // "fo" starts at "Foo" and goes on to "xabcx" and "Zx". Text with a star is a pattern matched
    // from the start of the line with an open end, so "ab*" finds "ABCD" but not "xabcx", while
    // "*abc" finds both. A word needs one of the mask's category flags; a level or class flag in
    // the mask is a further condition. So FlagLevel0 | FlagCode leaves out "ax", which has no
    // level, and "Zx", which is not code.
    const Case cases[] = {
        {"", 7, {"_x", "ABCD", "abstract", "ax", "Foo", "foo", "xabcx", "Zx"}},
        {"fo", 7, {"Foo", "foo", "xabcx", "Zx"}},
        {"FO", FlagCode, {"Foo", "foo", "xabcx"}},
        {"_", 7, {"_x", "ABCD", "abstract", "ax", "Foo", "foo", "xabcx", "Zx"}},
        {"zzz", 7, {}},
        {"*abc", 7, {"ABCD", "xabcx"}},
        {"ab*", 7, {"ABCD", "abstract"}},
        {"a*1", 7, {"abstract", "ax"}},  // the flags 129 and 1 take part in the match
        {"*x", FlagStrings, {"_x"}},
        {"", FlagLevel0 | FlagCode, {"abstract", "foo", "xabcx"}},
        {"", FlagNested | 7, {"_x", "Foo"}},
        {"", FlagClassName | 7, {"xabcx"}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Enumerate(*db, c.text, c.mask), c.expected) << c.text << " mask " << c.mask;
    }
    // The return value is the starting position in the word list. No word sorts at or after "zzz",
    // so it equals the size of the file, and NextWord then returns false and empties its argument.
    EXPECT_EQ(db->StartWordEnumeration("zzz", 7), dir_.Read("db/Symbols.txt").size());
    std::string word = "stale";
    EXPECT_FALSE(db->NextWord(word));
    EXPECT_EQ(word, "");
}

TEST_F(WordIndexTest, ListsNewestItemFirstAndSkipsRetiredFiles) {
    auto db = Open();
    std::vector<std::uint16_t> files;
    for (const char* path : {"one.c", "two.c", "three.c"}) {
        files.push_back(db->RegisterFile(path));
        db->AddItem("w", ItemRecord{files.back(), 1, 0, FlagCode | FlagLevel0});
    }
    // Gives one.c a second item, in a comment and nested. It is the newest of all, yet the code
    // listings below must pass over it.
    db->AddItem("w", ItemRecord{files[0], 1, 0, FlagComments | FlagNested});
    EXPECT_THAT(Paths(*db->ListCodeItemsOf("w", false)), ElementsAre("three.c", "two.c", "one.c"));
    // Retiring removes the path and hides its items, but its slot stays as an empty name. The
    // files after it keep their numbers, so items that refer to them remain valid.
    db->RetireFile(files[1]);
    EXPECT_EQ(db->FileNumber("two.c"), 0);
    EXPECT_THAT(Paths(*db->ListCodeItemsOf("w", false)), ElementsAre("three.c", "one.c"));
    std::vector<std::string> paths;
    db->GetFiles(paths);
    EXPECT_THAT(paths, ElementsAre("one.c", "", "three.c"));
    db->ListCodeFilesOf(paths, "w", true);
    EXPECT_THAT(paths, ElementsAre("three.c", "one.c"));
    struct Case {
        ItemQuery query;
        std::vector<std::string> expected;
    };
    // After the word come three switches for code, comments and strings, then one for level 0 and
    // one for nested items. An item must pass both its category and its level. The comment item is
    // nested, so it vanishes when the last switch is off; the code items are level 0, so they
    // vanish when the one before it is off. The word must match in case, so "W" finds nothing, and
    // neither does an empty word.
    const Case cases[] = {
        {{"w", true, false, false, true, true}, {"three.c", "one.c"}},
        {{"w", false, true, false, true, true}, {"one.c"}},
        {{"w", false, true, false, true, false}, {}},
        {{"w", false, true, false, false, true}, {"one.c"}},
        {{"w", true, false, false, false, true}, {}},
        {{"W", true, true, true, true, true}, {}},
        {{"", true, true, true, true, true}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Paths(*db->ListItems(c.query)), c.expected);
    }
}

TEST_F(WordIndexTest, SettingsAreReadFromTheirFirstThreeLines) {
    struct Case {
        std::string text;
        std::string directories;
        std::string wildcards;
        bool needsRescan;
    };
    // Only a third line of exactly "0" means that no rescan is due; "00" or a missing line counts
    // as due. Lines may end with or without a carriage return, the last one needs no line end, and
    // missing lines read as empty.
    const Case cases[] = {
        {"d:/src;e:/x\r\n*.c\r\n0\r\n", "d:/src;e:/x", "*.c", false},
        {"a\r\nb\r\n0\r\nstray\r\nlines\r\n", "a", "b", false},
        {"a\nb\n0", "a", "b", false},
        {"a\r\nb\r\nneedsReScan\r\n", "a", "b", true},
        {"a\r\nb\r\nneedsReScan\r\nstray\r\n", "a", "b", true},
        {"a\r\nb\r\n00\r\n", "a", "b", true},
        {"a\r\n", "a", "", true},
        {"", "", "", true},
    };
    FakeScanner scanner;  // a rescan is due for some of these; it must not stop the reading
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("db/Settings.txt", c.text);
        // A sound item file with no items. An empty file would make the opener treat the database
        // as unfinished.
        dir.Write("db/Symbols.Idx", ItemFile({}, Tables({})));
        dir.Write("db/Symbols.txt", "");
        auto db = WordIndex::Open(dir / "db", &scanner);
        EXPECT_EQ(db->GetDirectories(), c.directories) << c.text;
        EXPECT_EQ(db->GetWildcards(), c.wildcards) << c.text;
        // Still true after opening with a scanner: opening and reading the settings do not run the
        // rescan that is due.
        EXPECT_EQ(db->NeedsRescan(), c.needsRescan) << c.text;
    }
}

// A file time at or after the start of the scan that recorded it is racy. The settings
// file keeps that start once the tables are saved, for as long as a file time is racy;
// without racy times it holds its three lines only.
TEST_F(WordIndexTest, RacyTimesStayUntilTheirFilesAreMetAgain) {
    auto db = Open();
    const std::uint16_t old = db->RegisterFile("/old.c");
    db->SetFileTime(old, 1000);
    db->SetFileTime(db->RegisterFile("/recent.c"), 5000);
    // Tells EndScan that the scan met every file.
    const auto all = [](std::uint16_t) { return true; };

    // The scan started at 5000. The time 5000 is not before that start and is racy; 1000 is.
    db->EndScan(5000, all);
    EXPECT_TRUE(db->IsRacy(5000));
    EXPECT_FALSE(db->IsRacy(1000));
    EXPECT_EQ(dir_.Read("db/Settings.txt"), kNewSettings) << "not before the save";
    db->Save();
    EXPECT_EQ(dir_.Read("db/Settings.txt"), kNewSettings + "scanStart=5000\r\n");

    // Closes the index before the next open. In a plain assignment Open would run first, with the
    // old index still holding the same files.
    db.reset();
    db = Open();
    EXPECT_TRUE(db->IsRacy(5000)) << "read back";
    // Only /old.c was met. Although 5000 is before the new start of 6000, /recent.c was not looked
    // at again, so its time must remain racy.
    db->EndScan(6000, [old](std::uint16_t number) { return number == old; });
    EXPECT_TRUE(db->IsRacy(5000)) << "a racy file the scan did not meet stays racy";
    // Now both files are met and both times lie before 7000, so nothing is racy and the next save
    // drops the scanStart line.
    db->EndScan(7000, all);
    EXPECT_FALSE(db->IsRacy(5000));
    db->Save();
    EXPECT_EQ(dir_.Read("db/Settings.txt"), kNewSettings);
}

TEST_F(WordIndexTest, SettingsChangesMarkARescanAndAreWritten) {
    auto db = Open();
    // Setting the value that is already there returns 0, marks nothing and leaves the settings
    // file alone.
    EXPECT_EQ(db->SetDirectories(""), 0);
    EXPECT_EQ(db->SetWildcards(WordIndex::kDefaultWildcards), 0);
    EXPECT_FALSE(db->NeedsRescan());
    EXPECT_EQ(dir_.Read("db/Settings.txt"), kNewSettings);
    EXPECT_EQ(db->SetDirectories("d:/src"), 1);
    EXPECT_TRUE(db->NeedsRescan());
    EXPECT_EQ(db->SetWildcards("*.java"), 1);
    // The settings are on disk as soon as they change, without a call to Save.
    EXPECT_EQ(dir_.Read("db/Settings.txt"), "d:/src\r\n*.java\r\nneedsReScan\r\n");
    // Returns 1 because a rescan was already due. On the fresh database below the same call
    // returns 0, yet it marks the rescan.
    EXPECT_EQ(db->RequestRescan(), 1);

    TempDir other;
    auto fresh = WordIndex::Open(other / "db");
    EXPECT_EQ(fresh->RequestRescan(), 0);
    // Compares the last 13 characters, the length of "needsReScan" with its line end.
    EXPECT_EQ(other.Read("db/Settings.txt").substr(other.Read("db/Settings.txt").size() - 13),
              "needsReScan\r\n");
    ::unlink((other / "db/Settings.txt").c_str());
    // With the settings file gone the change must fail, and it must not create a new file in its
    // place.
    EXPECT_THAT(MessageOf([&] { fresh->SetDirectories("x"); }),
                HasSubstr("Cannot open file '" + other / "db/Settings.txt" + "'\n\n"));
    EXPECT_FALSE(FileExists(other / "db/Settings.txt"));
}

TEST_F(WordIndexTest, DueFullRescanRunsBeforeTheFirstLookup) {
    {
        auto db = Open();
        db->AddItem("old", ItemRecord{db->RegisterFile("old.c"), 1, 0, FlagCode | FlagLevel0});
        // New directories make a full rescan due. The mark is in the settings file, so it outlasts
        // this index.
        db->SetDirectories("d:/src");
    }
    {
        // Without a scanner the lookup fails, and the database keeps its words.
        auto db = Open();
        EXPECT_THAT(MessageOf([&] { db->ListCodeItemsOf("old", false); }), HasSubstr("no scanner"));
        // The missing scanner has to be noticed before the tables are cleared for the rescan, or
        // the words would be lost.
        EXPECT_EQ(db->WordCount(), 1u);
    }
    FakeScanner scanner;
    auto db = WordIndex::Open(dir_ / "db", &scanner);
    EXPECT_THAT(Enumerate(*db, "", 7), ElementsAre("fresh"));
    EXPECT_THAT(scanner.calls, ElementsAre("d:/src|" + std::string(WordIndex::kDefaultWildcards)));
    EXPECT_FALSE(db->NeedsRescan());
    // The rescan saves its own result and resets the third settings line to "0", so nothing is
    // left for the caller to save.
    EXPECT_FALSE(db->IsModified());
    EXPECT_EQ(dir_.Read("db/Settings.txt"),
              "d:/src\r\n" + std::string(WordIndex::kDefaultWildcards) + "\r\n0\r\n");
    EXPECT_THAT(Paths(*db->ListCodeItemsOf("fresh", false)), ElementsAre("scanned.c"));
    // A full rescan starts from empty tables, so words that the scan does not bring back are gone.
    EXPECT_THAT(*db->ListCodeItemsOf("old", false), IsEmpty());
    db->ScanFile("x.c");
    db->RescanChanged();
    EXPECT_THAT(scanner.calls.back(), HasSubstr("d:/src|"));
    // The due rescan, the single file and the rescan of changed files make one call each. The
    // lookups in between must not start another scan.
    EXPECT_EQ(scanner.calls.size(), 3u);
}

TEST_F(WordIndexTest, FailedSaveStaysModifiedAndCanBeRetried) {
    bool failWrites = false;
    // Puts a layer around the real file that fails writes while failWrites is true. The flag is
    // held by reference, so the test can switch the failure on and off while the index is open.
    const auto wrap = [&](std::unique_ptr<StorageFile> real) -> std::unique_ptr<StorageFile> {
        return std::make_unique<testing::FaultyStorageFile>(std::move(real),
                                                            [&] { return failWrites; });
    };
    {
        auto db = WordIndex::Open(dir_ / "db", nullptr, wrap);
        // Saves the new, empty database first, so that the failing save below has only the added
        // word to write.
        db->Save();
        db->AddItem("kept", ItemRecord{db->RegisterFile("k.c"), 1, 0, FlagCode | FlagLevel0});
        failWrites = true;
        EXPECT_THAT(MessageOf([&] { db->Save(); }), HasSubstr("Error when writing to file"));
        EXPECT_TRUE(db->IsModified());
        // The reader was closed for the save; the enumeration opens it again.
        EXPECT_THAT(Enumerate(*db, "", 7), IsEmpty());
        failWrites = false;
        db->Save();
        EXPECT_FALSE(db->IsModified());
        failWrites = true;
        // Writes would fail here, so a save that wrote anything would throw.
        db->Save();  // nothing changed: nothing is written
        failWrites = false;
    }
    auto db = Open();
    EXPECT_THAT(Paths(*db->ListCodeItemsOf("kept", false)), ElementsAre("k.c"));
    EXPECT_THAT(Enumerate(*db, "k", 7), ElementsAre("kept"));
}

TEST_F(WordIndexTest, SaveThatFailsOnDestructionIsLogged) {
    bool failWrites = false;
    {
        auto db =
            WordIndex::Open(dir_ / "db", nullptr,
                            [&](std::unique_ptr<StorageFile> real) -> std::unique_ptr<StorageFile> {
                                return std::make_unique<testing::FaultyStorageFile>(
                                    std::move(real), [&] { return failWrites; });
                            });
        // A new database counts as modified, so closing it tries to save. A destructor has no
        // caller to report to, and the error must turn up in the log.
        failWrites = true;
    }
    EXPECT_THAT(environment_.LogText(), HasSubstr("Error: Error when writing to file"));
}

// Processes that create one new database at the same moment: the database is made once,
// under its lock; every other opener either finds it made or is told it is in use.
TEST_F(WordIndexTest, ProcessesRacingToCreateADatabaseMakeItOnce) {
    constexpr int kRounds = 100;
    constexpr int kRacers = 4;
    for (int round = 0; round < kRounds; ++round) {
        TempDir dir;
        std::vector<pid_t> racers;
        for (int racer = 0; racer < kRacers; ++racer) {
            const pid_t child = ::fork();
            if (child == 0) {
                // Exit status for the parent: 0 when the open worked, 1 when the database was in
                // use, 2 for another message. The child leaves through _exit, which runs no
                // destructors, so it does not remove the folder that the parent and the other
                // racers still use.
                int status = 0;
                try {
                    WordIndex::Open(dir / "db");
                } catch (const MessageException& e) {
                    const bool inUse = e.text().find(
                                           "Possibly the file is already used by an other "
                                           "application.") != std::string::npos;
                    status = inUse ? 1 : 2;
                }
                ::_exit(status);
            }
            racers.push_back(child);
        }
        int made = 0;
        for (const pid_t racer : racers) {
            int status = 0;
            ::waitpid(racer, &status, 0);
            // A child killed by a signal has no exit status, so this is checked before the status
            // is read.
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_NE(WEXITSTATUS(status), 2) << "round " << round << ": a racer failed otherwise";
            made += WEXITSTATUS(status) == 0 ? 1 : 0;
        }
        // More than one racer may succeed: one that comes after another has closed the database
        // finds it made.
        EXPECT_GE(made, 1);
        // Set up before the open so that it catches any report of damage the open might make.
        RecordingUserInterface ui;
        auto db = WordIndex::Open(dir / "db");
        EXPECT_EQ(db->Items().ItemCount(), 1u);
        EXPECT_THAT(ui.errors, IsEmpty());
        EXPECT_EQ(dir.Read("db/Settings.txt"), kNewSettings);
    }
}

TEST_F(WordIndexTest, SecondOpenerIsRefusedWhileTheDatabaseIsOpen) {
    auto db = Open();
    // The child sends its message through this pipe, since its memory is separate from the test's.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        const std::string text = MessageOf([&] { WordIndex::Open(dir_ / "db"); });
        ::write(channel[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[512];
    // Reading ends when no write end is open any more. The parent has closed its own above, and
    // the child's closes when it exits; with the parent's still open, the loop would wait forever.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Compares the message up to and including its first blank line; the text after that is left
    // unchecked.
    EXPECT_EQ(text.substr(0, text.find("\n\n") + 2),
              "Cannot open file '" + dir_ / "db/Symbols.Idx" +
                  "'\nPossibly the file is already used by an other application.\n\n");
}

// A damaged database is reported and rebuilt from its directories wherever the damage
// shows: when it opens, at a lookup (which reads the words up to the one sought), at a
// changed-files rescan, or when its tables are checked. The lookup then answers from
// the rebuilt database.
TEST_F(WordIndexTest, DamagedDatabasesAreReportedAndRebuilt) {
    // One item in a.c without a link, and the word "w" that points to it. Several cases below cut
    // or alter this file.
    const std::string valid = ItemFile({{1, 1, 0}}, Tables({{"w", 1, 1}}));
    struct Case {
        const char* name;
        std::string itemFile;
        std::string message;
    };
    // Some cases need their numbers. 40000 blocks of 81920 bytes would take 3276800000 bytes, more
    // than a signed 32-bit offset can reach. Four bytes of tables are the file count, a name
    // length and the "a" of "a.c". Dropping the last 3 bytes cuts the flags of the only word.
    // 70000 files exceed the 65534 a table can hold, even though the zeros leave five bytes for
    // each. Item 0 is the sentinel, so no word may point to it, and words must rise strictly,
    // which rules out duplicates.
    const std::vector<Case> cases = {
        {"short header", valid.substr(0, 12), "Illegal file format"},
        {"wrong record size",
         Bytes().U32(0x10000).U32(4096).U32(20).U32(1).U32(1).Text(valid.substr(20)),
         "Illegal file format"},
        {"blocks past the offset limit", Bytes().U32(0x10000).U32(4096).U32(16).U32(40000).U32(1),
         "File size limit exceeded"},
        {"shorter than its blocks", valid.substr(0, 5000), "is damaged"},
        {"no tables", valid.substr(0, kTablesOffset), "is damaged"},
        {"tables cut in a name", valid.substr(0, kTablesOffset + 4), "is damaged"},
        {"tables cut in a word", valid.substr(0, valid.size() - 3), "is damaged"},
        {"file count past the end", ItemFile({}, Bytes().U16(0xFFFF).U32(0x7FFFFFFF)),
         "is damaged"},
        {"more files than numbers", ItemFile({}, Bytes().U16(0xFFFF).U32(70000).Zeros(70000 * 5)),
         "is damaged"},
        {"times do not match names",
         ItemFile({}, Bytes().U16(1).U8(1).Text("a").U32(2).U32(0).U32(0).U32(0)), "is damaged"},
        {"word count past the end", ItemFile({}, Bytes().U16(0).U32(0).U32(0xFFFFFFFF)),
         "is damaged"},
        {"newest item past the items", ItemFile({{1, 1, 0}}, Tables({{"w", 2, 1}})), "is damaged"},
        {"newest item 0", ItemFile({{1, 1, 0}}, Tables({{"w", 0, 1}})), "is damaged"},
        {"words out of order", ItemFile({{1, 1, 0}}, Tables({{"b", 1, 1}, {"a", 1, 1}})),
         "is damaged"},
        {"a word twice", ItemFile({{1, 1, 0}}, Tables({{"a", 1, 1}, {"a", 1, 1}})), "is damaged"},
        {"a run's first word before the run before",
         ItemFile({{1, 1, 0}}, Tables(SampleOutOfOrder())), "is damaged"},
    };
    struct Use {
        const char* name;
        std::function<void(WordIndex&)> run;
    };
    // Each use has to come upon the damage by itself if opening did not. "zz" sorts after all
    // words in these tables, so the lookup has to search to their end.
    const std::vector<Use> uses = {
        {"lookup", [](WordIndex& index) { index.ListCodeItemsOf("zz", false); }},
        {"changed-files rescan", [](WordIndex& index) { index.RescanChanged(); }},
        {"check", [](WordIndex& index) { index.CheckTables(); }},
    };
    for (const Case& c : cases) {
        for (const Use& use : uses) {
            TempDir dir;
            // The third line is "0", so any full rescan in this test comes from the damage and not
            // from the settings.
            WriteDatabase(dir, c.itemFile, "", "/src\r\n*.c\r\n0\r\n");
            RecordingUserInterface ui;
            FakeScanner scanner;
            {
                auto db = WordIndex::Open(dir / "db", &scanner);
                use.run(*db);
                EXPECT_THAT(Paths(*db->ListCodeItemsOf("fresh", false)), ElementsAre("scanned.c"))
                    << c.name << ", " << use.name;
            }
            // Exactly one report, however often the database is used afterwards: after the rebuild
            // there is no damage left to find.
            ASSERT_EQ(ui.errors.size(), 1u) << c.name << ", " << use.name;
            EXPECT_THAT(ui.errors[0], HasSubstr(c.message)) << c.name << ", " << use.name;
            EXPECT_THAT(ui.errors[0],
                        HasSubstr("The database is rebuilt by a full rescan of its directories."));
            // The number of calls is left open, because the rescan of changed files also goes
            // through the scanner. What matters is that each call has the directories and
            // wildcards of the settings.
            EXPECT_THAT(scanner.calls, Each(Eq("/src|*.c"))) << c.name << ", " << use.name;
            EXPECT_EQ(dir.Read("db/Settings.txt"), "/src\r\n*.c\r\n0\r\n");
            // Shows that the rebuilt database was saved and can be read again from disk.
            auto reopened = WordIndex::Open(dir / "db", &scanner);
            EXPECT_THAT(Enumerate(*reopened, "", 7), ElementsAre("fresh"));
        }
    }
    // A missing word list or settings file, unlike damage, makes the open fail and is not
    // repaired. In the second check both files are missing and the message names Settings.txt, so
    // the settings are looked at first.
    TempDir dir;
    WriteDatabase(dir, valid);
    ::unlink((dir / "db/Symbols.txt").c_str());
    EXPECT_EQ(MessageOf([&] { WordIndex::Open(dir / "db"); }),
              "Cannot open file '" + dir / "db/Symbols.txt" + "'");
    ::unlink((dir / "db/Settings.txt").c_str());
    EXPECT_THAT(MessageOf([&] { WordIndex::Open(dir / "db"); }), HasSubstr("Settings.txt'\n\n"));
}

// Lookups in any order find what the word table holds, reading only the run of records
// that may hold the word: a damaged record stays unread until a lookup reads its run.
TEST_F(WordIndexTest, LookupsInAnyOrderReadTheWordsOnlyAsFarAsNeeded) {
    std::vector<RawWord> words;
    for (int i = 0; i < 300; ++i) {
        words.push_back({"w" + std::to_string(1000 + i), 1, FlagCode | FlagLevel0});
    }
    // Becomes record 301, in the last run right after "w1299".
    words.push_back({"a", 1, FlagCode | FlagLevel0});  // out of order: damage
    WriteDatabase(dir_, ItemFile({{1, FlagCode | FlagLevel0, 0}}, Tables(words)), "",
                  "/src\r\n*.c\r\n0\r\n");
    RecordingUserInterface ui;
    FakeScanner scanner;
    auto db = WordIndex::Open(dir_ / "db", &scanner);
    // "w1064" and "w1128" start a run, "w1063x" falls between two runs and "v" sorts before all
    // the words. "w1299" is in the same run as the damaged record but before it, so finding it
    // must not report damage.
    const std::vector<std::pair<std::string, bool>> lookups = {
        {"w1150", true}, {"w1010", true},   {"w1149", true},   {"w1151", true},
        {"w1000", true}, {"w10105", false}, {"v", false},      {"w1299", true},
        {"w1064", true}, {"w1128", true},   {"w1063x", false}, {"w1200", true},
    };
    for (const auto& [word, present] : lookups) {
        EXPECT_EQ(db->ListCodeItemsOf(word, false)->size(), present ? 1u : 0u) << word;
    }
    EXPECT_THAT(ui.errors, IsEmpty());
    // Sorts after "w1299", so the search reads on to the misplaced "a" and finds the damage.
    db->ListCodeItemsOf("x", false);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_THAT(ui.errors[0], HasSubstr("is damaged"));
}

// A table far larger than what a lookup reads at once, with words of the long length
// form (more than 254 bytes) among the others: every word is found, at the start of a
// run, inside one and across the pieces the records are read in.
TEST_F(WordIndexTest, LookupsFindEveryWordOfALargeTable) {
    std::vector<RawWord> words;
    for (int i = 0; i < 4000; ++i) {
        char number[16];
        // Five digits with leading zeros keep the words in order whatever is appended, because two
        // words already differ in their digits.
        std::snprintf(number, sizeof number, "w%05d", i);
        // Every 97th word gets 300 to 306 extra characters, the others 0 to 22. For i = 97 that is
        // 300 + 6, a word of 312 bytes in the long form, while i = 98 gives 6 + 6 = 12 bytes.
        const std::size_t extra = i % 97 == 0 ? 300 + i % 7 : static_cast<std::size_t>(i % 23);
        words.push_back({number + std::string(extra, 'x'), 1, FlagCode | FlagLevel0});
    }
    WriteDatabase(dir_, ItemFile({{1, FlagCode | FlagLevel0, 0}}, Tables(words)), "",
                  "/src\r\n*.c\r\n0\r\n");
    RecordingUserInterface ui;
    FakeScanner scanner;
    auto db = WordIndex::Open(dir_ / "db", &scanner);
    for (const RawWord& word : words) {
        EXPECT_EQ(db->ListCodeItemsOf(word.word, false)->size(), 1u) << word.word.size();
        // The added "!" makes a word that sorts directly after the present one, so the search has
        // to tell a word from a longer one that begins with it.
        EXPECT_EQ(db->ListCodeItemsOf(word.word + "!", false)->size(), 0u) << word.word.size();
    }
    EXPECT_EQ(db->ListCodeItemsOf("w", false)->size(), 0u);
    EXPECT_EQ(db->ListCodeItemsOf("z", false)->size(), 0u);
    EXPECT_THAT(ui.errors, IsEmpty());
}

// A chain that links to itself or forward is damage: the listing is never cut short
// and given as complete, but answered from the rebuilt database.
TEST_F(WordIndexTest, DamagedItemChainsAreRebuilt) {
    // Items: 1 a.c; 2 links to itself; 3 -> 1; 4 in file 9 (none) -> 3; 5 links forward to 6.
    const std::string itemFile =
        ItemFile({{1, 1 | 0x80, 0},
                  {2, 1 | 0x80, 2},
                  {2, 1 | 0x80, 1},
                  {9, 1 | 0x80, 3},
                  {1, 1 | 0x80, 6},
                  {2, 1 | 0x80, 0}},
                 Tables({{"cycle", 2, 1}, {"forward", 5, 1}, {"lost", 4, 1}}));
    struct Case {
        const char* word;
        const char* damage;
    };
    // A link must lead to a lower item number, which also guarantees that following a chain comes
    // to an end. Item 2 linking to 2 and item 5 linking to 6 both break this.
    for (const Case& c : {Case{"cycle", "item 2 of 'cycle' links to item 2"},
                          Case{"forward", "item 5 of 'forward' links to item 6"}}) {
        TempDir dir;
        WriteDatabase(dir, itemFile, "cycle\t1\r\nforward\t1\r\nlost\t1\r\n");
        RecordingUserInterface ui;
        FakeScanner scanner;
        auto db = WordIndex::Open(dir / "db", &scanner);
        // The chain runs 4, 3, 1. Item 4 is skipped for want of a file, and items 3 and 1 give b.c
        // and a.c. The damage in the other two chains must not disturb this lookup.
        EXPECT_THAT(Paths(*db->ListCodeItemsOf("lost", false)), ElementsAre("b.c", "a.c"));
        // This lookup meets the damage. The rebuilt database holds only "fresh", so the word is no
        // longer found.
        EXPECT_THAT(*db->ListCodeItemsOf(c.word, false), IsEmpty()) << c.word;
        ASSERT_EQ(ui.errors.size(), 1u) << c.word;
        EXPECT_THAT(ui.errors[0], HasSubstr(c.damage));
        EXPECT_THAT(Paths(*db->ListCodeItemsOf("fresh", false)), ElementsAre("scanned.c"));
    }
}

// A scan into a reopened database keeps its words archived and merges the words it
// touched into the tables at the save (copying the others in runs when the word list
// stays as it was). The files must be exactly those of the same
// work done in one session with every word in memory, also when the save fails at
// any of its writes and is retried, and when the scan adds so many items that blocks
// are written over the archived words before the save.
TEST_F(WordIndexTest, ScanIntoAReopenedDatabaseSavesWhatOneSessionWould) {
    const auto word = [](int i) { return FormatText("w%03d", i); };
    // The common starting point: 1502 files and the words w000 to w299, the even ones in a.c and
    // the odd ones in b.c.
    const auto first = [&](WordIndex& db) {
        // A file table larger than one write of the tables.
        for (int i = 0; i < 1500; ++i) {
            db.RegisterFile(FormatText("a/long/folder/of/sources/file%04d.cpp", i));
        }
        const std::uint16_t a = db.RegisterFile("a.c");
        const std::uint16_t b = db.RegisterFile("b.c");
        for (int i = 0; i < 300; ++i) {
            db.AddItem(word(i), ItemRecord{i % 2 == 0 ? a : b, i, 0, FlagCode | FlagLevel0});
        }
    };
    struct Case {
        const char* name;
        std::function<void(WordIndex&)> second;
    };
    const std::vector<Case> cases = {
        {"a few words around and between the archived ones",
         [&](WordIndex& db) {
             // Retiring and registering the path again gives a.c a new number, and its old items
             // are no longer listed.
             db.RetireFile(db.FileNumber("a.c"));
             const std::uint16_t a = db.RegisterFile("a.c");
             // New words before, between and after the archived ones, the first and last archived
             // words, and w150 twice, so that one touched word gets two new items.
             for (const std::string& w :
                  {word(150), std::string("W150"), std::string("_first"), std::string("w150x"),
                   std::string("zz"), word(0), word(299), word(150)}) {
                 db.AddItem(w, ItemRecord{a, 1, 0, FlagComments | FlagNested});
             }
         }},
        {"a file scanned again with the words it had",
         [&](WordIndex& db) {
             db.RetireFile(db.FileNumber("b.c"));
             const std::uint16_t b = db.RegisterFile("b.c");
             // Adds only to words that already have these flags, and in falling order, so the word
             // list does not change while the items do.
             for (int i = 299; i > 0; i -= 2) {
                 db.AddItem(word(i), ItemRecord{b, i, 0, FlagCode | FlagLevel0});
             }
         }},
        {"more items than the block cache holds",
         [&](WordIndex& db) {
             const std::uint16_t c = db.RegisterFile("c.c");
             // At 4096 items a block these fill more than 24 blocks. Every third item goes to an
             // archived word, the others to new words starting with "n".
             for (int i = 0; i < 100000; ++i) {
                 db.AddItem(i % 3 == 0 ? word(i % 300) : FormatText("n%d", i % 7000),
                            ItemRecord{c, i, 0, FlagStrings | FlagNested});
             }
         }},
    };
    for (const Case& c : cases) {
        // The reference. The save in the middle matches the one that closing makes in the reopened
        // run, but here the words stay in memory.
        TempDir oneSession;
        {
            auto db = WordIndex::Open(oneSession / "db");
            first(*db);
            db->Save();
            c.second(*db);
        }
        int allowedWrites = 0;
        // Each round starts afresh and lets one more write of the save succeed, until the save
        // gets through without an error.
        for (bool failed = true; failed; ++allowedWrites) {
            TempDir reopened;
            {
                // Closing this index saves it, so the open below finds its words archived in the
                // file.
                auto db = WordIndex::Open(reopened / "db");
                first(*db);
            }
            int writes = 0;
            int writeLimit = INT_MAX;
            auto db = WordIndex::Open(
                reopened / "db", nullptr,
                [&](std::unique_ptr<StorageFile> real) -> std::unique_ptr<StorageFile> {
                    // Counts each write and fails from number writeLimit on. At INT_MAX none
                    // fails.
                    return std::make_unique<testing::FaultyStorageFile>(
                        std::move(real), [&] { return writes++ >= writeLimit; });
                });
            c.second(*db);
            // The scan may have written blocks already, so the limit starts from the count so far.
            // After 5 writes and with 2 allowed it is 7: two more writes pass and the next one
            // fails.
            writeLimit = writes + allowedWrites;
            const std::string message = MessageOf([&] { db->Save(); });
            failed = !message.empty();
            EXPECT_THAT(message, ::testing::AnyOf(IsEmpty(), HasSubstr("No space left")));
            writeLimit = INT_MAX;
            // Completes the save that failed. In the last round nothing has changed since, and it
            // writes nothing.
            db->Save();
            EXPECT_THAT(Paths(*db->ListItemsOf("w150", true, true, true, false)),
                        ::testing::Contains("a.c"));
            // Closes the index first, so that the files compared are the ones it finally leaves
            // behind.
            db.reset();
            SCOPED_TRACE(FormatText("%s, failing after %d writes", c.name, allowedWrites));
            ASSERT_EQ(reopened.Read("db/Symbols.Idx"), oneSession.Read("db/Symbols.Idx"));
            ASSERT_EQ(reopened.Read("db/Symbols.txt"), oneSession.Read("db/Symbols.txt"));
        }
        // The counter also rises after the round that succeeds. A value of 4 means failures with
        // 0, 1 and 2 writes allowed and success with 3.
        EXPECT_GT(allowedWrites, 3) << c.name << ": the save failed at each of its writes";
    }
}

TEST_F(WordIndexTest, FileTableHoldsAtMost65534Files) {
    auto db = Open();
    for (int i = 1; i <= 65534; ++i) {
        // Numbers are given in order from 1, because 0 means "no such file".
        ASSERT_EQ(db->RegisterFile(std::to_string(i)), i);
    }
    EXPECT_THAT(MessageOf([&] { db->RegisterFile("one more"); }), HasSubstr("at most 65534 files"));
    // The refused registration must not leave a partial entry.
    EXPECT_EQ(db->FileCount(), 65534u);
    db->RetireFile(7);
    EXPECT_EQ(db->FileNumber("7"), 0);
    EXPECT_EQ(db->FileNumber("8"), 8);
}

TEST_F(WordIndexTest, ClearEmptiesTheTablesAndTheStore) {
    auto db = Open();
    db->AddItem("gone", ItemRecord{db->RegisterFile("g.c"), 1, 0, FlagCode | FlagLevel0});
    db->Save();
    db->Clear();
    EXPECT_EQ(db->WordCount(), 0u);
    EXPECT_EQ(db->FileCount(), 0u);
    // The sentinel remains after clearing, as in a new database.
    EXPECT_EQ(db->Items().ItemCount(), 1u);
    db->Save();
    EXPECT_EQ(dir_.Read("db/Symbols.txt"), "");
    EXPECT_THAT(Enumerate(*db, "", 7), IsEmpty());
}

}  // namespace
}  // namespace trovine
