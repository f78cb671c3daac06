// HashWord: the hash of a word for the hash tables of a scan (the words of a file, the
// word table), and SameWord, their equality. Words are short and hashed once per
// occurrence, so both read eight bytes at a time; the hash is not meant to resist
// crafted collisions. HashedWord carries a word with its hash from where it was
// computed to the tables that look the word up.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace trovine {

inline std::uint64_t HashWord(std::string_view word) {
    std::uint64_t hash = word.size() * 0x9E3779B97F4A7C15ull;
    const char* p = word.data();
    std::size_t left = word.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        hash = (hash ^ chunk) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    std::uint64_t tail = 0;
    for (std::size_t k = 0; k < left; ++k) {
        tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
    }
    hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 29);
}

// Equality of two words, inline: words are short, and a scan compares one per
// occurrence and one per item.
inline bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    std::size_t left = a.size();
    for (; left >= 8; x += 8, y += 8, left -= 8) {
        std::uint64_t u;
        std::uint64_t v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        if (u != v) {
            return false;
        }
    }
    for (; left > 0; --left) {
        if (*x++ != *y++) {
            return false;
        }
    }
    return true;
}

struct HashedWord {
    explicit HashedWord(std::string_view word) : text(word), hash(HashWord(word)) {}
    HashedWord(std::string_view word, std::uint64_t wordHash) : text(word), hash(wordHash) {}

    std::string_view text;
    std::uint64_t hash;  // HashWord(text)
};

}  // namespace trovine
