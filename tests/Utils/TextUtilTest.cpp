/*
 * Checks the small text helpers on their edge cases: replacing, copying ranges, searching,
 * shortening, finding identifiers, splitting into fields, and keeping string lists in the profile.
 * Most are plain functions of their arguments, and the tests pin down what empty, reversed,
 * negative or too large input gives. The string list tests instead write and read an ini file, so
 * they need an isolated environment alive around the calls, and they compare both the file's text
 * and the list read back.
 */
#include "Utils/TextUtil.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;

// In "aaa" the first two letters become "b" and the scan goes on behind them, where a single "a"
// is no match, hence "ba". Since inserted text is not searched again, a replacement that contains
// the pattern, such as "^0^0" for "^0", still comes to an end. An empty pattern changes nothing.
TEST(ReplaceAll, ScansLeftToRightWithoutRescanning) {
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("abc", "x", "y"), "abc");
    EXPECT_EQ(ReplaceAll("a^0b^0", "^0", "^0^0"), "a^0^0b^0^0");
    EXPECT_EQ(ReplaceAll("abc", "", "y"), "abc");
}

TEST(Ranges, CopyBytesBetweenPointers) {
    const std::string text = "hello world";
    const char* p = text.data();
    EXPECT_EQ(AssignRange(p, p + 5), "hello");
    EXPECT_EQ(AssignRange(p + 5, p + 5), "");
    // A reversed range counts as empty; its negative length must not reach a string as a huge
    // unsigned count.
    EXPECT_EQ(AssignRange(p + 5, p), "");
    EXPECT_EQ(AppendRange("say ", p + 6, p + 11), "say world");

    struct Case {
        int offset;
        int count;
        const char* expected;
    };
    // A count of zero or less leaves the target untouched, while an offset behind the end empties
    // it. A negative offset is moved to 0 without shortening the count, so -2 with 2 gives "he". A
    // count that is too large stops at the end of the text.
    const Case cases[] = {{6, 5, "world"},  {0, 0, "unchanged"}, {0, -1, "unchanged"},
                          {6, 99, "world"}, {99, 3, ""},         {-2, 2, "he"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset << "," << c.count);
        std::string target = "unchanged";
        AssignSubstring(target, text, c.offset, c.count);
        EXPECT_EQ(target, c.expected);
    }
}

TEST(Find, FirstLastAndCaseless) {
    EXPECT_EQ(FindFirstOf("a/b\\c", "\\/"), 1u);
    EXPECT_EQ(FindLastOf("a/b\\c", "\\/"), 3u);
    EXPECT_EQ(FindFirstOf("abc", "xyz"), std::nullopt);
    EXPECT_EQ(FindLastOf("", "x"), std::nullopt);
    // The caseless search reports a miss as -1, unlike the two above, which return an empty
    // optional.
    EXPECT_EQ(FindNoCase("Hello World", "WORLD"), 6);
    EXPECT_EQ(FindNoCase("Hello", "xyz"), -1);
    EXPECT_EQ(FindNoCase("Hello", ""), 0);
    EXPECT_EQ(FindNoCase("ab", "abc"), -1);
}

TEST(Formatting, NumbersQuotesAndEllipsis) {
    EXPECT_EQ(IntToText(-42), "-42");
    EXPECT_EQ(LongToText(1234567890L), "1234567890");
    EXPECT_EQ(Quote("a b"), "\"a b\"");

    const std::string line250(250, 'x');
    // The limit includes the three dots: 200 leaves room for 197 characters of the line.
    EXPECT_EQ(FirstLineEllipsis(line250, 200), std::string(197, 'x') + "...");
    EXPECT_EQ(FirstLineEllipsis(std::string(200, 'y'), 200), std::string(200, 'y'));
    EXPECT_EQ(FirstLineEllipsis("first\nsecond", 200), "first");
    EXPECT_EQ(FirstLineEllipsis("first\r\nsecond", 200), "first");
    // The first line has six characters and the limit is 5, so two characters and the dots remain.
    EXPECT_EQ(FirstLineEllipsis("abcdef\nx", 5), "ab...");
    EXPECT_EQ(FirstLineEllipsis("abcde\rx", 5), "abcde");  // the line end right after the limit
    EXPECT_EQ(FirstLineEllipsis(std::string(200, 'y') + "\n" + line250, 200),
              std::string(200, 'y'));
    // One character more than the limit before the line end is enough to shorten the line, while
    // exactly 200 above stay whole.
    EXPECT_EQ(FirstLineEllipsis(std::string(201, 'y') + "\n", 200), std::string(197, 'y') + "...");
    EXPECT_EQ(FirstLineEllipsis(std::string(1'000'000, 'z') + "\n", 200),
              std::string(197, 'z') + "...");
}

