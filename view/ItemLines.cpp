/*
 * Builds the display, data and style of each line kind and, in the other direction, reads kind,
 * context and location back from a line. A line stores no kind: the leading characters that the
 * constructors write are what the tests look at, so both sides must change together. An occurrence
 * finds its context by its place in the list, through the lines above it, and LocationOf joins
 * that context with the path and number split out of the data text.
 */
#include "view/ItemLines.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "Utils/FileUtil.h"

namespace trovine {
namespace {

// The tests below depend on these widths: four blanks put the first character of a context at
// index 4, which IsContextLine checks, and nine blanks pass the eight-blank test of
// IsOccurrenceLine.
constexpr std::string_view kContextIndent = "    ";
constexpr std::string_view kOccurrenceIndent = "         ";
constexpr std::string_view kClassContext = "    class ";

std::string HeaderText(char mark, std::string_view path) {
    const auto [directory, name] = SplitDirectoryAndName(path);
    std::string display;
    display.reserve(name.size() + directory.size() + 3);
    display += mark;
    display += ' ';
    display += name;
    display += '\t';
    display += directory;
    return display;
}

}  // namespace

std::string LocationData(std::string_view path, int line) {
    std::string data(path);
    data += '\t';
    data += std::to_string(line);
    return data;
}

ItemLine CollapsedHeaderLine(std::string_view path) {
    return {HeaderText('+', path), std::string(path), kCollapsedHeaderStyle};
}

ItemLine ExpandedHeaderLine(std::string_view path) {
    return {HeaderText('-', path), std::string(path), kExpandedHeaderStyle};
}

ItemLine ReceiverLine(std::string_view typeName, std::string_view declarationPath,
                      int declarationLine) {
    return {std::string(typeName), LocationData(declarationPath, declarationLine), kReceiverStyle};
}

ItemLine ContextLine(std::string_view context, std::string_view path, int contextLine) {
    std::string display(kContextIndent);
    display += context;
    return {std::move(display), LocationData(path, contextLine), kContextStyle};
}

ItemLine OccurrenceLine(std::string_view text, std::string_view path, int line,
                        bool withLineNumber) {
    std::string display(kOccurrenceIndent);
    if (withLineNumber) {
        display += std::to_string(line);
        display += ": ";
    }
    display += text;
    return {std::move(display), LocationData(path, line), 0};
}

ItemLine SeparatorLine() {
    return {" " + std::string(55, '-'), std::string(), 0};
}

bool IsHeader(std::string_view display) {
    return IsCollapsedHeader(display) || IsExpandedHeader(display);
}

bool IsCollapsedHeader(std::string_view display) {
    return display.starts_with('+');
}

bool IsExpandedHeader(std::string_view display) {
    return display.starts_with('-');
}

bool IsOccurrenceLine(std::string_view display) {
    return display.starts_with(kOccurrenceIndent.substr(0, 8));
}

bool IsContextLine(std::string_view display) {
    return display.size() >= 5 && display[0] == ' ' && display[4] != ' ';
}

std::string_view ContextOf(const ItemLines& lines, std::size_t n) {
    // Counting from n + 1 and testing before the decrement visits n down to 0 without the unsigned
    // index running below zero.
    for (std::size_t i = n + 1; i-- > 0;) {
        const std::string_view display = lines[i].display;
        if (IsOccurrenceLine(display)) {
            continue;
        }
        // A receiver line or a separator ends the walk too, and its text is then returned as the
        // context.
        return IsHeader(display) ? std::string_view() : display;
    }
    return {};
}

bool LiesInClass(const ItemLines& lines, std::size_t n) {
    return ContextOf(lines, n).starts_with(kClassContext);
}

LineLocation LocationOf(const ItemLines& lines, std::size_t n) {
    LineLocation location;
    const std::string_view data = lines[n].data;
    const std::size_t tab = data.find('\t');
    location.file = data.substr(0, tab);
    if (tab != std::string_view::npos) {
        const std::string_view number = data.substr(tab + 1);
        std::from_chars(number.data(), number.data() + number.size(), location.line);
        if (location.line > 0) {
            --location.line;
        }
    }
    location.context = ContextOf(lines, n);
    location.contextOrNoContext = location.context.empty() || IsContextLine(lines[n].display);
    return location;
}

std::string_view OccurrenceText(std::string_view display, bool withLineNumber) {
    std::string_view text = display.substr(std::min(display.size(), kOccurrenceIndent.size()));
    if (withLineNumber) {
        // The first ": " ends the line number, so "12: case 3: f();" gives "case 3: f();". The
        // digit check keeps text such as "default: f();" whole.
        const std::size_t colon = text.find(": ");
        if (colon != std::string_view::npos && colon > 0 &&
            text.substr(0, colon).find_first_not_of("0123456789") == std::string_view::npos) {
            text.remove_prefix(colon + 2);
        }
    }
    return text;
}

}  // namespace trovine
