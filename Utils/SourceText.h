// SourceText: the text a source file's words are read from, the same for the scan, the
// items of a file and the call finder. A file that begins with a UTF-16 byte-order mark
// (FF FE little-endian, FE FF big-endian) is converted to UTF-8, the mark dropped; a
// UTF-8 byte-order mark (EF BB BF) is dropped. Every other file is its bytes as they
// are: no code page is converted, and UTF-16 without a mark is not recognised.
//
// Conversion: surrogate pairs give their one character; an unpaired surrogate, and a
// final odd byte, give U+FFFD. Line ends stay as they are ("\r\n" in UTF-16 is "\r\n"
// after), so lines count the same. Files without a mark cost a look at two bytes.
#pragma once

#include <cstddef>
#include <string>

#include "Utils/FileUtil.h"

namespace trovine {

// Turns the bytes of a whole file into its source text, in place.
void ToSourceText(std::string& text);

// ReadWholeFile without line-end conversion, then ToSourceText. Failures and signature as
// ReadWholeFile.
bool ReadSourceText(std::string& out, const std::string& path, FileSignature* signature = nullptr);

// The calling thread's text buffer, for readers that are done with a file's text before
// they read the next one: it serves file after file, so that reading a file touches
// memory that is already there. It has room for kLargestKeptText bytes from the start,
// offered for huge pages. One buffer for all such readers, since each buffer costs fresh
// memory.
std::string& ThreadTextBuffer();

// This guard gives a text buffer's memory back when it leaves its scope holding room
// for more than kLargestKeptText bytes: an unusually large file's is not kept.
class ReleaseWhenLarge {
public:
    static constexpr std::size_t kLargestKeptText = std::size_t{4} << 20;

    explicit ReleaseWhenLarge(std::string& buffer) : buffer_(buffer) {}
    ~ReleaseWhenLarge() {
        if (buffer_.capacity() > kLargestKeptText) {
            std::string().swap(buffer_);
        }
    }
    ReleaseWhenLarge(const ReleaseWhenLarge&) = delete;
    ReleaseWhenLarge& operator=(const ReleaseWhenLarge&) = delete;

private:
    std::string& buffer_;
};

}  // namespace trovine
