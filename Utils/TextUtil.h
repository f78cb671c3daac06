// Small stateless string helpers over byte strings. "Letter" and "digit" are ASCII;
// an identifier character is a letter, a digit or "_". ReadStringList and
// WriteStringList keep a profile string list in the application profile: a section
// named after the list, the entries under "0", "1", ... and the count under "size".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trovine {

// The pieces of text between any of the separator characters, empty ones included
// ("" gives one empty piece). The views point into text.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separators);

// Every non-overlapping occurrence of find, left to right; replacements are not searched again.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// The bytes from begin up to end ("" when end is not after begin).
std::string AssignRange(const char* begin, const char* end);
// text followed by the bytes from begin up to end.
std::string AppendRange(std::string text, const char* begin, const char* end);
// Sets target to count bytes of source from offset; a count <= 0 leaves target unchanged.
void AssignSubstring(std::string& target, std::string_view source, int offset, int count);

std::optional<std::size_t> FindFirstOf(std::string_view text, std::string_view characters);
std::optional<std::size_t> FindLastOf(std::string_view text, std::string_view characters);
// Where the last occurrence of part starts in text; npos when there is none (or part is
// empty). Faster than rfind on long texts: candidates are found with memrchr.
std::size_t FindLast(std::string_view text, std::string_view part);
// Index of the first occurrence of part, ASCII case ignored; -1 when none.
int FindNoCase(std::string_view text, std::string_view part);

std::string IntToText(int number);
std::string LongToText(long number);
// The text in double quotes.
std::string Quote(std::string_view text);

// The first line; when longer than maxLength its first maxLength - 3 bytes and "...".
// REQUIRES: maxLength >= 4.
std::string FirstLineEllipsis(std::string_view text, std::size_t maxLength);

bool IsIdentifierChar(char c);
bool IsIdentifierStart(char c);

struct IdentifierMatch {
    std::string_view identifier;  // a view into the text given
    std::size_t end;              // position after the identifier
};
// Skips to the first letter or "_", then takes the run of identifier characters.
std::optional<IdentifierMatch> NextIdentifier(std::string_view text);

struct TextRange {
    std::size_t begin;  // inclusive
    std::size_t end;    // exclusive
};
// The maximal run of identifier characters around position; none when the byte there
// is no identifier character (or position is past the end).
std::optional<TextRange> IdentifierAt(std::string_view text, std::size_t position);

// The start of field n + 1 (after n + 1 separators); none when there are fewer.
std::optional<std::size_t> FieldStart(std::string_view text, int n, std::string_view separators);
// Field index (0-based, ending at any separator), or fallback when there are fewer fields.
std::string GetField(int index, std::string_view text, std::string_view separators,
                     std::string_view fallback);

std::vector<std::string> ReadStringList(const std::string& section);
// Writes the entries in order, then "size"; keys beyond a shorter new size stay.
void WriteStringList(const std::string& section, const std::vector<std::string>& entries);

}  // namespace trovine
