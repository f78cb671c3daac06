#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "index/WordMatch.h"
#include "index/WordTable.h"

namespace trovine {
namespace {

// Adds words given in word order: they form the ordered front of the table.
void AddInOrder(WordTable& table, const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(table.Insert(words[i], {static_cast<std::uint32_t>(i + 1), 1})->newestItem,
                  i + 1);
    }
}

std::vector<std::string> Numbered(const char* prefix, int count) {
    std::vector<std::string> words;
    for (int i = count; i > 0; --i) {
        words.push_back(prefix + std::to_string(i));
    }
    return words;
}

// Words added in order, then words added later in and out of order: every word is
// found with its own entry, before and after the table is put in order, and the
// order holds every word once.
TEST(WordTable, FindsOrderedAndLaterWordsAndKeepsTheOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> inOrder;
        std::vector<std::string> added;
    };
    const std::vector<Case> cases = {
        {"nothing in order", {}, {"b", "a", "c"}},
        {"added after the last", {"b", "d"}, {"e", "f"}},
        {"added around and between", {"b", "d", "f"}, {"g", "a", "e", "c", "Bb"}},
        {"case variants", {"foo"}, {"Foo", "FOO", "fOo"}},
        {"many, so the hash grows", {"m"}, Numbered("w", 3000)},
        {"enough to be sorted in halves", {"m", "w5"}, Numbered("W", 40000)},
    };
    for (const Case& c : cases) {
        WordTable table;
        AddInOrder(table, c.inOrder);
        std::vector<std::string> all = c.inOrder;
        for (const std::string& word : c.added) {
            ASSERT_EQ(table.Find(word), nullptr) << c.name << ": " << word;
            all.push_back(word);
            table.Insert(word, {static_cast<std::uint32_t>(all.size()), 2});
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < all.size(); ++i) {
                const WordEntry* entry = table.Find(all[i]);
                ASSERT_NE(entry, nullptr) << c.name << ": " << all[i] << ", pass " << pass;
                EXPECT_EQ(entry->newestItem, i + 1) << c.name << ": " << all[i];
            }
            EXPECT_EQ(table.Find("zz-missing"), nullptr) << c.name;
            EXPECT_EQ(table.Find(""), nullptr) << c.name;
            std::vector<std::string> ordered;
            for (const WordTable::Slot& slot : table.Ordered()) {
                ordered.emplace_back(slot.word);
            }
            std::vector<std::string> expected = all;
            std::sort(expected.begin(), expected.end(),
                      [](const auto& a, const auto& b) { return CompareWords(a, b) < 0; });
            EXPECT_EQ(ordered, expected) << c.name << ", pass " << pass;
        }
        // Updates through a found entry stick, in the ordered and the added words.
        if (!all.empty()) {
            table.Find(all.back())->flags = 0x80;
            table.Insert("zz-late", {9999, 4});
            EXPECT_EQ(table.Find(all.back())->flags, 0x80u) << c.name;
            ASSERT_NE(table.Find("zz-late"), nullptr) << c.name;
            EXPECT_EQ(table.Find("zz-late")->newestItem, 9999u) << c.name;
        }
    }
}

}  // namespace
}  // namespace trovine
