/*
 * Checks the searches behind the word list, the file list and the item list. IndexWords and
 * FileList are asked about a small database that DatabaseOf writes into a temporary directory.
 * CollectFileItems, SortItems and CollectItemsOfFiles work on real files or hand-made items, and
 * Describe turns their results into lines to compare. Where a test must control flags, contexts or
 * failures, the files are scanned with FakeHandler, whose text spells them out; where real source
 * text matters, createScanner supplies the handler.
 */
#include "search/Search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/ErrorReport.h"
#include "Utils/Message.h"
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

// One occurrence of a word in a file. As the masked cases below show, 0x81 passes FlagCode
// together with FlagLevel0, 0x84 passes FlagComments, and 0x1001 and 0x1002 are code and string
// items that FlagLevel0 shuts out.
struct Entry {
    const char* word;
    const char* file;
    CategoryFlags flags;
};

// A saved database holding exactly the given items, files registered in order of
// first appearance.
std::unique_ptr<WordIndex> DatabaseOf(const TempDir& dir, const std::vector<Entry>& entries) {
    auto index = WordIndex::Open(dir / "db/");
    for (const Entry& entry : entries) {
        // Number 0 means that the file isn't registered yet. Asking first keeps a file that
        // several entries name from being registered twice.
        std::uint16_t number = index->FileNumber(entry.file);
        if (number == 0) {
            number = index->RegisterFile(entry.file);
        }
        // Only the file and the flags vary between items; the other two values are the same for
        // all, as these tests don't depend on them.
        index->AddItem(entry.word, ItemRecord{number, 1, 0, entry.flags});
    }
    index->Save();
    return index;
}

TEST(IndexWords, GivesWhatTheIndexListShows) {
    IsolatedEnvironment env;
    const auto index = DatabaseOf(env.dir(), {{"Foo", "/a.c", 0x81},
                                              {"foo", "/a.c", 0x1001},
                                              {"_x", "/a.c", 0x84},
                                              {"ax", "/a.c", 0x81},
                                              {"abc", "/a.c", 0x1002},
                                              {"make_pair", "/a.c", 0x81},
                                              {"make_shared", "/a.c", 0x81},
                                              {"zeta", "/a.c", 0x84}});
    // All three categories without FlagLevel0, so items pass at any level.
    const CategoryFlags all = 7;
    const struct {
        // Plain text is a starting point and no filter: "fo" gives Foo and foo but also everything
        // after them, up to zeta. Characters that can't begin a word are skipped, so "  (fo" acts
        // like "fo", and "!?" starts at the top. A text with * is a pattern instead and gives only
        // the words that match, in either case: "*A*" leaves out Foo and foo. "zzz" lies past the
        // last word and gives nothing.
        const char* typed;
        // With FlagLevel0 in the mask a word needs that flag as well as one of the categories.
        // Under FlagCode | FlagLevel0, foo (0x1001) drops out while Foo (0x81) stays; under
        // FlagStrings | FlagLevel0 even abc (0x1002) fails, so the list is empty.
        CategoryFlags mask;
        // 0 sets no limit; otherwise the list ends after that many words.
        std::size_t limit;
        // Sorted without regard to case, with the underscore before the letters and Foo before
        // foo.
        Strings words;
    } cases[] = {
        {"", all, 0, {"_x", "abc", "ax", "Foo", "foo", "make_pair", "make_shared", "zeta"}},
        {"fo", all, 0, {"Foo", "foo", "make_pair", "make_shared", "zeta"}},
        {"FO", all, 2, {"Foo", "foo"}},
        {"  (fo", all, 2, {"Foo", "foo"}},
        {"!?", all, 1, {"_x"}},
        {"make_*", all, 0, {"make_pair", "make_shared"}},
        {"*A*", all, 0, {"abc", "ax", "make_pair", "make_shared", "zeta"}},
        {"", FlagCode | FlagLevel0, 0, {"ax", "Foo", "make_pair", "make_shared"}},
        {"", FlagComments, 0, {"_x", "zeta"}},
        {"", FlagStrings | FlagLevel0, 0, {}},
        {"zzz", all, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.typed << "' mask " << c.mask);
        EXPECT_EQ(IndexWords(*index, c.typed, c.mask, c.limit), c.words);
    }
}

