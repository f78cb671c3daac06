#include "index/WordTable.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "index/WordHash.h"
#include "index/WordMatch.h"

namespace trovine {
namespace {

bool InWordOrder(const WordTable::Slot& a, const WordTable::Slot& b) {
    return CompareWords(a.word, b.word) < 0;
}

// Merges the sorted ranges [first, middle) and [middle, last) through a copy of the
// first. Each step reads a word it has not read before, so the words a few steps ahead
// are fetched early.
void MergeInWordOrder(WordTable::Slot* first, WordTable::Slot* middle, WordTable::Slot* last) {
    constexpr std::ptrdiff_t kAhead = 8;
    const std::vector<WordTable::Slot, HugePageAllocator<WordTable::Slot>> copy(first, middle);
    const WordTable::Slot* left = copy.data();
    const WordTable::Slot* const leftEnd = left + copy.size();
    const WordTable::Slot* right = middle;
    WordTable::Slot* out = first;
    while (left != leftEnd && right != last) {
        if (leftEnd - left > kAhead) {
            __builtin_prefetch(left[kAhead].word.data());
        }
        if (last - right > kAhead) {
            __builtin_prefetch(right[kAhead].word.data());
        }
        *out++ = InWordOrder(*right, *left) ? *right++ : *left++;
    }
    std::copy(left, leftEnd, out);  // what is left of the right range is in place
}

// Sorts [first, last) into word order. A comparison waits on memory more than on the
// processor (the words lie all over the arena), so a large range is sorted in two
// halves on two threads, then merged.
void SortInWordOrder(WordTable::Slot* first, WordTable::Slot* last) {
    constexpr std::ptrdiff_t kLargeRange = 1 << 15;
    if (last - first < kLargeRange || std::thread::hardware_concurrency() < 2) {
        std::sort(first, last, InWordOrder);
        return;
    }
    const auto middle = first + (last - first) / 2;
    std::thread helper;
    try {
        helper = std::thread([first, middle] { std::sort(first, middle, InWordOrder); });
    } catch (const std::system_error&) {
        std::sort(first, middle, InWordOrder);  // no thread to be had: one after the other
    }
    std::sort(middle, last, InWordOrder);
    if (helper.joinable()) {
        helper.join();
    }
    MergeInWordOrder(first, middle, last);
}

}  // namespace

WordTable::WordTable() = default;
WordTable::~WordTable() = default;

void WordTable::Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    ordered_ = 0;
    arena_.Clear();
    buckets_.clear();
    buckets_.shrink_to_fit();
}

WordEntry* WordTable::Find(const HashedWord& word) {
    WordEntry* entry = ordered_ == 0 ? nullptr : FindOrdered(word.text);
    return entry != nullptr || ordered_ == slots_.size() ? entry : FindHashed(word);
}

void WordTable::Prefetch(const HashedWord& word) const {
    if (!buckets_.empty()) {
        __builtin_prefetch(
            &buckets_[static_cast<std::uint32_t>(word.hash) & (buckets_.size() - 1)]);
    }
}

WordEntry* WordTable::FindOrdered(std::string_view word) {
    const auto end = slots_.begin() + static_cast<std::ptrdiff_t>(ordered_);
    const auto it = std::lower_bound(slots_.begin(), end, Slot{word, {}}, InWordOrder);
    return (it != end && it->word == word) ? &it->entry : nullptr;
}

WordEntry* WordTable::FindHashed(const HashedWord& word) {
    if (buckets_.empty()) {
        BuildHash();
    }
    const auto tag = static_cast<std::uint32_t>(word.hash);
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t b = tag & mask;; b = (b + 1) & mask) {
        const Bucket& bucket = buckets_[b];
        if (bucket.slot == 0) {
            return nullptr;
        }
        if (bucket.tag == tag && SameWord(slots_[bucket.slot - 1].word, word.text)) {
            return &slots_[bucket.slot - 1].entry;
        }
    }
}

WordEntry* WordTable::Insert(const HashedWord& word, WordEntry entry) {
    slots_.push_back(Slot{arena_.Copy(word.text), entry});
    if (!buckets_.empty()) {
        if ((slots_.size() - ordered_) * 2 > buckets_.size()) {
            GrowHash();  // at most half full
        }
        HashInsert(static_cast<std::uint32_t>(slots_.size() - 1),
                   static_cast<std::uint32_t>(word.hash));
    }
    return &slots_.back().entry;
}

std::span<const WordTable::Slot> WordTable::Ordered() {
    if (ordered_ != slots_.size()) {
        // Every word will be in the ordered front: nothing is left to hash, and the
        // index's memory goes back before the sort takes its own.
        decltype(buckets_)().swap(buckets_);
        Slot* const front = slots_.data() + ordered_;
        Slot* const end = slots_.data() + slots_.size();
        SortInWordOrder(front, end);
        std::inplace_merge(slots_.data(), front, end, InWordOrder);
        ordered_ = slots_.size();
    }
    return slots_;
}

void WordTable::BuildHash() {
    buckets_.assign(BucketsFor(slots_.size() - ordered_), Bucket{});
    for (std::size_t i = ordered_; i < slots_.size(); ++i) {
        HashInsert(static_cast<std::uint32_t>(i),
                   static_cast<std::uint32_t>(HashWord(slots_[i].word)));
    }
}

void WordTable::GrowHash() {
    decltype(buckets_) old(BucketsFor(slots_.size() - ordered_));
    old.swap(buckets_);
    for (const Bucket& bucket : old) {
        if (bucket.slot != 0) {
            HashInsert(bucket.slot - 1, bucket.tag);
        }
    }
}

std::size_t WordTable::BucketsFor(std::size_t words) {
    std::size_t size = 1024;
    while (size < words * 2) {
        size *= 2;
    }
    return size;
}

void WordTable::HashInsert(std::uint32_t slot, std::uint32_t tag) {
    const std::size_t mask = buckets_.size() - 1;
    std::size_t b = tag & mask;
    while (buckets_[b].slot != 0) {
        b = (b + 1) & mask;
    }
    buckets_[b] = Bucket{slot + 1, tag};
}

}  // namespace trovine
