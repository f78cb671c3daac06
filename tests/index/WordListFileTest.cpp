/*
 * Tests a word list kept as text lines of word, tab and flags. One test writes a file through the
 * writer and compares its bytes; the search tests write raw text, open a reader on it and turn the
 * byte position that a search returns back into a word through WordAt. Line splitting is tested
 * apart, without a file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "index/WordListFile.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::TempDir;

// At the end of the list ReadLine gives empty text, which splits into an empty word, so an
// expected "" means that no word was found.
std::string WordAt(WordListReader& reader, std::uint64_t position) {
    return std::string(SplitWordLine(reader.ReadLine(position).text).first);
}

// Every word of the file from position on.
std::vector<std::string> WordsFrom(WordListReader& reader, std::uint64_t position) {
    std::vector<std::string> words;
    // Empty text ends the loop, so ReadLine has to step over line ends itself: for "\n\nabc\t1"
    // position 0 must already give the line of abc.
    for (auto line = reader.ReadLine(position); !line.text.empty();
         line = reader.ReadLine(line.next)) {
        words.emplace_back(SplitWordLine(line.text).first);
    }
    return words;
}

TEST(WordList, WritesOneLinePerWordInWordOrder) {
    TempDir dir;
    dir.Write("Symbols.txt", "an older and longer list\r\n");
    WordListWriter writer(dir / "Symbols.txt");
    // Flags are written as a signed 32-bit number: 0xFFFFFFFF becomes -1, while 0x81 becomes 129.
    writer.Add("_x", 0xFFFFFFFF);
    writer.Add("Foo", 0x81);
    writer.Add("foo", 1);
    // A line feed or tab inside a word would break the line format, so the word is cut there.
    writer.Add("line\nfeed", 2);
    writer.Add("tab\there", 4);
    writer.Finish();
    EXPECT_EQ(dir.Read("Symbols.txt"), "_x\t-1\r\nFoo\t129\r\nfoo\t1\r\nline\t2\r\ntab\t4\r\n");
}

TEST(WordList, SplitsLinesIntoWordAndFlags) {
    struct Case {
        const char* line;
        const char* word;
        CategoryFlags flags;
    };
    // The first tab splits the line, and the number is read as far as its digits go: " 12x" gives
    // 12, while "b\t3" or no number gives 0.
    const Case cases[] = {
        {"abc\t129", "abc", 129}, {"abc\t-1", "abc", 0xFFFFFFFF},
        {"abc", "abc", 0},        {"abc\t 12x", "abc", 12},
        {"abc\t", "abc", 0},      {"a\tb\t3", "a", 0},
    };
    for (const Case& c : cases) {
        const auto [word, flags] = SplitWordLine(c.line);
        EXPECT_EQ(word, c.word) << c.line;
        EXPECT_EQ(flags, c.flags) << c.line;
    }
}

TEST(WordList, PrefixSearchFindsTheFirstWordNotBelowThePrefix) {
    TempDir dir;
    dir.Write("Symbols.txt",
              "_x\t1\r\nab\t1\r\nabc\t1\r\nAbd\t1\r\nabd\t1\r\nFoo\t1\r\nfoo\t1\r\nZx\t1\r\n");
    WordListReader reader(dir / "Symbols.txt");
    reader.Open();
    struct Case {
        const char* prefix;
        const char* word;  // "" = the end of the list
    };
    // The search ignores case but stops at the first case variant: abd finds Abd, which sorts
    // ahead of abd. No word starts with g, so the result is Zx, the next one above it.
    const Case cases[] = {
        {"_", "_x"},    {"a", "ab"}, {"AB", "ab"}, {"abc", "abc"}, {"abd", "Abd"}, {"fo", "Foo"},
        {"FOO", "Foo"}, {"g", "Zx"}, {"zx", "Zx"}, {"zzz", ""},    {"\x01", "_x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordAt(reader, reader.FindPrefix(c.prefix)), c.word) << c.prefix;
    }
    EXPECT_EQ(reader.FindPrefix("zzz"), reader.Length());
}

TEST(WordList, PrefixSearchReadsAFewKilobytesPerProbe) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        // Seven digits in every number keep text order equal to number order, which the search
        // relies on.
        text += "w" + std::to_string(1000000 + i) + "\t1\r\n";
    }
    dir.Write("Symbols.txt", text);
    WordListReader reader(dir / "Symbols.txt");
    reader.Open();
    const std::uint64_t position = reader.FindPrefix("w1054321");
    // Each line takes 12 bytes, 1,200,000 in all. Its log2 is about 20.2, which gives 22 probes
    // and a limit of 67,584 bytes.
    const double probes = std::ceil(std::log2(static_cast<double>(text.size()))) + 1;
    // Checked before WordAt reads a line, so that read cannot count toward the limit.
    EXPECT_LE(static_cast<double>(reader.BytesRead()), probes * 3072);
    EXPECT_EQ(WordAt(reader, position), "w1054321");
}

// Damaged or odd word lists: every search ends, and reading the lines gives what is there.
TEST(WordList, ToleratesDamagedFiles) {
    struct Case {
        const char* name;
        std::string text;
        const char* prefix;
        const char* expectedWord;  // nullptr: only that the search ends
        std::size_t lines;
    };
    const std::string longWord(2500, 'q');
    // An overlong line comes back in pieces that count as lines: 2502 bytes give three, 5000 give
    // five. The explicit length 16 keeps the text behind the first NUL.
    const Case cases[] = {
        {"empty", "", "abc", "", 0},
        {"only line ends", "\r\n\n\r\r\n", "a", "", 0},
        {"no final line end", "abc\t1\r\nabd\t1", "abd", "abd", 2},
        {"bare line feeds and leading ends", "\n\nabc\t1\nabd\t1\n", "abd", "abd", 2},
        {"unsorted", "zz\t1\r\naa\t1\r\nmm\t1\r\nbb\t1\r\n", "m", nullptr, 4},
        {"NUL bytes", std::string("ab\0c\t1\r\nab\0d\t1\r\n", 16), "ab", nullptr, 2},
        {"long line", "aa\t1\r\n" + longWord + "\t1\r\nzz\t1\r\n", "zz", "zz", 5},
        {"no line end at all", std::string(5000, 'x'), "y", "", 5},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("Symbols.txt", c.text);
        WordListReader reader(dir / "Symbols.txt");
        reader.Open();
        const std::uint64_t position = reader.FindPrefix(c.prefix);
        EXPECT_LE(position, reader.Length()) << c.name;
        if (c.expectedWord != nullptr) {
            EXPECT_EQ(WordAt(reader, position), c.expectedWord) << c.name;
        }
        EXPECT_EQ(WordsFrom(reader, 0).size(), c.lines) << c.name;
        EXPECT_EQ(WordAt(reader, reader.FindFirstMatch("*nothing*")), "") << c.name;
    }
}

}  // namespace
}  // namespace trovine
