// WordTable: words with their WordEntry, in the word order of WordMatch.h whenever a
// sequence is asked for: every word of a database being built, or the words a scan
// touched in a database whose other words stay archived. Words are copied into an
// arena, and the order is restored when a sequence is next asked for. The words in
// order at the front (a word added after the last one keeps the order) are found by
// binary search; only the words added out of order after them are hashed (O(1)
// expected per word).
// Views returned by the table stay valid until Clear.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Utils/CategoryFlags.h"
#include "index/TextArena.h"

namespace trovine {

struct WordEntry {
    std::uint32_t newestItem = 0;  // head of the word's item chain; never 0 when stored
    CategoryFlags flags = 0;       // OR of the flags of every item of the word
};

class WordTable {
public:
    struct Slot {
        std::string_view word;
        WordEntry entry;
    };

    WordTable();
    ~WordTable();
    WordTable(const WordTable&) = delete;
    WordTable& operator=(const WordTable&) = delete;

    void Clear();

    // The entry of word, or null.
    WordEntry* Find(std::string_view word);
    // Asks the processor to fetch where Find(word) will look first: a scan calls it a
    // few words ahead, so that its lookups do not wait for memory.
    void Prefetch(std::string_view word) const;
    // Adds a word that is not in the table (copying its bytes); returns its entry.
    WordEntry* Insert(std::string_view word, WordEntry entry);

    // Every word in word order (sorting first when needed).
    const std::vector<Slot>& Ordered();
    std::size_t Size() const { return slots_.size(); }

private:
    WordEntry* FindOrdered(std::string_view word);
    WordEntry* FindHashed(std::string_view word);
    void BuildHash();
    void HashInsert(std::uint32_t slot);

    std::vector<Slot> slots_;
    // slots_[0, ordered_) are in word order; the others are in the hash index.
    std::size_t ordered_ = 0;
    TextArena arena_;
    // Open addressing with linear probing; empty until a word outside the ordered
    // front is looked up. The tag (the hash's high half) spares most string compares.
    struct Bucket {
        std::uint32_t slot = 0;  // slot index + 1; 0 = empty
        std::uint32_t tag = 0;
    };
    std::vector<Bucket> buckets_;
};

}  // namespace trovine
