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

#include <string>

namespace trovine {

// Turns the bytes of a whole file into its source text, in place.
void ToSourceText(std::string& text);

// ReadWholeFile without line-end conversion, then ToSourceText. Failures as ReadWholeFile.
bool ReadSourceText(std::string& out, const std::string& path);

}  // namespace trovine
