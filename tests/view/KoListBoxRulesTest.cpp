/*
 * Runs the rules of a list box as plain functions, without a window: a style word becomes a line
 * font, a line with tabs becomes text runs with pixel positions, and a typed key becomes an
 * action. Text width comes from a callable that each layout test passes in, so the expected
 * positions can be worked out by hand. The tests are tables of cases, and SCOPED_TRACE puts the
 * failing case's input or name into the failure message.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "view/KoListBoxRules.h"

namespace trovine {

// Stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup in
// the namespace of TextRun; without it a mismatch prints raw bytes.
std::ostream& operator<<(std::ostream& out, const TextRun& run) {
    return out << "{\"" << run.text << "\", " << run.x << "}";
}

namespace {

TEST(KoListBoxRulesTest, StyleWordGivesTheLineFont) {
    struct Case {
        uint32_t style;
        LineFont expected;
    };
    // The flags combine freely: 0xF31 is 0x800 + 0x400 + 0x200 + 0x100 + 0x31, so all four font
    // attributes are set and the low byte 0x31 arrives unchanged in pitchAndFamily.
    const Case cases[] = {
        {0, {}},  // the list's own font
        {0x800, {.weight = 700}},
        {0x200, {.underline = true}},
        {0xA00, {.weight = 700, .underline = true}},
        {0x100, {.italic = true}},
        {0x400, {.strikeOut = true}},
        {0xF31,
         {.weight = 700,
          .italic = true,
          .underline = true,
          .strikeOut = true,
          .pitchAndFamily = 0x31}},
        {0xFFFFF000, {}},  // bits above the known ones mean nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(LineFontOf(c.style), c.expected);
    }
}

TEST(KoListBoxRulesTest, TabsAdvanceToStopsEveryEightAverageWidths) {
    const auto fourPerByte = [](std::string_view text) {
        return static_cast<int32_t>(4 * text.size());
    };
    struct Case {
        std::string_view line;
        int32_t averageWidth;
        std::vector<TextRun> expected;
    };
    // With an average width of 4 the stops lie 32 pixels apart. "+ File.cpp" is 10 bytes, so it
    // ends at 40 and the next run starts at 64. Empty pieces give no run, yet their tabs still
    // advance: in "a\t\tb\t" the b lands on the second stop.
    const Case cases[] = {
        {"", 4, {}},
        {"plain", 4, {{"plain", 0}}},
        {"+ File.cpp\t/src/", 4, {{"+ File.cpp", 0}, {"/src/", 64}}},
        {"12345678\tx", 4, {{"12345678", 0}, {"x", 64}}},  // from a stop to the next one
        {"\tx", 4, {{"x", 32}}},
        {"a\t\tb\t", 4, {{"a", 0}, {"b", 64}}},
        {"a\tb", 5, {{"a", 0}, {"b", 40}}},
        {"a\tb", 0, {{"a", 0}, {"b", 4}}},  // a font without width: tabs take no room
        {"Fish && Chips\t&x", 4, {{"Fish && Chips", 0}, {"&x", 64}}},  // "&" kept as is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LayOutTabbedLine(c.line, c.averageWidth, fourPerByte), c.expected);
    }
}

TEST(KoListBoxRulesTest, AColumnStartsAtLeastOneBlankAfterTheTextBeforeIt) {
    // A proportional font: letters 6 pixels, the blank 8; stops every 40 pixels.
    const auto proportional = [](std::string_view text) {
        int32_t width = 0;
        for (const char c : text) {
            width += c == ' ' ? 8 : 6;
        }
        return width;
    };
    struct Case {
        std::string_view line;
        std::vector<TextRun> expected;
    };
    // The text's end plus one blank is rounded up to a stop. "abcdef" ends at 36, and 36 + 8 = 44
    // is past 40, so x goes to 80; "+ abc" ends at 32, and 32 + 8 is exactly 40.
    const Case cases[] = {
        {"abcdef\tx", {{"abcdef", 0}, {"x", 80}}},          // ends 4 short of a stop: the next one
        {"abcd\tx", {{"abcd", 0}, {"x", 40}}},              // ends 16 short: that stop
        {"+ abc\tx", {{"+ abc", 0}, {"x", 40}}},            // ends one blank short: that stop
        {"abcdefghij\tx", {{"abcdefghij", 0}, {"x", 80}}},  // ends past a stop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LayOutTabbedLine(c.line, 5, proportional), c.expected);
    }
}

TEST(KoListBoxRulesTest, PlusAndMinusAskTheOwnerOnlyOnMatchingHeaders) {
    const std::string_view collapsed = "+ File.cpp\t/src/";
    const std::string_view expanded = "- File.cpp\t/src/";
    // Holds a minus sign further in, as the separator does: the line's first character decides,
    // not a search through the text.
    const std::string_view occurrence = "         12: x = a - b;";
    const std::string_view separator = " -------";
    struct Case {
        const char* name;
        char typed;
        // An absent value means that no line is selected, which differs from a selected line that
        // is empty.
        std::optional<std::string_view> selected;
        bool hasOwner;
        ListKeyAction expected;
    };
    const Case cases[] = {
        {"expand collapsed", '+', collapsed, true, ListKeyAction::kExpand},
        {"collapse expanded", '-', expanded, true, ListKeyAction::kCollapse},
        {"expand expanded", '+', expanded, true, ListKeyAction::kNothing},
        {"collapse collapsed", '-', collapsed, true, ListKeyAction::kNothing},
        {"collapse occurrence", '-', occurrence, true, ListKeyAction::kNothing},
        {"collapse separator", '-', separator, true, ListKeyAction::kNothing},
        {"empty line", '+', "", true, ListKeyAction::kNothing},
        {"no selection", '+', std::nullopt, true, ListKeyAction::kNothing},
        {"no owner", '+', collapsed, false, ListKeyAction::kNothing},
        {"other key", 'a', collapsed, true, ListKeyAction::kStandard},
        {"other key without owner", ' ', std::nullopt, false, ListKeyAction::kStandard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyActionOf(c.typed, c.selected, c.hasOwner), c.expected);
    }
}

}  // namespace
}  // namespace trovine
