// Byte runs: where a run of bytes of one set ends, looked for 16 bytes at a time where
// the processor can (SSE2), else byte by byte. The lexers pass identifiers, blanks and
// the insides of comments this way: a byte loop pays a mispredicted branch at the end of
// nearly every run, whose lengths vary.
//
// A set is a type with `static bool One(char)` and, with SSE2, `static __m128i
// Sixteen(__m128i)`: the bytes of the set among 16, as 0xFF bytes.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "analysis/ByteClasses.h"

namespace trovine::bytes {

// The first position in [p, end) whose byte is not in Set.
template <class Set>
inline const char* RunEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto inSet = static_cast<unsigned>(_mm_movemask_epi8(Set::Sixteen(v)));
        if (inSet != 0xFFFF) {
            return p + __builtin_ctz(~inSet);
        }
        p += 16;
    }
#endif
    while (p < end && Set::One(*p)) {
        ++p;
    }
    return p;
}

#if defined(__SSE2__)
namespace runs_detail {

inline __m128i InRange(__m128i v, char low, char high) {
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(low - 1))),
                         _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(high + 1))));
}

inline __m128i Equals(__m128i v, char c) {
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}

}  // namespace runs_detail
#endif

// A-Z, a-z, 0-9 and "_".
struct IdentBytes {
    static bool One(char c) { return IsIdentChar(c); }
#if defined(__SSE2__)
    static __m128i Sixteen(__m128i v) {
        using namespace runs_detail;
        // Setting bit 5 maps A-Z onto a-z and no other byte onto them; bytes above 0x7F
        // stay negative and outside every range.
        const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
        return InRange(folded, 'a', 'z') | InRange(v, '0', '9') | Equals(v, '_');
    }
#endif
};

// Tab, vertical tab, form feed and blank: white space other than line ends.
struct BlankBytes {
    static bool One(char c) { return Is(c, kBlank); }
#if defined(__SSE2__)
    static __m128i Sixteen(__m128i v) {
        using namespace runs_detail;
        return Equals(v, ' ') | Equals(v, '\t') | InRange(v, '\v', '\f');
    }
#endif
};

// Every byte except the Stops.
template <char... Stops>
struct AllBut {
    static bool One(char c) { return ((c != Stops) && ...); }
#if defined(__SSE2__)
    static __m128i Sixteen(__m128i v) {
        using namespace runs_detail;
        return ~(Equals(v, Stops) | ...);
    }
#endif
};

}  // namespace trovine::bytes