TEST(FileList, ListsTheFilesOfTheFileView) {
    IsolatedEnvironment env;
    // The word is matched with its case, so /src/e.cpp, which holds only Value, is missing from
    // all the lists. The files come back in the reverse of the order in which they were
    // registered.
    const auto index = DatabaseOf(env.dir(), {{"value", "/src/a.cpp", 0x81},
                                              {"value", "/src/b.txt", 0x81},
                                              {"value", "/src/c.h", 0x1002},
                                              {"value", "/src/d.H", 0x84},
                                              {"Value", "/src/e.cpp", 0x81}});
    const struct {
        CategoryFlags mask;
        // Several patterns are separated by semicolons, and case is ignored: *.h also takes
        // /src/d.H.
        const char* wildcards;
        Strings files;
    } cases[] = {
        {7, "*.*", {"/src/d.H", "/src/c.h", "/src/b.txt", "/src/a.cpp"}},
        {7, "*.cpp;*.h", {"/src/d.H", "/src/c.h", "/src/a.cpp"}},
        {FlagCode, "*.*", {"/src/b.txt", "/src/a.cpp"}},
        {FlagStrings | FlagLevel0, "*.*", {"/src/c.h"}},  // level 0 narrows only items
        {7, "*.java", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wildcards << " mask " << c.mask);
        EXPECT_EQ(FileList(*index, "value", c.mask, c.wildcards), c.files);
    }
}

TEST(FileList, SkipsRetiredFiles) {
    IsolatedEnvironment env;
    const auto index =
        DatabaseOf(env.dir(), {{"value", "/a.cpp", 0x81}, {"value", "/b.cpp", 0x81}});
    // Files are numbered from 1 in the order of registration, so this is /a.cpp.
    index->RetireFile(1);
    EXPECT_EQ(FileList(*index, "value", 7, "*.*"), (Strings{"/b.cpp"}));
}

// Items as "line|context@contextLine|text|flags", for whole-list comparisons.
Strings Describe(const std::vector<Occurrence>& items) {
    Strings lines;
    for (const Occurrence& occurrence : items) {
        Anything item = occurrence.item;
        std::string line = item.at("line").asString() + "|";
        // An item outside any context has neither slot. The field then stays empty but its bar
        // remains, as in "1||value@81 other|129".
        if (item.isDefined("context")) {
            line += item.at("context").asString() + "@" + item.at("contextLine").asString();
        }
        // The flags are printed in decimal: 0x81 is 129, 0x1001 is 4097, 0x1002 is 4098 and 0x1004
        // is 4100.
        line += "|" + item.at("text").asString() + "|" + std::to_string(occurrence.flags);
        lines.push_back(line);
    }
    return lines;
}

