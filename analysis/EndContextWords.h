// EndContextWords: the process-wide set of identifiers that end a completed top-level
// context (by default "END_MESSAGE_MAP" and "END_DISPATCH_MAP", closing a message-map
// macro that has no body of its own). A program loads it once at start-up from the
// profile string list "EndContextWords" (LoadEndContextWords); later changes to the
// profile take effect after a restart. Until it is loaded or set, the set is empty.
// Lookups are exact and case-sensitive.
// Threads: handlers on several threads may look words up at once; loading or setting
// the set must not overlap with lookups.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trovine {

// True when word is in the set.
bool IsEndContextWord(std::string_view word);

// Replaces the set with the profile string list "EndContextWords".
void LoadEndContextWords();

// Replaces the set.
void SetEndContextWords(const std::vector<std::string>& words);

}  // namespace trovine
