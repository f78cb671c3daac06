// Byte search: where a string of bytes next occurs in a text, the answer of
// std::string_view::find. The walks look for one word through whole texts; the library's
// search stops at every byte equal to the word's first (in source text, most letters
// are everywhere) and compares from there. Here, with SSE2, 16 starting positions are
// tried at once and only those whose first and last bytes both match are compared.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trovine::bytes {

// The first position at or after from where bytes occur in text; npos when they do not
// (as text.find(bytes, from), also for empty bytes and from past the end).
inline std::size_t Find(std::string_view text, std::string_view bytes, std::size_t from = 0) {
#if defined(__SSE2__)
    const std::size_t length = bytes.size();
    // One byte is best found by memchr, which find uses; a text too short for one step
    // of 16 is searched as find searches it.
    if (length < 2 || from > text.size() || text.size() - from < length + 15) {
        return text.find(bytes, from);
    }
    const __m128i first = _mm_set1_epi8(bytes.front());
    const __m128i last = _mm_set1_epi8(bytes.back());
    const char* p = text.data() + from;
    const char* const end = text.data() + text.size();
    // Each step tries the 16 positions from p: their first bytes at p, their last bytes
    // at p + length - 1, both loads within the text.
    for (; end - p >= static_cast<std::ptrdiff_t>(length + 15); p += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + length - 1));
        auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        while (candidates != 0) {
            const int at = __builtin_ctz(candidates);
            if (std::memcmp(p + at + 1, bytes.data() + 1, length - 2) == 0) {
                return static_cast<std::size_t>(p - text.data()) + static_cast<std::size_t>(at);
            }
            candidates &= candidates - 1;
        }
    }
    return text.find(bytes, static_cast<std::size_t>(p - text.data()));
#else
    return text.find(bytes, from);
#endif
}

}  // namespace trovine::bytes
