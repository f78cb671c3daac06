// NearestCommand: the command a mistyped word most likely meant, for the message that
// names an unknown command. Only an obvious match is offered: one command alone at the
// smallest distance, and close enough that the word reads as a slip rather than another
// word.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trovine {

// The number of single-character insertions, deletions, substitutions and swaps of
// neighbours that turn a into b (letters compared without case).
std::size_t EditDistance(std::string_view a, std::string_view b);

// The command within two edits of word, with fewer edits than word has letters and at
// most half as many as the command has, when no other command is as near; none otherwise.
std::optional<std::string> NearestCommand(std::string_view word,
                                          const std::vector<std::string>& commands);

}  // namespace trovine
