// Word order and word matching: the one order every word sequence of a database follows
// (word table, word list file, enumeration), the case-insensitive comparisons of the
// prefix search, the "*" pattern match and the category mask test. Case folding here
// means ASCII only: the letters A-Z become a-z; every other byte is compared as an
// unsigned value. All functions are stateless and work on byte strings.
#pragma once

#include <string_view>

#include "Utils/CategoryFlags.h"

namespace trovine {

// The word order: case-folded bytes first, then the unfolded bytes, so "Foo" < "foo"
// and "_x" < "ax" < "Zx". Returns <0, 0 or >0.
int CompareWords(std::string_view a, std::string_view b);

// Case-folded comparison only (the prefix search): <0, 0 or >0.
int CompareFolded(std::string_view a, std::string_view b);

// The wildcard match: the pattern is split at every "*"; ignoring case, the first part
// must start the text and each later part must occur after the previous part's match
// (leftmost occurrence). Nothing is required after the last part, so "ab" matches
// "abc". An empty pattern matches every text.
bool MatchesPattern(std::string_view text, std::string_view pattern);

// True when flags have one of the mask's occurrence categories (code, strings,
// comments) and every one of FlagLevel0, FlagNested and FlagClassName that the mask has.
bool MatchesCategoryMask(CategoryFlags mask, CategoryFlags flags);

}  // namespace trovine
