/*
 * Keeps file numbers in a power-of-two array of buckets, hashed by name with linear probing; the
 * names are fetched through nameOf_ whenever one is hashed or compared. At most half of the
 * buckets are filled, marks of removed numbers included, so a probe ends at an empty bucket at the
 * latest.
 */
#include "index/FileNumberTable.h"

#include <algorithm>
#include <functional>

namespace trovine {

void FileNumberTable::Rebuild(std::size_t count) {
    // A count of 600 gives 2048 buckets, so the Add calls below never reach Grow.
    std::size_t size = 1024;
    while (size < count * 2) {
        size *= 2;
    }
    buckets_.assign(size, kEmpty);
    filled_ = 0;
    // Later numbers first: probing meets them before an earlier entry of the same name.
    for (std::size_t n = count; n > 0; --n) {
        const auto number = static_cast<std::uint16_t>(n);
        if (!nameOf_(number).empty()) {
            Add(number);
        }
    }
}

void FileNumberTable::Clear() {
    buckets_.clear();
    filled_ = 0;
}

std::size_t FileNumberTable::BucketOf(std::string_view name) const {
    return std::hash<std::string_view>{}(name) & (buckets_.size() - 1);
}

std::uint16_t FileNumberTable::Find(std::string_view path) const {
    if (buckets_.empty()) {
        return 0;
    }
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t b = BucketOf(path);; b = (b + 1) & mask) {
        const std::uint16_t number = buckets_[b];
        if (number == kEmpty) {
            return 0;
        }
        if (number != kRemoved && nameOf_(number) == path) {
            return number;
        }
    }
}

void FileNumberTable::Add(std::uint16_t number) {
    if ((filled_ + 1) * 2 > buckets_.size()) {
        Grow();
    }
    Place(number);
}

void FileNumberTable::Place(std::uint16_t number) {
    const std::size_t mask = buckets_.size() - 1;
    std::size_t b = BucketOf(nameOf_(number));
    // Marks of removed numbers are passed over, not reused.
    while (buckets_[b] != kEmpty) {
        b = (b + 1) & mask;
    }
    buckets_[b] = number;
    ++filled_;
}

void FileNumberTable::Remove(std::uint16_t number) {
    if (buckets_.empty()) {
        return;
    }
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t b = BucketOf(nameOf_(number)); buckets_[b] != kEmpty; b = (b + 1) & mask) {
        if (buckets_[b] == number) {
            // An empty bucket here would cut off the names placed further along the probe; the
            // mark still counts in filled_.
            buckets_[b] = kRemoved;
            return;
        }
    }
}

void FileNumberTable::Grow() {
    std::vector<std::uint16_t> old(std::max<std::size_t>(1024, buckets_.size() * 2), kEmpty);
    old.swap(buckets_);
    // Only live numbers are placed again, so the marks are gone afterwards.
    filled_ = 0;
    for (const std::uint16_t number : old) {
        if (number != kEmpty && number != kRemoved) {
            Place(number);
        }
    }
}

}  // namespace trovine
