// WordListFile: the word list file "Symbols.txt", one line per word in word order:
// the word (cut before its first line feed or tab), a tab, the flags as a signed
// decimal number and "\r\n". Readers take any run of "\r" and "\n" as one line end.
// A line is read in chunks of at most 1002 bytes (longer lines are not supported:
// their rest reads as the next line).
//
// WordListReader holds the file open with the exclusive lock while it is open and
// reads it through a small window, so a prefix search costs a few small reads per
// probe (about 2 KB) instead of reading the file. The line it returns is a view valid
// until its next call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "Utils/CategoryFlags.h"
#include "platform/File.h"

namespace trovine {

// Rewrites the word list file from words given in word order. Opening creates the
// file anew (raising "Cannot open file '%s'\n\n%s"); Add and Finish raise a write
// error. What is written goes to the disk as it goes (WritebackPacer).
class WordListWriter {
public:
    explicit WordListWriter(const std::string& path);
    void Add(std::string_view word, CategoryFlags flags);
    // Writes what is buffered; call it once, after the last word.
    void Finish();
    // Flushes the file to disk; raises a write error.
    void Sync();

private:
    std::string path_;
    File file_;
    std::string buffer_;
    std::uint64_t offset_ = 0;
    WritebackPacer writeback_;
};

// Splits a word list line at its first tab into the word and its flags (read with the
// rules of atoi); a line without a tab is all word, with flags 0.
std::pair<std::string_view, CategoryFlags> SplitWordLine(std::string_view line);

class WordListReader {
public:
    static constexpr std::size_t kMaxLine = 1002;

    explicit WordListReader(std::string path) : path_(std::move(path)) {}

    // Opens the file for reading with the exclusive lock; raises "Cannot open file '%s'".
    void Open();
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    std::uint64_t Length() const { return length_; }

    struct Line {
        std::string_view text;  // without line ends
        std::uint64_t start;    // offset of the line's first byte
        std::uint64_t next;     // offset after the line and the line ends that follow
    };
    // The line at or after position (leading line ends are skipped); an empty text
    // means the end of the file.
    Line ReadLine(std::uint64_t position);

    // Binary search by byte offset: the start of the first line that does not compare
    // below prefix, ignoring case (the end of the file when there is none).
    std::uint64_t FindPrefix(std::string_view prefix);
    // The start of the first line that matches pattern (whole line), else the end.
    std::uint64_t FindFirstMatch(std::string_view pattern);

    // Bytes read from the file since it was opened.
    std::uint64_t BytesRead() const { return bytesRead_; }

private:
    // Makes the window hold [offset, offset + size), clipped to the file's end.
    void Fill(std::uint64_t offset, std::size_t size, std::size_t readAhead);
    std::uint64_t SkipLineEnds(std::uint64_t position, std::size_t readAhead);
    std::uint64_t LineStartAtOrAfter(std::uint64_t position);
    Line ReadLine(std::uint64_t position, std::size_t readAhead);

    std::string path_;
    File file_;
    std::uint64_t length_ = 0;
    std::string window_;
    std::uint64_t windowStart_ = 0;
    std::string line_;
    std::uint64_t bytesRead_ = 0;
};

}  // namespace trovine
