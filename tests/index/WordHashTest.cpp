#include <gtest/gtest.h>

#include <set>
#include <string>

#include "index/WordHash.h"

namespace trovine {
namespace {

// Words of every length up to three chunks, compared with copies at other addresses
// and with every variant that differs in one byte: the pieces SameWord and HashWord
// read must cover each byte, whatever the length.
TEST(WordHash, EveryByteCountsAtEveryLength) {
    for (std::size_t size = 0; size <= 24; ++size) {
        std::string word;
        for (std::size_t i = 0; i < size; ++i) {
            word += static_cast<char>('a' + i);
        }
        const std::string copy = "_" + word;  // same bytes, another alignment
        const std::string_view same(copy.data() + 1, size);
        EXPECT_TRUE(SameWord(word, same)) << size;
        EXPECT_EQ(HashWord(word), HashWord(same)) << size;

        std::set<std::uint64_t> hashes = {HashWord(word)};
        for (std::size_t i = 0; i < size; ++i) {
            std::string variant = word;
            variant[i] = static_cast<char>(variant[i] ^ 0x80);
            EXPECT_FALSE(SameWord(word, variant)) << size << ", byte " << i;
            EXPECT_TRUE(hashes.insert(HashWord(variant)).second) << size << ", byte " << i;
        }
        EXPECT_FALSE(SameWord(word, word + "x")) << size;
        EXPECT_NE(HashWord(word), HashWord(word + '\0')) << size;
    }
}

}  // namespace
}  // namespace trovine