TEST(Identifiers, NextAndAt) {
    // The digit 9 cannot start an identifier, so the match is the "x" at position 5, and end is
    // the position just behind it, 6.
    const auto next = NextIdentifier("  = 9x _foo1+bar");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->identifier, "x");
    EXPECT_EQ(next->end, 6u);
    EXPECT_EQ(NextIdentifier("+-* 123"), std::nullopt);
    EXPECT_EQ(NextIdentifier("_a_1;")->identifier, "_a_1");

    const std::string text = "x = foo_1;";
    struct Case {
        std::size_t position;
        std::optional<std::pair<std::size_t, std::size_t>> range;
    };
    // The name foo_1 covers positions 4 to 8, and its range is half open, {4, 9}. Position 9, the
    // semicolon right behind the name, therefore finds nothing, and neither does a position
    // outside the text.
    const Case cases[] = {{5, {{4, 9}}},     {4, {{4, 9}}},     {8, {{4, 9}}},     {0, {{0, 1}}},
                          {1, std::nullopt}, {9, std::nullopt}, {99, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const auto range = IdentifierAt(text, c.position);
        ASSERT_EQ(range.has_value(), c.range.has_value());
        if (range) {
            EXPECT_EQ(std::make_pair(range->begin, range->end), *c.range);
        }
    }
}

TEST(Fields, StartAndGet) {
    // The result is where the field after the given index starts: behind field 0 of "a,b,c" that
    // is position 2. The last field has no successor.
    EXPECT_EQ(FieldStart("a,b,c", 0, ","), 2u);
    EXPECT_EQ(FieldStart("a,b,c", 1, ","), 4u);
    EXPECT_EQ(FieldStart("a,b,c", 2, ","), std::nullopt);
    struct Case {
        int index;
        const char* text;
        const char* separators;
        const char* expected;
    };
    // The default "0" stands for a field that does not exist, not for an empty one: "a,b," has an
    // empty field 2, and an empty text has an empty field 0. Each character of the separators
    // splits on its own.
    const Case cases[] = {
        {1, "a,b,c", ",", "b"}, {5, "a,b", ",", "0"},  {0, "a,b", ",", "a"},
        {2, "a,b,c", ",", "c"}, {2, "a,b,", ",", ""},  {1, "a;b,c", ",;", "b"},
        {0, "", ",", ""},       {-1, "a,b", ",", "0"}, {3, "10,20", ",", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.index << " of " << c.text);
        EXPECT_EQ(GetField(c.index, c.text, c.separators, "0"), c.expected);
    }
}

TEST(StringList, WritesEntriesThenSizeAndReadsThemBack) {
    const IsolatedEnvironment environment;
    EXPECT_TRUE(ReadStringList("EndContextWords").empty());

    WriteStringList("EndContextWords", {"END_MESSAGE_MAP", "END_DISPATCH_MAP"});
    EXPECT_EQ(environment.dir().Read("config/Trovine/Trovine.ini"),
              "[EndContextWords]\n0=END_MESSAGE_MAP\n1=END_DISPATCH_MAP\nsize=2\n");
    // The section name is found whatever its case.
    EXPECT_EQ(ReadStringList("endcontextwords"),
              (std::vector<std::string>{"END_MESSAGE_MAP", "END_DISPATCH_MAP"}));

    // A shorter list leaves the stale key in the file, and reading ignores it.
    WriteStringList("EndContextWords", {"X"});
    EXPECT_EQ(environment.dir().Read("config/Trovine/Trovine.ini"),
              "[EndContextWords]\n0=X\n1=END_DISPATCH_MAP\nsize=1\n");
    EXPECT_EQ(ReadStringList("EndContextWords"), std::vector<std::string>{"X"});
}

TEST(StringList, ReadsOddProfiles) {
    struct Case {
        const char* name;
        std::string profile;
        std::vector<std::string> expected;
    };
    // The size key decides how many entries are read, and a missing or negative one gives an empty
    // list. The last case claims two billion entries but yields three, as many as its file has
    // lines, so a damaged number cannot make the list huge.
    const Case cases[] = {
        {"missing keys read empty", "[L]\nsize=3\n1=b\n", {"", "b", ""}},
        {"negative size", "[L]\n0=a\nsize=-4\n", {}},
        {"no size", "[L]\n0=a\n", {}},
        {"entries with blanks and quotes",
         "[L]\nsize=2\n0=\" a \"\n1= c:/x y/ \n",
         {" a ", "c:/x y/"}},
        {"damaged size bounded by the file", "[L]\nsize=2000000000\n0=a\n", {"a", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IsolatedEnvironment environment;
        environment.dir().Write("config/Trovine/Trovine.ini", c.profile);
        EXPECT_EQ(ReadStringList("L"), c.expected);
    }
}

TEST(StringList, EntriesThatCannotBeStoredAreWrittenEmpty) {
    const IsolatedEnvironment environment;
    // Written as it is, the second entry would break out of its line and add a section with a
    // LogLevel key. It is stored empty rather than left out, so "/c" keeps index 2.
    WriteStringList("historyDirs", {"/a", "/b\n[Settings]\nLogLevel=9", "/c"});
    EXPECT_EQ(ReadStringList("historyDirs"), (std::vector<std::string>{"/a", "", "/c"}));
    EXPECT_EQ(environment.dir().Read("config/Trovine/Trovine.ini"),
              "[historyDirs]\n0=/a\n1=\n2=/c\nsize=3\n");
}

}  // namespace
}  // namespace trovine
