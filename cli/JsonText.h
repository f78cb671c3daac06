// Text for JSON output. The engine works on bytes that may be in any encoding, while
// JSON strings are Unicode: a text that is valid UTF-8 is kept as it is, and any other
// text is read as Latin-1 (each byte one character), the same rule the GUI follows when
// it shows bytes.
#pragma once

#include <string>
#include <string_view>

namespace trovine {

// True for well-formed UTF-8: no stray or missing continuation bytes, no overlong forms,
// no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// bytes as UTF-8: unchanged when valid UTF-8, else decoded as Latin-1.
std::string JsonText(std::string_view bytes);

}  // namespace trovine
