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

namespace word_hash_detail {

inline std::uint64_t Load64(const char* p) {
    std::uint64_t value;
    std::memcpy(&value, p, 8);
    return value;
}

inline std::uint64_t Load32(const char* p) {
    std::uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

// The end of a word, read without a loop: its last eight bytes (which cover whatever
// the eight-byte chunks before them left), or for a shorter word two overlapping
// four-byte pieces, or the first, middle and last byte. With the length and the
// chunks, they fix the word.
inline std::uint64_t Tail(const char* p, std::size_t size) {
    if (size >= 8) {
        return Load64(p + size - 8);
    }
    if (size >= 4) {
        return (Load32(p) << 32) | Load32(p + size - 4);
    }
    if (size > 0) {
        const auto byte = [p](std::size_t i) {
            return std::uint64_t{static_cast<unsigned char>(p[i])};
        };
        return (byte(0) << 16) | (byte(size / 2) << 8) | byte(size - 1);
    }
    return 0;
}

// The 128-bit product of a and b, its halves folded together: every bit of a reaches
// bits above and below it.
inline std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

}  // namespace word_hash_detail

inline std::uint64_t HashWord(std::string_view word) {
    using namespace word_hash_detail;
    const char* p = word.data();
    const std::size_t size = word.size();
    std::uint64_t hash = size ^ 0x9E3779B97F4A7C15ull;
    for (std::size_t done = 0; done + 8 < size; done += 8) {
        hash = Mix(hash ^ Load64(p + done), 0xFF51AFD7ED558CCDull);
    }
    return Mix(hash ^ Tail(p, size), 0xC4CEB9FE1A85EC53ull);
}

// Equality of two words, inline: words are short, and a scan compares one per
// occurrence and one per item.
inline bool SameWord(std::string_view a, std::string_view b) {
    using namespace word_hash_detail;
    const std::size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    std::size_t done = 0;
    for (; done + 8 < size; done += 8) {
        if (Load64(a.data() + done) != Load64(b.data() + done)) {
            return false;
        }
    }
    return Tail(a.data(), size) == Tail(b.data(), size);
}

struct HashedWord {
    explicit HashedWord(std::string_view word) : text(word), hash(HashWord(word)) {}
    HashedWord(std::string_view word, std::uint64_t wordHash) : text(word), hash(wordHash) {}

    std::string_view text;
    std::uint64_t hash;  // HashWord(text)
};

}  // namespace trovine
