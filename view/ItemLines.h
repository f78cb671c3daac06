// The lines of the item list: what each line shows, the location it stands for and its
// style word, the constructors of the line kinds, and the tests that recognise a kind
// from the display text alone (the preview, Next, the finds and the editor use the
// same tests). Plain values and stateless functions; ItemList owns a list of them.
//
// Line kinds (display text; data text; style):
//   collapsed file header  "+ " name "\t" directory;  full path;           bold
//   expanded file header   "- " name "\t" directory;  full path;           underlined
//   receiver line          type name from column 0;   "path\tline" of the type's
//                                                     declaration ("\t0" unknown); bold+underlined
//   context line           4 blanks + context text;   "path\tline" of the context; bold
//   occurrence line        9 blanks, optional "N: ", the source line; "path\tline"; plain
//   separator              a blank and 55 dashes;     "";                  plain
// Lines are 1-based in the data text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/KoListBoxRules.h"

namespace trovine {

struct ItemLine {
    std::string display;  // what the list shows
    std::string data;     // the full path (headers), "path\tline", or "" (separators)
    uint32_t style = 0;   // kLineBold and the other bits of view/KoListBoxRules.h

    bool operator==(const ItemLine&) const = default;
};

using ItemLines = std::vector<ItemLine>;

inline constexpr uint32_t kCollapsedHeaderStyle = kLineBold;
inline constexpr uint32_t kExpandedHeaderStyle = kLineUnderline;
inline constexpr uint32_t kReceiverStyle = kLineBold | kLineUnderline;
inline constexpr uint32_t kContextStyle = kLineBold;

// "path\tline": the data text of every line that is not a header or a separator.
std::string LocationData(std::string_view path, int line);

ItemLine CollapsedHeaderLine(std::string_view path);
ItemLine ExpandedHeaderLine(std::string_view path);
// The receiver's class name and where that class is declared (path "" and line 0 when
// unknown).
ItemLine ReceiverLine(std::string_view typeName, std::string_view declarationPath,
                      int declarationLine);
ItemLine ContextLine(std::string_view context, std::string_view path, int contextLine);
// With withLineNumber the text is preceded by "<line>: ".
ItemLine OccurrenceLine(std::string_view text, std::string_view path, int line,
                        bool withLineNumber);
ItemLine SeparatorLine();

// The line tests, on a line's display text.
bool IsHeader(std::string_view display);
bool IsCollapsedHeader(std::string_view display);
bool IsExpandedHeader(std::string_view display);
// The first 8 characters are blanks.
bool IsOccurrenceLine(std::string_view display);
// At least 5 characters, the first a blank and the fifth not (a separator passes too).
bool IsContextLine(std::string_view display);

// The context of line n: walking up from n itself over occurrence lines, the display
// text of the first line that is not one, or "" when that is a header or the top is
// reached first. The view is valid while lines stay unchanged. REQUIRES: n < lines.size().
std::string_view ContextOf(const ItemLines& lines, std::size_t n);
// Line n's context begins with "    class ".
bool LiesInClass(const ItemLines& lines, std::size_t n);

// Where a line points: the file before the data text's first tab, the 0-based line
// index (the number after the tab minus 1; 0 for a missing number or for 1), the
// line's context, and whether the line is a context line or has no context.
struct LineLocation {
    std::string file;
    int line = 0;
    std::string context;
    bool contextOrNoContext = false;

    bool operator==(const LineLocation&) const = default;
};
LineLocation LocationOf(const ItemLines& lines, std::size_t n);

// The source text an occurrence line shows: its display text without the 9 blanks
// and, when withLineNumber, without the "<line>: " prefix.
std::string_view OccurrenceText(std::string_view display, bool withLineNumber);

}  // namespace trovine
