/*
 * Converts arbitrary bytes to valid UTF-8 and checks the result against fixed cases, then feeds
 * random bytes through the JSON writer to look for a text it would refuse.
 */
#include "cli/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace trovine {
namespace {

TEST(JsonText, KeepsValidUtf8AndReadsAnythingElseAsLatin1) {
    // In the invalid cases each byte from 0x80 up becomes a two-byte character: "\xe9" turns into
    // "\xc3\xa9". Overlong forms, surrogates and values above U+10FFFF are well-shaped sequences
    // but still count as invalid.
    const struct {
        const char* label;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"ascii", "abc", "abc"},
        {"two-byte", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"three-byte", "\xe2\x82\xac", "\xe2\x82\xac"},
        {"four-byte", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"latin-1", "caf\xe9", "caf\xc3\xa9"},
        {"overlong", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
        {"surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
        {"cut short", "a\xe2\x82", "a\xc3\xa2\xc2\x82"},
        {"stray continuation", "\x80", "\xc2\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(JsonText(c.bytes), c.text);
    }
}

// Whatever the bytes, the JSON writer accepts the text (it refuses invalid UTF-8).
TEST(JsonText, EveryTextCanBeWrittenAsJson) {
    // The fixed seed repeats the same inputs in each run, so a failing n can be reproduced.
    std::mt19937 random(42);
    for (int n = 0; n < 200000; ++n) {
        std::string bytes(1 + random() % 5, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() % 0x100);
        }
        EXPECT_NO_THROW(nlohmann::json(JsonText(bytes)).dump()) << n;
    }
}

}  // namespace
}  // namespace trovine