TEST(CollectFileItems, FindsEveryExactOccurrenceThatPassesTheMask) {
    TempDir dir;
    const std::string path = dir.Write("a.cpp",
                                       "value@81 other\n"
                                       "#ctx class Foo\n"
                                       "  value@1001 Value@1001 value@1004\r\n"
                                       "#ctx int main()\n"
                                       "\t value@1002\n");
    const struct {
        CategoryFlags mask;
        Strings items;
    } cases[] = {
        {7,
         {"1||value@81 other|129", "3|class Foo@2|value@1001 Value@1001 value@1004|4097",
          "3|class Foo@2|value@1001 Value@1001 value@1004|4100", "5|int main()@4|value@1002|4098"}},
        {FlagCode | FlagLevel0, {"1||value@81 other|129"}},
        {FlagComments, {"3|class Foo@2|value@1001 Value@1001 value@1004|4100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Describe(CollectFileItems(path, "value", c.mask, FakeHandler::Create)), c.items);
    }
}

TEST(CollectFileItems, ItemsCarryTheSlotsInOrder) {
    TempDir dir;
    const std::string path = dir.Write("a.cpp", "x\n#ctx Sub Foo\n  word\n");
    const std::vector<Occurrence> items = CollectFileItems(path, "word", 7, FakeHandler::Create);
    ASSERT_EQ(items.size(), 1u);
    std::vector<std::string> names;
    // The order of the slots is checked as well as their names, so adding or moving one in
    // CollectFileItems has to be matched here.
    slotNames(names, items[0].item);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(names, (Strings{"pattern", "file", "context", "contextLine", "text", "line"}));
    Anything item = items[0].item;
    EXPECT_EQ(item.at("pattern").asString(), "word");
    EXPECT_EQ(item.at("file").asString(), path);
    EXPECT_EQ(item.at("context").asString(), "Sub Foo");
    // Describe reads the slot with asString, which would hide a number stored as text, so the type
    // is checked here.
    EXPECT_EQ(item.at("contextLine").type(), AnyLong);
    EXPECT_EQ(item.at("line").asLong(), 3);
}

TEST(CollectFileItems, CutsLongLinesTo200Characters) {
    TempDir dir;
    // Long enough to force a cut: 4 blanks, "word " and 188 of the 250 letters make 197
    // characters, and the ellipsis brings them to 200. Once the leading blanks go, 196 remain.
    const std::string tail(250, 'y');
    const std::string path = dir.Write("a.cpp", "    word " + tail + "\nnext");
    const std::vector<Occurrence> items = CollectFileItems(path, "word", 7, FakeHandler::Create);
    ASSERT_EQ(items.size(), 1u);
    Anything item = items[0].item;
    // The ellipsis is applied to the whole line, blanks included, before they go.
    EXPECT_EQ(item.at("text").asString(), "word " + std::string(188, 'y') + "...");
}

// Files saved as UTF-16 give the items of their text, and a UTF-8 byte-order mark is no
// part of the first line.
TEST(CollectFileItems, ReadsFilesAsTheirSourceText) {
    TempDir dir;
    const std::string source = "int value;\r\n// c\r\nclass CFoo {\r\n    int value;\r\n};\r\n";
    const Strings items = {"1||int value;|129", "4|class CFoo @3|int value;|4097"};
    const struct {
        const char* name;
        std::string bytes;
        Strings items;
    } cases[] = {
        {"a.cpp", testing::AsciiAsUtf16(source), items},
        {"b.cpp", testing::AsciiAsUtf16(source, true), items},
        {"c.cpp", "\xEF\xBB\xBF" + source, items},
        {"d.txt", "\xEF\xBB\xBFvalue first\n", {"1||value first|129"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name is used for writing and scanning, so createScanner can choose the handler
        // for .cpp or .txt.
        std::vector<Occurrence> found =
            CollectFileItems(dir.Write(c.name, c.bytes), "value", 7, createScanner);
        SortItems(found);
        EXPECT_EQ(Describe(found), c.items);
    }
}

// A context is shown, and sorted, as its display text: comments and runs of white space
// are one blank.
TEST(CollectFileItems, ContextsAreTheirDisplayText) {
    TempDir dir;
    // The first definition spreads its head over three lines with a comment inside, and is shown
    // as static int CFoo::Bar(int a, int b). The a in its parameter list comes before the head is
    // complete, so its context is only static int CFoo::Bar. The tab in g's head checks the
    // sorting: a raw tab sorts before a blank and would put g ahead of f. The item's own text
    // keeps its tab and its comment.
    const std::string path = dir.Write("a.cpp",
                                       "static int\n"
                                       "CFoo::Bar(int a,  /* first */\n"
                                       "          int b)\n"
                                       "{\n"
                                       "    return a;\n"
                                       "}\n"
                                       "void\tg() { a; }\n"
                                       "void f() { a; }\n");
    std::vector<Occurrence> found = CollectFileItems(path, "a", 7, createScanner);
    SortItems(found);
    EXPECT_EQ(Describe(found),
              (Strings{"2|static int CFoo::Bar@1|CFoo::Bar(int a,  /* first */|4097",
                       "5|static int CFoo::Bar(int a, int b)@1|return a;|4097",
                       "8|void f()@8|void f() { a; }|4097", "7|void g()@7|void\tg() { a; }|4097"}));
}

// A Visual Basic file is listed with its own handler, whose contexts are Visual Basic
// text: a quote or an apostrophe (a comment) after a "Sub" or "Function" that a comment
// or string holds is no C literal left open.
TEST(CollectFileItems, VisualBasicContextsAreShownAsTheyStand) {
    TempDir dir;
    // In the first two cases the keyword stands in a comment and in a string, yet it opens a
    // context, which runs on over the line break to the next word: function ' next, and Sub" End.
    // The quote and the apostrophe must come through unchanged. In the third, the tab between Sub
    // and Foo is shown as one blank, and Private is no part of the context.
    const struct {
        const char* text;
        Strings items;
    } cases[] = {
        {"' a comment that ends with function\r\n' next comment\r\nEnd Sub\r\n",
         {"3|function ' next@1|End Sub|129"}},
        {"MsgBox \"Sub\"\r\nEnd If\r\n", {"2|Sub\" End@1|End If|129"}},
        {"Private  Sub\tFoo(x)\r\n  y = 1\r\nEnd Sub\r\n", {"3|Sub Foo@1|End Sub|129"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir.Write("bad.bas", c.text);
        EXPECT_EQ(Describe(CollectFileItems(path, "End", 7, createScanner)), c.items);
    }
}

TEST(CollectFileItems, UnreadableFileHasNoItemsAndLeavesNoReport) {
    TempDir dir;
    EXPECT_TRUE(CollectFileItems(dir / "missing.cpp", "word", 7, FakeHandler::Create).empty());
    // A missing file must also leave no error pending, or it would turn up in whatever reports
    // errors next.
    EXPECT_EQ(TakePendingErrors(), "");
}

TEST(CollectFileItems, HandlerFailureNamesTheFile) {
    TempDir dir;
    // FakeHandler fails at BOOM. The word before it would be an item already, but the failure
    // still has to reach the caller.
    const std::string path = dir.Write("a.cpp", "word BOOM");
    try {
        CollectFileItems(path, "word", 7, FakeHandler::Create);
        // Reached only when nothing was thrown; without it the test would pass in silence.
        FAIL() << "no failure raised";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.text(), path + ": error: bad token");
    }
}

TEST(SortItems, OrdersByContextThenFileThenLine) {
    const auto make = [](const char* context, const char* file, int line) {
        Anything item;
        item["pattern"] = "w";
        item["file"] = file;
        // A null context leaves both slots out, as for an item outside any context, which is not
        // the same input as an empty context text.
        if (context != nullptr) {
            item["context"] = context;
            item["contextLine"] = 1;
        }
        item["text"] = "t";
        item["line"] = line;
        return Occurrence{item, 0};
    };
    // Chosen so that each rule decides somewhere. A missing context ranks equal to an empty one,
    // so those two are ordered by file. Capitals come before small letters in contexts and in
    // files: B before a, /B before /b. Lines compare as numbers, so 9 precedes 10, which text
    // order would reverse.
    std::vector<Occurrence> items = {
        make("b", "/a", 1),  make(nullptr, "/b", 9), make("a", "/b", 10), make("a", "/b", 9),
        make("a", "/B", 20), make("", "/a", 3),      make("B", "/a", 1)};
    SortItems(items);
    Strings order;
    for (const Occurrence& occurrence : items) {
        Anything item = occurrence.item;
        // Reads the context with [] because one item has no such slot; it counts as empty text, as
        // the expected " /b:9" shows.
        order.push_back(item["context"].asString() + " " + item.at("file").asString() + ":" +
                        item.at("line").asString());
    }
    EXPECT_EQ(order,
              (Strings{" /a:3", " /b:9", "B /a:1", "a /B:20", "a /b:9", "a /b:10", "b /a:1"}));
}

}  // namespace
}  // namespace trovine

namespace trovine {
namespace {

TEST(CollectItemsOfFiles, DeliversEachFileInOrderOnAnyNumberOfThreads) {
    TempDir dir;
    std::vector<std::string> files;
    Strings expected;
    // Files 5, 18 and 31 of the 40 fail. Each of them must give its message at its own place in
    // the order, and the files after it must still be delivered.
    for (int n = 0; n < 40; ++n) {
        const std::string line = std::to_string(n);
        files.push_back(
            dir.Write("f" + line + ".cpp",
                      n % 13 == 5 ? "word BOOM" : "x\n\nword@81 " + line + "\n#ctx A\nword"));
        expected.push_back(n % 13 == 5 ? "failed: " + files.back() + ": error: bad token"
                                       : files.back() + ": 3||word@81 " + line + " 5|A@4|word");
    }
    // The result may not depend on the number of threads, 0 included.
    for (const unsigned threads : {0u, 1u, 3u}) {
        SCOPED_TRACE(threads);
        Strings delivered;
        CollectItemsOfFiles(
            files, "word", 7, FakeHandler::Create, threads,
            [&](const std::string& file, std::vector<Occurrence>& items) {
                std::string line = file + ":";
                for (const std::string& item : Describe(items)) {
                    // Cuts off the last field, the flags, which this test doesn't look at.
                    line += " " + item.substr(0, item.rfind('|'));
                }
                // Both callbacks append to the same list without a lock, so the test relies on
                // CollectItemsOfFiles never running two of them at once.
                delivered.push_back(line);
            },
            [&](const std::string& message) { delivered.push_back("failed: " + message); });
        EXPECT_EQ(delivered, expected);
    }
}

// Each file's items come sorted as SortItems sorts them: by context text (none first,
// equal texts of two definitions together), then line.
TEST(CollectItemsOfFiles, SortsEachFilesItemsAsSortItems) {
    TempDir dir;
    const std::vector<std::string> files = {
        dir.Write("a.cpp",
                  "int a;\n"
                  "void z() { a; a; }\n"
                  "void b() { a; }\n"
                  "int a2 = a;\n"
                  "void z() { a; }\n"
                  "void\tb()\n{ a; }\n"),
        dir.Write("b.cpp", "void y() { a; }\nvoid x() { a; }\n"),
    };
    Strings expected;
    for (const std::string& file : files) {
        std::vector<Occurrence> items = CollectFileItems(file, "a", 7, createScanner);
        // Sorts one file at a time, so all the items of a.cpp stay ahead of those of b.cpp
        // whatever their contexts are.
        SortItems(items);
        for (const std::string& item : Describe(items)) {
            expected.push_back(item);
        }
    }
    Strings delivered;
    CollectItemsOfFiles(
        files, "a", 7, createScanner, 2,
        [&](const std::string&, std::vector<Occurrence>& items) {
            for (const std::string& item : Describe(items)) {
                delivered.push_back(item);
            }
        },
        [&](const std::string& message) { delivered.push_back("failed: " + message); });
    EXPECT_EQ(delivered, expected);
    // The expected list comes from the library's own functions, so this holds the result against a
    // fixed value as well.
    EXPECT_EQ(delivered.front().substr(0, 2), "1|");  // the one without a context
}

}  // namespace
}  // namespace trovine
