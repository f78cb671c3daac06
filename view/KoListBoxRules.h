// The rules of the item list's lines that are not drawing: the font a line's style word
// asks for, where the pieces of a line with tabs go, and what the "+" and "-" keys ask
// of the list's owner. The item list widget applies them; no window system here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace trovine {

// Bits of a line's style word.
inline constexpr uint32_t kLinePitchAndFamily = 0xFF;  // the font's pitch-and-family byte
inline constexpr uint32_t kLineItalic = 0x100;
inline constexpr uint32_t kLineUnderline = 0x200;
inline constexpr uint32_t kLineStrikeOut = 0x400;
inline constexpr uint32_t kLineBold = 0x800;

inline constexpr int32_t kNormalWeight = 400;
inline constexpr int32_t kBoldWeight = 700;

// The attributes a line is drawn with: the list's own font with these replaced. A
// pitch-and-family byte of 0 (what the item list's styles use) asks for the default
// pitch and any family, that is the list's font as it is.
struct LineFont {
    int32_t weight = kNormalWeight;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t pitchAndFamily = 0;
    bool operator==(const LineFont&) const = default;
};

LineFont LineFontOf(uint32_t style);

// Tab stops lie every eight average character widths from the line's left edge; the
// list's own tab stops play no part.
int32_t TabStopDistance(int32_t averageCharWidth);

// A piece of a line between tabs and where it starts, relative to the line's left edge.
struct TextRun {
    std::string_view text;
    int32_t x = 0;
    bool operator==(const TextRun&) const = default;
};

// Splits line at its tabs and places each non-empty piece: a tab advances to the first
// stop that lies at least one blank's width (and at least one pixel) to the right of
// the current position, so a column never touches the text before it (not at all when
// the average width is 0). measureWidth gives the drawn width of a piece, and of the
// blank. The pieces keep their bytes: they are drawn as plain text, so "&" shows as
// itself and marks no mnemonic.
std::vector<TextRun> LayOutTabbedLine(std::string_view line, int32_t averageCharWidth,
                                      const std::function<int32_t(std::string_view)>& measureWidth);

// What a typed character asks of the item list.
enum class ListKeyAction {
    kStandard,  // not one of the list's keys: the standard list handling
    kNothing,   // "+" or "-" where it does not apply: swallowed
    kExpand,    // ask the owner to expand the selected, collapsed file header
    kCollapse,  // ask the owner to collapse the selected, expanded file header
};

// The action for a typed character, given the selected line's display text (none when
// nothing is selected) and whether the list has an owner to ask. A file header begins
// with "+" when collapsed and with "-" when expanded.
ListKeyAction KeyActionOf(char typed, std::optional<std::string_view> selectedLine, bool hasOwner);

}  // namespace trovine
