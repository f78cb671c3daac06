/*
 * Compares and matches words as byte strings, folding ASCII letters on the fly instead of building
 * lowered copies. CompareFolded supplies the first key of CompareWords and the test of a pattern's
 * head, while FindFolded places the parts after each "*".
 */
#include "index/WordMatch.h"

#include <algorithm>

namespace trovine {
namespace {

unsigned char Fold(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

int CompareLengths(std::size_t a, std::size_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Leftmost position at or after from where part occurs in text, ignoring case.
std::size_t FindFolded(std::string_view text, std::string_view part, std::size_t from) {
    if (part.size() > text.size()) {
        return std::string_view::npos;
    }
    // An empty part matches at from itself, so a trailing or doubled "*" adds no condition.
    for (std::size_t start = from; start + part.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < part.size() && Fold(text[start + i]) == Fold(part[i])) {
            ++i;
        }
        if (i == part.size()) {
            return start;
        }
    }
    return std::string_view::npos;
}

}  // namespace

int CompareFolded(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Fold(a[i]);
        const unsigned char y = Fold(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When one word is the start of the other, the shorter sorts first: "foo" is below "Foobar".
    return CompareLengths(a.size(), b.size());
}

int CompareWords(std::string_view a, std::string_view b) {
    const int folded = CompareFolded(a, b);
    if (folded != 0) {
        return folded;
    }
    // Same length here; std::string_view compares bytes as unsigned char.
    const int raw = a.compare(b);
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

bool MatchesPattern(std::string_view text, std::string_view pattern) {
    std::size_t star = pattern.find('*');
    const std::string_view head = pattern.substr(0, star);
    // A text shorter than head yields a shorter substring, which compares unequal and so fails
    // here.
    if (CompareFolded(text.substr(0, head.size()), head) != 0) {
        return false;
    }
    std::size_t position = head.size();
    // For "a*c*e" and "abcde", position goes from 1 to 3 after "c" and to 5 after "e". Starting
    // each search behind the last match keeps parts from overlapping.
    while (star != std::string_view::npos) {
        pattern.remove_prefix(star + 1);
        star = pattern.find('*');
        const std::string_view part = pattern.substr(0, star);
        position = FindFolded(text, part, position);
        if (position == std::string_view::npos) {
            return false;
        }
        position += part.size();
    }
    return true;
}

bool MatchesCategoryMask(CategoryFlags mask, CategoryFlags flags) {
    // A mask without an occurrence category therefore matches nothing.
    if ((mask & kOccurrenceCategories & flags) == 0) {
        return false;
    }
    constexpr CategoryFlags kRequired = FlagLevel0 | FlagNested | FlagClassName;
    return (mask & kRequired & flags) == (mask & kRequired);
}

}  // namespace trovine
