/*
 * Builds display lines with the factory functions, then reads them back through the predicates and
 * lookups. A line carries its kind only in the leading characters of its display text and its
 * place in a tab-separated path and number, so the factories and the readers must agree on both.
 * The cases pin that agreement down, first for single lines and then for a whole list, where the
 * meaning of a line depends on those above it.
 */
#include "view/ItemLines.h"

#include <gtest/gtest.h>

#include <string>

namespace trovine {
namespace {

TEST(ItemLines, KindsShowTheirTextLocationAndStyle) {
    // Occurrences are indented by nine blanks and contexts by four; the predicates tell the two
    // apart by this indent alone, so changing a width here means changing it there too.
    const std::string blanks9 = "         ";
    const struct {
        const char* what;
        ItemLine line;
        ItemLine expected;
    } cases[] = {
        {"collapsed header",
         CollapsedHeaderLine("/src/lib/a.cpp"),
         {"+ a.cpp\t/src/lib/", "/src/lib/a.cpp", 0x800}},
        {"expanded header",
         ExpandedHeaderLine("/src/lib/a.cpp"),
         {"- a.cpp\t/src/lib/", "/src/lib/a.cpp", 0x200}},
        {"receiver", ReceiverLine("CView", "/src/view.h", 12), {"CView", "/src/view.h\t12", 0xA00}},
        {"unknown receiver", ReceiverLine("CGone", "", 0), {"CGone", "\t0", 0xA00}},
        {"context",
         ContextLine("int CFoo::Bar(int x)", "/a.cpp", 7),
         {"    int CFoo::Bar(int x)", "/a.cpp\t7", 0x800}},
        {"occurrence",
         OccurrenceLine("x = count;", "/a.cpp", 12, false),
         {blanks9 + "x = count;", "/a.cpp\t12", 0}},
        {"numbered occurrence",
         OccurrenceLine("x = count;", "/a.cpp", 12, true),
         {blanks9 + "12: x = count;", "/a.cpp\t12", 0}},
        {"separator", SeparatorLine(), {" " + std::string(55, '-'), "", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.line, c.expected);
    }
}

// A separator counts as a context line, so code that must tell them apart has to test for the
// separator first. Eight blanks already make an occurrence, one fewer than the factory writes.
TEST(ItemLines, KindsAreRecognisedByTheirDisplayText) {
    const struct {
        std::string display;
        bool header, expanded, occurrence, context;
    } cases[] = {
        {"+ a.cpp\t/src/", true, false, false, false},
        {"- a.cpp\t/src/", true, true, false, false},
        {"CView", false, false, false, false},
        {"    class Foo", false, false, false, true},
        {"    x", false, false, false, true},  // 5 characters are enough
        {"    ", false, false, false, false},
        {"         x = 1;", false, false, true, false},
        {"        ", false, false, true, false},
        {"       x", false, false, false, false},  // only 7 blanks
        {SeparatorLine().display, false, false, false, true},
        {"", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.display + "'");
        EXPECT_EQ(IsHeader(c.display), c.header);
        EXPECT_EQ(IsExpandedHeader(c.display), c.expanded);
        EXPECT_EQ(IsCollapsedHeader(c.display), c.header && !c.expanded);
        EXPECT_EQ(IsOccurrenceLine(c.display), c.occurrence);
        EXPECT_EQ(IsContextLine(c.display), c.context);
    }
}

// Locations count lines from 0 while the stored data counts from 1: the occurrence stored with 7
// comes back as 6. A header, a missing number and a stored 1 all give 0. The context is the
// nearest context line at or above the line, and a header ends the search, which leaves it empty.
TEST(ItemLines, ContextAndLocationOfEachLine) {
    const ItemLines lines = {
        ExpandedHeaderLine("/src/a.cpp"),                      // 0
        OccurrenceLine("int count;", "/src/a.cpp", 3, false),  // 1: no context
        ContextLine("class CFoo", "/src/a.cpp", 5),            // 2
        OccurrenceLine("int count;", "/src/a.cpp", 7, false),  // 3
        OccurrenceLine("count = 0;", "/src/a.cpp", 8, true),   // 4
        ContextLine("void Bar()", "/src/a.cpp", 10),           // 5
        OccurrenceLine("++count;", "/src/a.cpp", 1, false),    // 6
        SeparatorLine(),                                       // 7
        {"         orphan", "/src/b.cpp", 0},                  // 8: no line number
    };
    // As a separator passes for a context, the orphan below it reports the dashes as its context
    // instead of reaching "void Bar()".
    const std::string sep = SeparatorLine().display;
    const struct {
        std::size_t n;
        LineLocation location;
        bool inClass;
    } cases[] = {
        {0, {"/src/a.cpp", 0, "", true}, false},
        {1, {"/src/a.cpp", 2, "", true}, false},
        {2, {"/src/a.cpp", 4, "    class CFoo", true}, true},
        {3, {"/src/a.cpp", 6, "    class CFoo", false}, true},
        {4, {"/src/a.cpp", 7, "    class CFoo", false}, true},
        {5, {"/src/a.cpp", 9, "    void Bar()", true}, false},
        {6, {"/src/a.cpp", 0, "    void Bar()", false}, false},
        {7, {"", 0, sep, true}, false},
        {8, {"/src/b.cpp", 0, sep, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(LocationOf(lines, c.n), c.location);
        EXPECT_EQ(ContextOf(lines, c.n), c.location.context);
        EXPECT_EQ(LiesInClass(lines, c.n), c.inClass);
    }
    // Without a header above, the top ends the walk.
    EXPECT_EQ(ContextOf({OccurrenceLine("x", "/a", 1, false)}, 0), "");
}

// The prefix goes only when the caller says that numbers are shown and digits stand before the
// colon. The flag must therefore match the one the line was built with, or "12: " stays in the
// text.
TEST(ItemLines, OccurrenceTextDropsTheIndentAndTheLineNumber) {
    const struct {
        const char* display;
        bool withLineNumber;
        const char* text;
    } cases[] = {
        {"         public int count;", false, "public int count;"},
        {"         12: public int count;", true, "public int count;"},
        {"         12: public int count;", false, "12: public int count;"},
        {"         a: b", true, "a: b"},  // not a number: the source's own text
        {"         ", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(OccurrenceText(c.display, c.withLineNumber), c.text);
    }
}

}  // namespace
}  // namespace trovine
