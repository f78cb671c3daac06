/*
 * Parses and edits INI text without building a model of it: SplitLines cuts the bytes into offset
 * ranges, ParseLine classifies one range, and lookups and edits walk the lines afresh on each
 * call. Because a parsed key carries the byte range of its value, Set can replace just those
 * bytes. The path functions load a document, call the same methods on it and, for a write, save it
 * through WriteFileAtomic. Names are trimmed before they are compared, on the caller's side as
 * well as in the file.
 */
#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <vector>

#include "platform/File.h"

namespace trovine {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Returns a view into the same buffer, not a copy; ParseLine depends on that when it subtracts
// data pointers to find where a value starts.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only A to Z are folded, so bytes outside ASCII must match exactly, whatever the locale.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

// The size test keeps a lone '"' from counting as both the opening and the closing quote.
bool IsQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// One line of the file, as byte offsets: [begin, end) is its text without the line end
// ("\n" or "\r\n"), next is where the following line starts.
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

// The lines cover the bytes without gaps, next of one being begin of the following. "a\r\nb" gives
// {0, 1, 3} and {3, 4, 4}. Text ending in "\n" gets no extra empty line after it, and empty text
// gives no lines.
std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        const std::size_t feed = bytes.find('\n', begin);
        const std::size_t next = feed == std::string_view::npos ? bytes.size() : feed + 1;
        std::size_t end = feed == std::string_view::npos ? bytes.size() : feed;
        // The test against begin keeps an empty line from looking at the last byte of the line
        // before it.
        if (end > begin && bytes[end - 1] == '\r') {
            --end;
        }
        lines.push_back({begin, end, next});
        begin = next;
    }
    return lines;
}

// What a line says: a section header, a key with its value, or nothing.
struct ParsedLine {
    enum class Kind { kOther, kSection, kKey };
    Kind kind = Kind::kOther;
    std::string_view name;       // the section or key name, trimmed
    std::size_t valueBegin = 0;  // key lines: the value's trimmed bytes in the file,
    std::size_t valueEnd = 0;    // quotes still on
};

std::string_view LineText(std::string_view bytes, const Line& line) {
    return bytes.substr(line.begin, line.end - line.begin);
}

bool IsBlankLine(std::string_view bytes, const Line& line) {
    return Trim(LineText(bytes, line)).empty();
}

bool IsTerminated(std::string_view bytes, const Line& line) {
    return line.next > line.begin && bytes[line.next - 1] == '\n';
}

// The name in the result is a view into bytes, and the value range counts from the start of bytes
// rather than of the line, so both go stale once the document is edited.
ParsedLine ParseLine(std::string_view bytes, const Line& line) {
    const std::string_view text = LineText(bytes, line);
    ParsedLine parsed;
    const std::string_view trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        // "[name]"; a header without "]" names the rest of its line.
        const std::string_view inside = trimmed.substr(1);
        parsed.kind = ParsedLine::Kind::kSection;
        parsed.name = Trim(inside.substr(0, inside.find(']')));
        return parsed;
    }
    // There is no comment syntax: ";a=1" is a key named ";a". Only the first "=" separates, so
    // "a=b=c" has the value "b=c".
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return parsed;
    }
    parsed.kind = ParsedLine::Kind::kKey;
    parsed.name = Trim(text.substr(0, equals));
    const std::string_view rawValue = text.substr(equals + 1);
    const std::string_view value = Trim(rawValue);
    // For "a = 5" starting at byte 10, equals is 2 and one blank leads the value, so the range is
    // 10 + 2 + 1 + 1 = 14 to 15. An empty value gets an empty range at the end of the line, where
    // Set then inserts the new text.
    const std::size_t leading =
        value.empty() ? rawValue.size() : static_cast<std::size_t>(value.data() - rawValue.data());
    parsed.valueBegin = line.begin + equals + 1 + leading;
    parsed.valueEnd = parsed.valueBegin + value.size();
    return parsed;
}

