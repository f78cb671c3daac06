#include "analysis/EndContextWords.h"

#include <functional>
#include <optional>
#include <unordered_set>

#include "Utils/TextUtil.h"

namespace trovine {

namespace {

struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const {
        return std::hash<std::string_view>{}(word);
    }
};

using WordSet = std::unordered_set<std::string, WordHash, std::equal_to<>>;

std::optional<WordSet>& Words() {
    static std::optional<WordSet> words;
    return words;
}

}  // namespace

bool IsEndContextWord(std::string_view word) {
    std::optional<WordSet>& words = Words();
    if (!words) {
        const std::vector<std::string> list = ReadStringList("EndContextWords");
        words.emplace(list.begin(), list.end());
    }
    return words->find(word) != words->end();
}

void SetEndContextWords(const std::vector<std::string>& words) {
    Words().emplace(words.begin(), words.end());
}

}  // namespace trovine
