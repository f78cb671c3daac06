/*
 * Turns style bits into font attributes, places the pieces of a tabbed line and maps typed keys to
 * list actions, keeping no state between calls.
 */
#include "view/KoListBoxRules.h"

#include <algorithm>

namespace trovine {

LineFont LineFontOf(uint32_t style) {
    LineFont font;
    font.weight = (style & kLineBold) ? kBoldWeight : kNormalWeight;
    font.italic = (style & kLineItalic) != 0;
    font.underline = (style & kLineUnderline) != 0;
    font.strikeOut = (style & kLineStrikeOut) != 0;
    font.pitchAndFamily = static_cast<uint8_t>(style & kLinePitchAndFamily);
    return font;
}

int32_t TabStopDistance(int32_t averageCharWidth) {
    return 8 * averageCharWidth;
}

std::vector<TextRun> LayOutTabbedLine(
    std::string_view line, int32_t averageCharWidth,
    const std::function<int32_t(std::string_view)>& measureWidth) {
    const int32_t distance = TabStopDistance(averageCharWidth);
    const int32_t gap = std::max<int32_t>(measureWidth(" "), 1);
    std::vector<TextRun> runs;
    int32_t x = 0;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        // With no tab left, the count is huge and substr cuts it at the line's end.
        const std::string_view piece = line.substr(start, tab - start);
        if (!piece.empty()) {
            runs.push_back({piece, x});
            x += measureWidth(piece);
        }
        if (tab == std::string_view::npos) {
            return runs;
        }
        if (distance > 0) {
            // Rounds x + gap up to a multiple of distance: with distance 40 and gap 5, x = 35
            // gives 40, but x = 38 gives 80.
            x = (x + gap + distance - 1) / distance * distance;
        }
        start = tab + 1;
    }
}

ListKeyAction KeyActionOf(char typed, std::optional<std::string_view> selectedLine, bool hasOwner) {
    if (typed != '+' && typed != '-') {
        return ListKeyAction::kStandard;
    }
    // The order matters: the line must exist and be non-empty before front() is read.
    if (!hasOwner || !selectedLine || selectedLine->empty() || selectedLine->front() != typed) {
        return ListKeyAction::kNothing;
    }
    return typed == '+' ? ListKeyAction::kExpand : ListKeyAction::kCollapse;
}

}  // namespace trovine
