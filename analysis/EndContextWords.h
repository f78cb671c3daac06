// EndContextWords: the process-wide set of identifiers that end a completed top-level
// context (by default "END_MESSAGE_MAP" and "END_DISPATCH_MAP", closing a message-map
// macro that has no body of its own). It is read once per process from the profile
// string list "EndContextWords" on the first lookup and kept; later changes to the
// profile take effect after a restart. Lookups are exact and case-sensitive.
// Not synchronised: analysis runs on one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trovine {

// True when word is in the set (loading it from the profile on the first call).
bool IsEndContextWord(std::string_view word);

// Replaces the set, loaded or not; later lookups no longer read the profile.
void SetEndContextWords(const std::vector<std::string>& words);

}  // namespace trovine
