/*
 * Keeps the words in one function-local static set; loading goes through the setter, which
 * replaces the whole set, so earlier words never linger.
 */
#include "analysis/EndContextWords.h"

#include <functional>
#include <unordered_set>

#include "Utils/TextUtil.h"

namespace trovine {

namespace {

// The is_transparent tag here and in std::equal_to<> lets find take a string_view without building
// a std::string.
struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const {
        return std::hash<std::string_view>{}(word);
    }
};

using WordSet = std::unordered_set<std::string, WordHash, std::equal_to<>>;

WordSet& Words() {
    static WordSet words;
    return words;
}

}  // namespace

bool IsEndContextWord(std::string_view word) {
    const WordSet& words = Words();
    return words.find(word) != words.end();
}

void LoadEndContextWords() {
    SetEndContextWords(ReadStringList("EndContextWords"));
}

void SetEndContextWords(const std::vector<std::string>& words) {
    Words() = WordSet(words.begin(), words.end());
}

}  // namespace trovine
