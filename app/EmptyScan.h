// EmptyScan: the words both front ends use for a scan that selected no file, naming the
// database's directories and the wildcards that none of their files matched. Each front
// end goes on to say how to change them (trv's options, the window's Settings dialog).
#pragma once

#include <string>
#include <string_view>

namespace trovine {

// "No file in <directories> matches the wildcards "<wildcards>": nothing was scanned.",
// or, without directories, "Nothing was scanned: the database has no directories."
std::string NothingScannedText(std::string_view directories, std::string_view wildcards);

}  // namespace trovine
