// Utf16: the bytes of a text saved as UTF-16 with a byte-order mark, for fixtures of
// files that Windows editors write that way.
#pragma once

#include <string>
#include <string_view>

namespace trovine::testing {

// text, which must be ASCII, as UTF-16 little-endian (or big-endian) behind its mark.
inline std::string AsciiAsUtf16(std::string_view text, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) {
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }
    return bytes;
}

}  // namespace trovine::testing
