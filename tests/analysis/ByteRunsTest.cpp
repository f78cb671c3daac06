#include "analysis/ByteRuns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/analysis/WordListing.h"

namespace trovine::bytes {
namespace {

// The end of the run as a byte loop finds it.
template <class Set>
const char* RunEndByBytes(const char* p, const char* end) {
    while (p < end && Set::One(*p)) {
        ++p;
    }
    return p;
}

// Bytes on both sides of every boundary the sets draw: letters and their neighbours,
// digits, blanks and line ends, the comment signs, and bytes above 0x7F (negative as
// signed chars) whose low bits look like letters.
const std::string kAlphabet =
    std::string("azAZ09_@[`{/:;*\\\n\r \t\v\f\x01\x1f\x7f") + "\x80\xc1\xda\xe1\xfa\xff";

template <class Set>
void ExpectSameEnd(const std::string& text, const char* name) {
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p <= end; ++p) {
        ASSERT_EQ(RunEnd<Set>(p, end) - text.data(), RunEndByBytes<Set>(p, end) - text.data())
            << name << " from " << (p - text.data()) << " in \"" << testing::Escaped(text) << "\"";
    }
}

// filler: a byte of the set.
template <class Set>
void ExpectSameRunsAsByBytes(const char* name, char filler) {
    // Every byte value, at every place of a 16-byte step and of the bytes after it.
    for (int c = 0; c < 256; ++c) {
        for (std::size_t at = 0; at < 20; ++at) {
            std::string text(36, filler);
            text[at] = static_cast<char>(c);
            ExpectSameEnd<Set>(text, name);
        }
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::uniform_int_distribution<int> sameAgain(0, 3);
    for (int round = 0; round < 3000; ++round) {
        // Repeated bytes make the long runs that cross 16-byte steps.
        std::string text;
        const std::size_t length = static_cast<std::size_t>(round % 70);
        while (text.size() < length) {
            text += text.empty() || sameAgain(random) == 0 ? kAlphabet[pick(random)] : text.back();
        }
        ExpectSameEnd<Set>(text, name);
    }
}

TEST(ByteRunsTest, RunsEndWhereAByteLoopEndsThem) {
    ExpectSameRunsAsByBytes<IdentBytes>("identifier bytes", 'q');
    ExpectSameRunsAsByBytes<BlankBytes>("blanks", ' ');
    ExpectSameRunsAsByBytes<AllBut<'\n', '\r'>>("up to a line end", 'x');
    ExpectSameRunsAsByBytes<AllBut<'*', '\n', '\r', '\\'>>("up to a comment's sign", 'x');
}

}  // namespace
}  // namespace trovine::bytes
