// EndContextWords: the process-wide set of identifiers that end a completed top-level
// context (by default "END_MESSAGE_MAP" and "END_DISPATCH_MAP", closing a message-map
// macro that has no body of its own). It is read once per process from the profile
// string list "EndContextWords" on the first lookup and kept; later changes to the
// profile take effect after a restart. Lookups are exact and case-sensitive.
// Threads: once loaded, the set is only read, so handlers on several threads may look
// words up; the first lookup (which loads it) and SetEndContextWords must not overlap
// with other lookups.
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
