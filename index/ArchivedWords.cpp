#include "index/ArchivedWords.h"

#include <algorithm>

#include "index/WordMatch.h"

namespace trovine {

ArchivedWords::ArchivedWords(std::shared_ptr<const RegionBytes> region, std::string_view records,
                             std::uint32_t count, std::uint64_t fileOffset, std::uint32_t itemCount,
                             std::string path)
    : region_(std::move(region)),
      records_(records),
      count_(count),
      fileOffset_(fileOffset),
      itemCount_(itemCount),
      path_(std::move(path)) {}

WordEntry ArchivedWords::ReadRecord(ArchiveReader& in, std::string_view& word) const {
    word = in.String();
    WordEntry entry;
    entry.newestItem = in.Dword();
    entry.flags = in.Dword();
    if (entry.newestItem == 0 || entry.newestItem >= itemCount_) {
        in.RaiseDamaged("a word's newest item is out of range");
    }
    return entry;
}

WordEntry ArchivedWords::ReadNextInOrder(ArchiveReader& in, std::uint32_t index,
                                         std::string_view& word) const {
    const std::string_view previous = word;
    const WordEntry entry = ReadRecord(in, word);
    if (index > 0 && CompareWords(previous, word) >= 0) {
        in.RaiseDamaged("its words are out of order");
    }
    return entry;
}

std::string_view ArchivedWords::WordAt(std::uint32_t offset) const {
    ArchiveReader in(records_.substr(offset), path_);
    return in.String();
}

void ArchivedWords::Check() {
    if (!checked_) {
        ReadRuns(true);
        checked_ = true;
    }
}

void ArchivedWords::Locate() const {
    if (!located_) {
        ReadRuns(false);
    }
}

void ArchivedWords::ReadRuns(bool checkEvery) const {
    ArchiveReader in(records_, path_);
    std::vector<std::uint32_t> sampled;
    std::string_view word;
    std::string_view lastSampled;
    for (std::uint32_t i = 0; i < count_; ++i) {
        const bool sampling = i % kStride == 0;
        if (sampling) {
            sampled.push_back(static_cast<std::uint32_t>(records_.size() - in.Remaining()));
        }
        if (checkEvery) {
            ReadNextInOrder(in, i, word);
        } else {
            word = in.String();
            in.Dword();  // the newest item and the flags, checked when the record is read
            in.Dword();
        }
        // The binary search relies on the noted records being in order.
        if (sampling && i > 0 && CompareWords(lastSampled, word) >= 0) {
            in.RaiseDamaged("its words are out of order");
        }
        if (sampling) {
            lastSampled = word;
        }
    }
    sampled_ = std::move(sampled);
    size_ = records_.size() - in.Remaining();
    located_ = true;
}

ArchivedWords::Place ArchivedWords::LowerBound(std::string_view word) const {
    Locate();
    // The last sampled record not after word starts the run that holds it.
    const auto after = std::upper_bound(sampled_.begin(), sampled_.end(), word,
                                        [this](std::string_view wanted, std::uint32_t offset) {
                                            return CompareWords(wanted, WordAt(offset)) < 0;
                                        });
    Place place;
    if (after == sampled_.begin()) {
        return place;  // before every record
    }
    const auto run = static_cast<std::uint32_t>(after - sampled_.begin() - 1);
    const std::string_view bytes = records_.substr(sampled_[run]);
    ArchiveReader in(bytes, path_);
    const std::uint32_t length = std::min(kStride, count_ - run * kStride);
    std::string_view current;
    for (std::uint32_t i = 0; i < length; ++i) {
        place.offset = sampled_[run] + (bytes.size() - in.Remaining());
        place.entry = ReadNextInOrder(in, i, current);
        const int order = CompareWords(current, word);
        if (order >= 0) {
            place.found = order == 0;
            place.next = sampled_[run] + (bytes.size() - in.Remaining());
            return place;
        }
    }
    place.offset = sampled_[run] + (bytes.size() - in.Remaining());
    return place;
}

bool ArchivedWords::Find(std::string_view word, WordEntry& entry) const {
    const Place place = LowerBound(word);
    entry = place.entry;
    return place.found;
}

void ArchivedWords::WriteMerged(ArchiveWriter& out,
                                std::span<const WordTable::Slot> replacing) const {
    std::size_t written = 0;  // the records before this offset are written
    for (const WordTable::Slot& slot : replacing) {
        const Place place = LowerBound(slot.word);
        out.Bytes(records_.substr(written, place.offset - written));
        out.String(slot.word);
        out.Dword(slot.entry.newestItem);
        out.Dword(slot.entry.flags);
        written = place.found ? place.next : place.offset;
    }
    out.Bytes(records_.substr(written, size_ - written));
}

void ArchivedWords::KeepInMemory() {
    if (inMemory_) {
        return;
    }
    memory_.assign(records_.begin(), records_.end());
    records_ = std::string_view(memory_.data(), memory_.size());
    region_.reset();
    inMemory_ = true;
}

void ArchivedWords::MoveTo(std::shared_ptr<const RegionBytes> region, std::uint64_t fileOffset) {
    region_ = std::move(region);
    records_ = region_->Bytes();
    fileOffset_ = fileOffset;
    memory_.clear();
    memory_.shrink_to_fit();
    inMemory_ = false;
}

}  // namespace trovine
