/*
 * Tests the rules for ordering words and for choosing them by pattern or by flags. The order tests
 * cover the full comparison, which separates case variants, and the folded one, which treats them
 * as equal. The other two run tables of inputs through the pattern and mask checks, with the
 * failing case named in the message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "index/WordMatch.h"

namespace trovine {
namespace {

TEST(CompareWords, FoldsCaseThenPutsUpperCaseFirst) {
    std::vector<std::string> words = {"foo", "zx",  "_x", "Foo", "ax",  "Zx",
                                      "fo",  "FOO", "a_", "ab",  "\xe9"};
    std::sort(words.begin(), words.end(),
              [](const std::string& a, const std::string& b) { return CompareWords(a, b) < 0; });
    // Folding goes to lower case, so a_ precedes ab: '_' is 0x5F, below 'b' but above 'B'. Case
    // decides only between words equal when folded, so fo stays ahead of FOO. Bytes compare as
    // unsigned, which puts \xe9 last.
    const std::vector<std::string> expected = {"_x",  "a_",  "ab", "ax", "fo",  "FOO",
                                               "Foo", "foo", "Zx", "zx", "\xe9"};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(CompareWords("abc", "abc"), 0);
}

TEST(CompareFolded, IgnoresCaseOnly) {
    EXPECT_EQ(CompareFolded("ABC", "abc"), 0);
    EXPECT_LT(CompareFolded("ab\t1", "abc"), 0);  // the tab after a word sorts below letters
    EXPECT_GT(CompareFolded("abc\t1", "abc"), 0);
    EXPECT_LT(CompareFolded("", "a"), 0);
}

TEST(MatchesPattern, SplitsAtStarsAndIgnoresCase) {
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    // Text before the first star must start the line, and each later piece must follow the one
    // before: in "aba" only "a" is left after "ab", so "ab*ab" fails. The end is not anchored, so
    // "ab" matches "abc". The flags behind the tab take part too, as "a*1" shows.
    const Case cases[] = {
        {"xxABCyy\t1", "*abc", true},
        {"abc\t1", "*abc", true},
        {"ab\t1", "*abc", false},
        {"abstract\t1", "ab*", true},
        {"xab\t1", "ab*", false},
        {"ax\t1", "a*1", true},
        {"ax\t2", "a*1", false},
        {"anything", "", true},
        {"abc", "ab", true},
        {"a-b-c", "a*b*c", true},
        {"a-c-b", "a*b*c", false},
        {"aXbX", "a**b", true},
        {"", "*", true},
        {"", "a", false},
        {"abab", "ab*ab", true},
        {"aba", "ab*ab", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPattern(c.text, c.pattern), c.matches) << c.text << " / " << c.pattern;
    }
}

TEST(MatchesCategoryMask, NeedsOneCategoryAndEveryRequiredFlag) {
    struct Case {
        CategoryFlags mask;
        CategoryFlags flags;
        bool matches;
    };
    // The low bits in 7 are alternatives, of which one must be present; the other mask bits are
    // all required. A mask without a category, such as 0 or FlagLevel0 alone, therefore matches
    // nothing.
    const Case cases[] = {
        {FlagCode, FlagCode, true},
        {FlagCode, FlagComments, false},
        {7, FlagStrings, true},
        {0, 0xFFFF, false},
        {FlagLevel0 | FlagCode, FlagCode | FlagNested, false},
        {FlagLevel0 | FlagCode, FlagCode | FlagLevel0, true},
        {FlagLevel0 | FlagCode, FlagComments | FlagLevel0, false},
        {FlagNested | FlagCode, FlagCode | FlagNested, true},
        {FlagClassName | 7, FlagCode, false},
        {FlagClassName | 7, FlagCode | FlagClassName, true},
        {FlagLevel0, FlagLevel0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesCategoryMask(c.mask, c.flags), c.matches) << c.mask << " / " << c.flags;
    }
}

}  // namespace
}  // namespace trovine
