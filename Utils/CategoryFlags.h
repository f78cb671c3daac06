// Category flags: the 32-bit set recorded per occurrence (and OR-ed per word and file)
// telling where a word occurs. Word extraction sets them; the word database stores them
// and filters by them. A category mask sent with a word enumeration uses the same bits.
#pragma once

#include <cstdint>

namespace trovine {

using CategoryFlags = std::uint32_t;

inline constexpr CategoryFlags FlagCode = 0x0001;             // in program code
inline constexpr CategoryFlags FlagStrings = 0x0002;          // in a string literal
inline constexpr CategoryFlags FlagComments = 0x0004;         // in a comment
inline constexpr CategoryFlags FlagDirective = 0x0008;        // in a preprocessor line
inline constexpr CategoryFlags FlagClassDefinition = 0x0010;  // the name of a class definition
inline constexpr CategoryFlags FlagLevel0 = 0x0080;           // at nesting depth 0
inline constexpr CategoryFlags FlagClassName = 0x0100;        // an identifier right after "class"
inline constexpr CategoryFlags FlagNested = 0x1000;           // at a nesting depth above 0

// The union of the three occurrence categories code, strings and comments.
inline constexpr CategoryFlags kOccurrenceCategories = FlagCode | FlagStrings | FlagComments;

}  // namespace trovine
