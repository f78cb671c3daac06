/*
 * Splits, searches, replaces and cuts byte strings, and keeps lists of strings in the application
 * profile. The text helpers hold no state, and the views that some of them return point into the
 * caller's text, so they last no longer than it does. Letters and digits are tested by ASCII
 * range, independent of the locale. ReadStringList and WriteStringList agree on the "size" key and
 * on entry keys counted from "0", so a change to one needs the same change in the other.
 */
#include "Utils/TextUtil.h"

#include <string.h>

#include <algorithm>

#include "platform/AppProfile.h"
#include "platform/IniFile.h"

namespace trovine {
namespace {

constexpr std::size_t kProfileBufferSize = 4096;
constexpr const char* kListSizeKey = "size";

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Turns the library's npos into an empty optional, so callers cannot mistake "not found" for a
// huge index.
std::optional<std::size_t> Position(std::size_t found) {
    return found == std::string_view::npos ? std::nullopt : std::optional<std::size_t>(found);
}

}  // namespace

// Each separator ends one piece and the rest is the last one, so n separators give n + 1 pieces:
// "a,,b" at "," gives "a", "" and "b".
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t end = text.find_first_of(separators);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(end + 1);
    }
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    // An empty find would match at start without moving it on, and the loop would never end.
    if (find.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t hit = text.find(find); hit != std::string_view::npos;
         hit = text.find(find, start)) {
        result.append(text.substr(start, hit - start));
        result.append(replacement);
        // Searching goes on behind the match in the original text, so "aaa" with "aa" replaced by
        // "b" gives "ba".
        start = hit + find.size();
    }
    result.append(text.substr(start));
    return result;
}

// Null or reversed bounds give an empty string instead of reaching the string constructor, which
// needs a valid range. AppendRange relies on this too.
std::string AssignRange(const char* begin, const char* end) {
    if (begin == nullptr || end == nullptr || end <= begin) {
        return std::string();
    }
    return std::string(begin, end);
}

std::string AppendRange(std::string text, const char* begin, const char* end) {
    text += AssignRange(begin, end);
    return text;
}

void AssignSubstring(std::string& target, std::string_view source, int offset, int count) {
    if (count <= 0) {
        return;
    }
    // A negative offset counts as 0 without shortening count. One past the end is cut to
    // source.size(), since substr throws beyond that; target then becomes empty.
    const std::size_t start =
        std::min(static_cast<std::size_t>(std::max(offset, 0)), source.size());
    target.assign(source.substr(start, static_cast<std::size_t>(count)));
}

std::optional<std::size_t> FindFirstOf(std::string_view text, std::string_view characters) {
    return Position(text.find_first_of(characters));
}

std::optional<std::size_t> FindLastOf(std::string_view text, std::string_view characters) {
    return Position(text.find_last_of(characters));
}

std::size_t FindLast(std::string_view text, std::string_view part) {
    if (part.empty() || part.size() > text.size()) {
        return std::string_view::npos;
    }
    // Candidates are the places of part's first byte, found from the end.
    for (std::size_t limit = text.size() - part.size() + 1; limit > 0;) {
        const void* found = ::memrchr(text.data(), part.front(), limit);
        if (found == nullptr) {
            break;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (text.substr(at, part.size()) == part) {
            return at;
        }
        limit = at;
    }
    return std::string_view::npos;
}

int FindNoCase(std::string_view text, std::string_view part) {
    const auto hit = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                 [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
    // An empty part is found at 0. In an empty text that position is also the end, so the end
    // alone does not mean "not found".
    return hit == text.end() && !part.empty() ? -1 : static_cast<int>(hit - text.begin());
}

std::string IntToText(int number) {
    return std::to_string(number);
}
std::string LongToText(long number) {
    return std::to_string(number);
}

std::string Quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted.append(text);
    quoted += '"';
    return quoted;
}

std::string FirstLineEllipsis(std::string_view text, std::size_t maxLength) {
    // Only the first maxLength + 1 bytes can tell, so a huge line is not read to its end
    // (a line of a million occurrences would otherwise be read a million times).
    const std::size_t looked = maxLength < text.size() ? maxLength + 1 : text.size();
    const auto lineEnd =
        std::find_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(looked),
                     [](char c) { return c == '\r' || c == '\n'; });
    const std::string_view line = text.substr(0, static_cast<std::size_t>(lineEnd - text.begin()));
    if (line.size() <= maxLength) {
        return std::string(line);
    }
    // With maxLength 10, a line of 20 bytes is seen as 11, which is too long, and becomes 7 bytes
    // plus "...", 10 in all. The test keeps the unsigned subtraction from wrapping for a maxLength
    // below 3.
    const std::size_t kept = maxLength > 3 ? maxLength - 3 : 0;
    return std::string(line.substr(0, kept)) + "...";
}

