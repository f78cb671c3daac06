// WordTable: words with their WordEntry, in the word order of WordMatch.h whenever a
// sequence is asked for: every word of a database being built, or the words a scan
// touched in a database whose other words stay archived. Words are copied into an
// arena and hashed (O(1) expected per word); the order is made when a sequence is
// asked for, and the words in order are then found by binary search until more are
// added.
// Views returned by the table stay valid until Clear.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "Utils/CategoryFlags.h"
#include "index/HugePageAllocator.h"
#include "index/TextArena.h"
#include "index/WordHash.h"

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
    WordEntry* Find(const HashedWord& word);
    WordEntry* Find(std::string_view word) { return Find(HashedWord(word)); }
    // Asks the processor to fetch where Find(word) will look first: a scan calls it a
    // few words ahead, so that its lookups do not wait for memory.
    void Prefetch(const HashedWord& word) const;
    // Adds a word that is not in the table (copying its bytes); returns its entry.
    WordEntry* Insert(const HashedWord& word, WordEntry entry);
    WordEntry* Insert(std::string_view word, WordEntry entry) {
        return Insert(HashedWord(word), entry);
    }

    // Every word in word order (sorting first when needed).
    std::span<const Slot> Ordered();
    std::size_t Size() const { return slots_.size(); }

private:
    WordEntry* FindOrdered(std::string_view word);
    WordEntry* FindHashed(const HashedWord& word);
    // Hashes every word outside the ordered front.
    void BuildHash();
    // Moves the hashed words into a larger index, from the tags alone.
    void GrowHash();
    static std::size_t BucketsFor(std::size_t words);
    void HashInsert(std::uint32_t slot, std::uint32_t tag);

    std::vector<Slot, HugePageAllocator<Slot>> slots_;
    // slots_[0, ordered_) are in word order; the others are in the hash index.
    std::size_t ordered_ = 0;
    TextArena arena_;
    // Open addressing with linear probing; empty until a word outside the ordered
    // front is looked up. The tag, the hash's low half, places the word (so the index
    // grows without reading a word) and spares most string compares.
    struct Bucket {
        std::uint32_t slot = 0;  // slot index + 1; 0 = empty
        std::uint32_t tag = 0;
    };
    std::vector<Bucket, HugePageAllocator<Bucket>> buckets_;
};

}  // namespace trovine
