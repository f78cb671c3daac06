// IniFile: the private-profile INI files of the program (the application profile, the
// master file of a database). A file is a sequence of lines: "[name]" opens a section,
// "key=value" sets a key of the section above it, and every other line is kept as it
// is and otherwise ignored. Section and key names match with ASCII case ignored and
// blanks around them trimmed. A value is the text after the first "=", blanks around it
// trimmed and one pair of enclosing double quotes removed. When a section or key occurs
// twice, the first occurrence in the file wins, for reading and for writing alike.
//
// IniDocument holds a file's bytes in memory and edits them in place: an edit changes
// only the line of the key it sets (or adds lines), so every other byte of the file
// stays as it was. The free functions read or update a file on disk in one call; a
// missing or unreadable file reads as empty, and an update replaces the file
// atomically, so a crash never leaves a half-written profile.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trovine {

// A string value read through a buffer of limited size. A value of exactly
// bufferSize - 1 bytes fills the buffer without being truncated; callers that treat a
// full buffer as an error test text.size().
struct IniValue {
    std::string text;
    bool truncated = false;  // the value (or default) was longer than the buffer allowed
};

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string bytes) : bytes_(std::move(bytes)) {}

    // The file's bytes, with the edits made so far.
    const std::string& bytes() const { return bytes_; }

    // The value of key in section, or none when the section or key is missing.
    // The view points into bytes() and is valid until the next edit.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    // The names of the sections in file order, trimmed, each as often as it occurs.
    // The views point into bytes() and are valid until the next edit.
    std::vector<std::string_view> SectionNames() const;

    // The value, or fallback when missing, cut to bufferSize - 1 bytes (the room a
    // C buffer of bufferSize bytes has beside its terminating NUL).
    IniValue ReadString(std::string_view section, std::string_view key, std::string_view fallback,
                        std::size_t bufferSize) const;
    // An optional sign and the leading decimal digits of the value (clamped to the int
    // range); fallback when the value is missing or does not begin that way.
    int ReadInt(std::string_view section, std::string_view key, int fallback) const;

    // Sets key in section to value: the first line of the key gets the new value; a missing
    // key is added after the last line of its section, a missing section at the end.
    // Values with blanks at either end, or enclosed in double quotes, are written inside
    // double quotes so that they read back unchanged. New lines use the line end of the
    // file's first line ("\n" when there is none). Returns false, changing nothing, when
    // the text cannot be stored: a line break in any of them, "]" in the section name, or
    // "=" in the key or a key starting with "[".
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Adds an empty section at the end unless one of that name exists. False, changing
    // nothing, when the name holds a line break or "]".
    bool AddSection(std::string_view section);

private:
    std::string bytes_;
};

// Reads the file at path. A missing file gives an empty document; none when the file
// exists but cannot be read or is not a regular file. Never blocks on a FIFO.
std::optional<IniDocument> LoadIniFile(const std::string& path);
// Writes the document to path with WriteFileAtomic, creating the folders on the way.
bool SaveIniFile(const std::string& path, const IniDocument& document);

// An optional sign and the leading decimal digits of text after optional blanks,
// clamped to the int range; none when text does not begin that way.
std::optional<int> ParseLeadingInt(std::string_view text);

// One-call reads: a file that is missing or cannot be read gives the fallback.
IniValue ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view fallback, std::size_t bufferSize);
int ReadIniInt(const std::string& path, std::string_view section, std::string_view key,
               int fallback);
// Loads, sets and saves in one call; creates the file (and its folders) when missing.
// False when the value cannot be stored (see IniDocument::Set), the file cannot be read
// or it cannot be written; then the file is left as it was.
bool WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value);

}  // namespace trovine