bool IsIdentifierChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}
bool IsIdentifierStart(char c) {
    return IsLetter(c) || c == '_';
}

// Leading digits are skipped like other bytes: "12ab" gives "ab" with end 4. IdentifierAt, in
// contrast, would take all of "12ab".
std::optional<IdentifierMatch> NextIdentifier(std::string_view text) {
    const auto start = std::find_if(text.begin(), text.end(), IsIdentifierStart);
    if (start == text.end()) {
        return std::nullopt;
    }
    const auto stop = std::find_if_not(start, text.end(), IsIdentifierChar);
    const auto begin = static_cast<std::size_t>(start - text.begin());
    const auto end = static_cast<std::size_t>(stop - text.begin());
    return IdentifierMatch{text.substr(begin, end - begin), end};
}

std::optional<TextRange> IdentifierAt(std::string_view text, std::size_t position) {
    if (position >= text.size() || !IsIdentifierChar(text[position])) {
        return std::nullopt;
    }
    std::size_t begin = position;
    while (begin > 0 && IsIdentifierChar(text[begin - 1])) {
        --begin;
    }
    std::size_t end = position + 1;
    while (end < text.size() && IsIdentifierChar(text[end])) {
        ++end;
    }
    return TextRange{begin, end};
}

// Passes n + 1 separators and returns the place after the last: in "a,b,c" with n = 1 they stand
// at 1 and 3, so the result is 4. A text that ends in a separator gives text.size(), the start of
// an empty field.
std::optional<std::size_t> FieldStart(std::string_view text, int n, std::string_view separators) {
    std::size_t start = 0;
    for (int passed = 0; passed <= n; ++passed) {
        const std::size_t separator = text.find_first_of(separators, start);
        if (separator == std::string_view::npos) {
            return std::nullopt;
        }
        start = separator + 1;
    }
    return start;
}

std::string GetField(int index, std::string_view text, std::string_view separators,
                     std::string_view fallback) {
    if (index < 0) {
        return std::string(fallback);
    }
    // Field 0 needs no separator before it, so it exists even in an empty text. An empty field is
    // returned as "", and fallback is for a negative index or too few separators.
    const std::optional<std::size_t> start =
        index == 0 ? 0 : FieldStart(text, index - 1, separators);
    if (!start) {
        return std::string(fallback);
    }
    const std::string_view rest = text.substr(*start);
    return std::string(rest.substr(0, rest.find_first_of(separators)));
}

std::vector<std::string> ReadStringList(const std::string& section) {
    const IniDocument profile = LoadIniFile(AppProfilePath()).value_or(IniDocument());
    // A list written here has a line per entry, so a larger count can only come from a
    // damaged file; it would add nothing but empty entries, so it is cut to that bound.
    const std::string& bytes = profile.bytes();
    // Counts a last line without a line feed as well: "a\nb" has one line feed but two lines.
    const std::size_t lineBound =
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) +
        (bytes.empty() || bytes.back() == '\n' ? 0 : 1);
    const int size = profile.ReadInt(section, kListSizeKey, 0);
    // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
    // count.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(size, 0)), lineBound);
    std::vector<std::string> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        entries.push_back(
            profile.ReadString(section, std::to_string(i), "", kProfileBufferSize).text);
    }
    return entries;
}

void WriteStringList(const std::string& section, const std::vector<std::string>& entries) {
    const std::string path = AppProfilePath();
    std::optional<IniDocument> profile = LoadIniFile(path);
    // A profile that could not be loaded is left alone; saving a fresh document here could replace
    // the user's other settings.
    if (!profile) {
        return;
    }
    // This has to be a copy taken before the first Set, because it decides below whether the file
    // needs saving at all.
    const std::string before = profile->bytes();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An entry that cannot be stored (it holds a line break) is written empty rather
        // than leaving an older entry in its place.
        const std::string key = std::to_string(i);
        if (!profile->Set(section, key, entries[i])) {
            profile->Set(section, key, "");
        }
    }
    profile->Set(section, kListSizeKey, std::to_string(entries.size()));
    if (profile->bytes() != before) {
        SaveIniFile(path, *profile);
    }
}

}  // namespace trovine