std::string_view Unquoted(std::string_view value) {
    return IsQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

// The value as written to the file: quoted when reading it back would otherwise trim or
// unquote it.
std::string StoredValue(std::string_view value) {
    // Unquoted takes off one pair of quotes, so a value that has its own pair needs a second: "a"
    // with its quotes is stored as ""a"" and reads back as "a" with its quotes. Inner quotes need
    // no escaping, since just the two ends are looked at.
    const bool needsQuotes =
        !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
    std::string stored;
    if (needsQuotes) {
        stored += '"';
    }
    stored.append(value);
    if (needsQuotes) {
        stored += '"';
    }
    return stored;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Refuses text that ParseLine would read back differently. A "]" would end the section name early,
// a "=" would move part of the key into the value, and a key starting with "[" would turn its line
// into a header. The key is trimmed for that last test because ParseLine trims the line too.
bool CanStore(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view trimmedKey = Trim(key);
    return !HasLineBreak(section) && !HasLineBreak(key) && !HasLineBreak(value) &&
           section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos &&
           (trimmedKey.empty() || trimmedKey.front() != '[');
}

// The line end new lines get: that of the file's first line, "\n" when it has none.
std::string_view LineEndOf(std::string_view bytes) {
    const std::size_t feed = bytes.find('\n');
    return feed != std::string_view::npos && feed > 0 && bytes[feed - 1] == '\r' ? "\r\n" : "\n";
}

// What must follow line before text is added after it: nothing when it ends with "\n",
// only the "\n" after a lone "\r" (which would otherwise belong to its value), else the
// file's line end.
std::string_view LineEndNeededAfter(std::string_view bytes, const Line& line,
                                    std::string_view lineEnd) {
    if (IsTerminated(bytes, line)) {
        return "";
    }
    // end is smaller than next on an unterminated line just when SplitLines left out a final "\r";
    // adding "\n" completes that pair.
    return line.end < line.next ? std::string_view("\n") : lineEnd;
}

}  // namespace

std::optional<int> ParseLeadingInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !IsDigit(text.front())) {
        return std::nullopt;
    }
    // The limit is 2147483648, one more than INT_MAX, because the negative range reaches that far.
    // Clamping after each digit keeps long input from overflowing: "99999999999" stays at the
    // limit and ends as 2147483647, with a minus sign as -2147483648.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) {
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit);
    }
    const long long value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<int>(value);
}

std::optional<std::string_view> IniDocument::Find(std::string_view section,
                                                  std::string_view key) const {
    section = Trim(section);
    key = Trim(key);
    bool inSection = false;
    for (const Line& line : SplitLines(bytes_)) {
        const ParsedLine parsed = ParseLine(bytes_, line);
        if (parsed.kind == ParsedLine::Kind::kSection) {
            // Set again at each header, so a later section of the same name is searched too when
            // the first lacks the key. Keys before the first header belong to no section and are
            // not found.
            inSection = SameName(parsed.name, section);
        } else if (inSection && parsed.kind == ParsedLine::Kind::kKey &&
                   SameName(parsed.name, key)) {
            return Unquoted(std::string_view(bytes_).substr(parsed.valueBegin,
                                                            parsed.valueEnd - parsed.valueBegin));
        }
    }
    return std::nullopt;
}

