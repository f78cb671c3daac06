/*
 * Pins down the texts and decisions behind the small dialogs through plain function calls, with no
 * window opened. The search test runs a table of terms against lists of lines; the others compare
 * fixed messages, the initial database path and the layout of the tips text.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "view/SmallDialogs.h"

namespace trovine {
namespace {

TEST(SmallDialogsTest, FindInResultAcceptsATermSomeLineContains) {
    const std::vector<std::string> lines = {"+ Main.cpp\t/src/", "  12: int foo = bar;",
                                            "  30: return Baz_Value;"};
    struct Case {
        std::vector<std::string> lines;
        std::string_view term;
        bool accepted;
    };
    // With "int*bar" the "*" covers " foo = " in the second line. "bar;x" fails because that line
    // ends right after "bar;". The last row differs from the empty list: one empty line is still a
    // line, so the empty term is accepted.
    const Case cases[] = {
        {lines, "foo", true},     {lines, "FOO", true},  // case is ignored
        {lines, "baz_v", true},   {lines, "Main", true},
        {lines, "int*bar", true},  // "*" stands for any run
        {lines, "qux", false},    {lines, "bar;x", false},
        {lines, "", true},  // any line will do
        {{}, "", false},    // an empty list refuses everything
        {{}, "foo", false},       {{""}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(FindInResultAccepts(c.lines, c.term), c.accepted);
    }
}

TEST(SmallDialogsTest, NotFoundMessageNamesTheTerm) {
    EXPECT_EQ(TermNotFoundMessage("qux"), "Term 'qux' not found in result.");
    EXPECT_EQ(TermNotFoundMessage(""), "Term '' not found in result.");
}

TEST(SmallDialogsTest, OpenDatabaseStartsWithTheNewestEntry) {
    EXPECT_EQ(InitialDatabaseText({}), "");
    EXPECT_EQ(InitialDatabaseText({"/tmp/b/SymbolDB.trv", "/tmp/a/SymbolDB.trv"}),
              "/tmp/b/SymbolDB.trv");
}

TEST(SmallDialogsTest, TipsTextHasItsSectionsInCrLfLines) {
    const std::string_view text = TipsText();
    EXPECT_TRUE(
        text.starts_with("'Trovine...' is best suited when repeatively searching words "
                         "in (C/C++/Java source) files. It will do this very fast.\r\n"));
    const std::size_t firstSteps = text.find("\r\nFirst steps:\r\n");
    const std::size_t moreTips = text.find("\r\nMore tips:\r\n");
    // These must stop the test: npos is the largest size_t, so a missing "More tips" heading would
    // pass the order check below.
    ASSERT_NE(firstSteps, std::string_view::npos);
    ASSERT_NE(moreTips, std::string_view::npos);
    EXPECT_LT(firstSteps, moreTips);
    // Each step has to start after the one before it and ahead of "More tips". The first may share
    // the line break that ends the "First steps" heading, which still puts it past firstSteps.
    std::size_t previous = firstSteps;
    for (const std::string_view step : {"\r\n0. ", "\r\n1. ", "\r\n2. ", "\r\n3. ", "\r\n4. "}) {
        const std::size_t at = text.find(step);
        ASSERT_NE(at, std::string_view::npos) << step;
        EXPECT_LT(previous, at);
        EXPECT_LT(at, moreTips);
        previous = at;
    }
    EXPECT_NE(text.find("/tmp/SymDB"), std::string_view::npos);
    EXPECT_EQ(text.find("c:\\"), std::string_view::npos);
    // Every line break is CR LF.
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1)) {
        // At position 0 there is no character before the line feed, and at - 1 would wrap around.
        ASSERT_GT(at, 0u);
        EXPECT_EQ(text[at - 1], '\r');
    }
    EXPECT_GT(text.size(), 1400u);
}

}  // namespace
}  // namespace trovine
