/*
 * Compares the byte search with std::string_view::find, which serves as the definition of the
 * right answer. One helper tries a text and pattern from each start position, and the two tests
 * feed it first chosen edge cases and then generated texts.
 */
#include "analysis/ByteSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/analysis/WordListing.h"

namespace trovine::bytes {
namespace {

void ExpectFindsAsTheLibrary(std::string_view text, std::string_view bytes) {
    // The last start lies one past the end. There even an empty pattern is not found, while at the
    // end itself it is: in 40 bytes, start 40 gives 40 and start 41 gives npos.
    for (std::size_t from = 0; from <= text.size() + 1; ++from) {
        ASSERT_EQ(Find(text, bytes, from), text.find(bytes, from))
            << "\"" << testing::Escaped(std::string(bytes)) << "\" from " << from << " in \""
            << testing::Escaped(std::string(text)) << "\"";
    }
}

TEST(ByteSearchTest, FindsWhatTheLibraryFinds) {
    // Forty bytes are two 16-byte steps and a half, so a match behind the filler begins in the
    // middle of the third step.
    const std::string filler(40, '.');
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"at the start", "push_back" + filler, "push_back"},
        {"at the very end", filler + "push_back", "push_back"},
        {"first and last bytes match, the middle does not", filler + "pxxxxxxxk" + filler,
         "push_back"},
        {"overlapping occurrences", filler + "aaaaaaaaaaaaaaaaaaaaab", "aab"},
        {"two bytes", filler + "ab" + filler + "ab", "ab"},
        {"one byte", filler + "x" + filler, "x"},
        {"no bytes", filler, ""},
        {"longer than the text", "abc", "abcd"},
        {"a text shorter than one step", "xpush_back", "push_back"},
        {"nowhere", filler + filler, "push_back"},
        {"bytes above 0x7F", filler + "\xe2\x80\x9c" + filler, "\xe2\x80\x9c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFindsAsTheLibrary(c.text, c.bytes);
    }
}

// Texts of few different bytes, so that first and last bytes match often, with the
// bytes put in at every place of a 16-byte step.
TEST(ByteSearchTest, FindsWhatTheLibraryFindsInGeneratedTexts) {
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::string alphabet = "abc_";
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(1 + random() % 6, ' ');
        for (char& c : bytes) {
            c = alphabet[random() % alphabet.size()];
        }
        std::string text(random() % 80, ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        // A pattern of six letters out of four has 4096 forms and would seldom turn up by chance,
        // so about half the rounds put it in, possibly at the very end.
        if (random() % 2 == 0) {
            text.insert(random() % (text.size() + 1), bytes);
        }
        ExpectFindsAsTheLibrary(text, bytes);
    }
}

}  // namespace
}  // namespace trovine::bytes
