// Byte classes shared by the lexers and the word scanners. Letters and digits are ASCII;
// bytes above 0x7F belong to none of the ASCII classes.
#pragma once

#include <array>

namespace trovine::bytes {

enum : unsigned char {
    kIdentStart = 1,  // A-Z, a-z, "_"
    kDigit = 2,       // 0-9
    kOctal = 4,       // 0-7
    kHex = 8,         // 0-9, a-f, A-F
    kBlank = 16,      // tab, vertical tab, form feed, blank (white space other than newlines)
    kHigh = 32,       // 0x80-0xFF
    kLineFeed = 64,   // "\n"
};

constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> classes{};
    for (int c = 'a'; c <= 'z'; ++c) {
        classes[c] |= kIdentStart;
        classes[c - 'a' + 'A'] |= kIdentStart;
    }
    classes['_'] |= kIdentStart;
    for (int c = '0'; c <= '9'; ++c) {
        classes[c] |= kDigit | kHex | (c <= '7' ? kOctal : 0);
    }
    for (int c = 'a'; c <= 'f'; ++c) {
        classes[c] |= kHex;
        classes[c - 'a' + 'A'] |= kHex;
    }
    for (int c : {'\t', '\v', '\f', ' '}) {
        classes[c] |= kBlank;
    }
    for (int c = 0x80; c <= 0xFF; ++c) {
        classes[c] |= kHigh;
    }
    classes['\n'] |= kLineFeed;
    return classes;
}

inline constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

inline bool Is(char c, unsigned char classBits) {
    return (kClasses[static_cast<unsigned char>(c)] & classBits) != 0;
}
inline bool IsIdentStart(char c) {
    return Is(c, kIdentStart);
}
inline bool IsIdentChar(char c) {
    return Is(c, kIdentStart | kDigit);
}
inline bool IsDigit(char c) {
    return Is(c, kDigit);
}
// A byte that starts a run of white space: a blank or a line end.
inline bool IsWhiteSpace(char c) {
    return Is(c, kBlank) || c == '\n' || c == '\r';
}

}  // namespace trovine::bytes