bool IniDocument::HasSection(std::string_view section) const {
    section = Trim(section);
    for (const Line& line : SplitLines(bytes_)) {
        const ParsedLine parsed = ParseLine(bytes_, line);
        if (parsed.kind == ParsedLine::Kind::kSection && SameName(parsed.name, section)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string_view> IniDocument::SectionNames() const {
    std::vector<std::string_view> names;
    for (const Line& line : SplitLines(bytes_)) {
        const ParsedLine parsed = ParseLine(bytes_, line);
        if (parsed.kind == ParsedLine::Kind::kSection) {
            names.push_back(parsed.name);
        }
    }
    return names;
}

IniValue IniDocument::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback, std::size_t bufferSize) const {
    const std::string_view value = Find(section, key).value_or(fallback);
    // One byte is set aside for the NUL: a size of 4 leaves room for 3, so "abcd" becomes "abc"
    // with truncated set. Sizes 0 and 1 both leave no room. The fallback is cut in the same way.
    const std::size_t room = bufferSize > 0 ? bufferSize - 1 : 0;
    return IniValue{std::string(value.substr(0, room)), value.size() > room};
}

int IniDocument::ReadInt(std::string_view section, std::string_view key, int fallback) const {
    const std::optional<std::string_view> value = Find(section, key);
    if (!value) {
        return fallback;
    }
    // The fallback also covers a value that is present but has no leading number: "12abc" gives
    // 12, "abc" the fallback.
    return ParseLeadingInt(*value).value_or(fallback);
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    // Checked before anything is edited, so a refused call does not leave a new empty section
    // behind. It covers what AddSection refuses, which is why that result is not tested below.
    if (!CanStore(section, key, value)) {
        return false;
    }
    section = Trim(section);
    key = Trim(key);
    const std::string stored = StoredValue(value);
    if (!HasSection(section)) {
        AddSection(section);
    }
    const std::string_view lineEnd = LineEndOf(bytes_);
    // Taken after AddSection, since its edit changes the bytes these offsets refer to.
    const std::vector<Line> lines = SplitLines(bytes_);

    // Index of the last non-blank line of the first section of that name (its header
    // at least, so there always is one).
    std::size_t lastOfSection = 0;
    int sectionsSeen = 0;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = ParseLine(bytes_, lines[i]);
        if (parsed.kind == ParsedLine::Kind::kSection) {
            inSection = SameName(parsed.name, section);
            sectionsSeen += inSection ? 1 : 0;
        } else if (inSection && parsed.kind == ParsedLine::Kind::kKey &&
                   SameName(parsed.name, key)) {
            // Returning at once matters: the replacement may change the length, and the offsets in
            // lines would no longer fit.
            bytes_.replace(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin, stored);
            return true;
        }
        // Searching covers all sections of that name, as in Find, but a new key goes into the
        // first one. Skipping blank lines puts it above the gap before the next header: with
        // "[a]\nx=1\n\n[b]\n", y=2 is inserted at byte 8, right after the x line.
        if (inSection && sectionsSeen == 1 && !IsBlankLine(bytes_, lines[i])) {
            lastOfSection = i;
        }
    }

    const Line& previous = lines[lastOfSection];
    std::string addition(LineEndNeededAfter(bytes_, previous, lineEnd));
    addition.append(key).append("=").append(stored).append(lineEnd);
    bytes_.insert(previous.next, addition);
    return true;
}

bool IniDocument::AddSection(std::string_view section) {
    if (HasLineBreak(section) || section.find(']') != std::string_view::npos) {
        return false;
    }
    section = Trim(section);
    if (HasSection(section)) {
        return true;
    }
    const std::string_view lineEnd = LineEndOf(bytes_);
    const std::vector<Line> lines = SplitLines(bytes_);
    std::string addition;
    if (!lines.empty()) {
        const Line& last = lines.back();
        addition += LineEndNeededAfter(bytes_, last, lineEnd);
        // Leaves one blank line between the old text and the new header: "[a]\nx=1\n" becomes
        // "[a]\nx=1\n\n[b]\n". A last line that is already blank serves as that gap.
        if (!IsBlankLine(bytes_, last)) {
            addition += lineEnd;
        }
    }
    addition.append("[").append(section).append("]").append(lineEnd);
    bytes_ += addition;
    return true;
}

std::optional<IniDocument> LoadIniFile(const std::string& path) {
    File file;
    // O_NONBLOCK lets the open return at once on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. Both are then turned away by the regular file
    // test.
    if (!file.Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY)) {
        // Missing and unreadable must stay distinct: WriteIniString may start a new file from the
        // first, but on the second it has to stop, or it would replace existing settings with a
        // single key.
        return errno == ENOENT ? std::optional<IniDocument>(IniDocument()) : std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t got = 0;
    // A file that shrank after fstat ends the read early with errno 0; the bytes that were read
    // are kept, and the resize drops the rest.
    if (!file.ReadAt(0, bytes.data(), bytes.size(), &got) && errno != 0) {
        return std::nullopt;
    }
    bytes.resize(got);
    return IniDocument(std::move(bytes));
}

bool SaveIniFile(const std::string& path, const IniDocument& document) {
    if (path.empty()) {
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A bare file name has an empty parent path and needs no folder.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            return false;
        }
    }
    return WriteFileAtomic(path, document.bytes());
}

IniValue ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view fallback, std::size_t bufferSize) {
    // The document is a temporary, which is fine because ReadString copies the text into the
    // IniValue.
    return LoadIniFile(path).value_or(IniDocument()).ReadString(section, key, fallback, bufferSize);
}

int ReadIniInt(const std::string& path, std::string_view section, std::string_view key,
               int fallback) {
    return LoadIniFile(path).value_or(IniDocument()).ReadInt(section, key, fallback);
}

bool WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value) {
    std::optional<IniDocument> document = LoadIniFile(path);
    if (!document) {
        return false;
    }
    // A copy, not a reference, because Set edits the bytes it is compared with.
    const std::string before = document->bytes();
    if (!document->Set(section, key, value)) {
        return false;
    }
    // An unchanged file (the value was already there) is not rewritten.
    return document->bytes() == before || SaveIniFile(path, *document);
}

}  // namespace trovine
