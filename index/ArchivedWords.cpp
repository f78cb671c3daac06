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
    if (checked_) {
        return;
    }
    ArchiveReader in(records_, path_);
    std::vector<std::uint32_t> sampled;
    sampled.reserve(count_ / kStride + 1);
    std::string_view word;
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (i % kStride == 0) {
            sampled.push_back(static_cast<std::uint32_t>(records_.size() - in.Remaining()));
        }
        ReadNextInOrder(in, i, word);
    }
    NoteRuns(std::move(sampled), records_.size() - in.Remaining());
    checked_ = true;
}

namespace {

// The records as Locate reads them: records held in memory in place, records in a region
// of the file copied piece by piece into a small buffer. On some machines the first
// touch of each page of a large mapping costs more than copying its bytes, and Locate
// needs only the records' lengths and a few words.
class RecordWindow {
public:
    // region: where the records lie; null when they are in memory.
    RecordWindow(std::string_view records, const RegionBytes* region)
        : records_(records), region_(region) {}

    // The bytes from offset on: at least want of them, or all up to the records' end.
    // REQUIRES: offset <= records.size(), want <= kBufferSize.
    std::string_view At(std::size_t offset, std::size_t want) {
        if (region_ == nullptr) {
            return records_.substr(offset);
        }
        const std::size_t copiedEnd = first_ + copied_.size();
        if (offset < first_ || (offset + want > copiedEnd && copiedEnd < records_.size())) {
            buffer_.resize(kBufferSize);
            const std::string_view part = records_.substr(offset, kBufferSize);
            region_->CopyOut(part, buffer_.data());
            first_ = offset;
            copied_ = std::string_view(buffer_.data(), part.size());
        }
        return copied_.substr(offset - first_);
    }

private:
    static constexpr std::size_t kBufferSize = 32 << 10;

    std::string_view records_;
    const RegionBytes* region_;
    std::vector<char> buffer_;
    std::size_t first_ = 0;
    std::string_view copied_;  // the records from first_ on, in buffer_
};

}  // namespace

void ArchivedWords::Locate() const {
    if (located_) {
        return;
    }
    // A record with a short word: its length byte, the word and the tail.
    constexpr std::size_t kLongestShortRecord = 1 + 0xFE + kRecordTail;
    RecordWindow window(records_, region_.get());  // null once the records are in memory
    std::vector<std::uint32_t> sampled;
    sampled.reserve(count_ / kStride + 1);
    std::string lastSampled;
    const auto noteSampled = [&](std::uint32_t index, std::size_t offset, std::string_view word) {
        // The binary search relies on the noted records being in order.
        if (index > 0 && CompareWords(lastSampled, word) >= 0) {
            RaiseDamaged(path_, "its words are out of order");
        }
        lastSampled.assign(word);
        sampled.push_back(static_cast<std::uint32_t>(offset));
    };
    std::size_t offset = 0;
    std::uint32_t i = 0;
    while (i < count_) {
        const std::string_view bytes = window.At(offset, kLongestShortRecord);
        // Short records that lie wholly in bytes whatever their length are passed in a
        // tight loop: this pass runs over every record of the table.
        std::size_t at = 0;
        for (; i < count_ && bytes.size() - at >= kLongestShortRecord; ++i) {
            const std::size_t length = static_cast<unsigned char>(bytes[at]);
            if (length == 0xFF) {
                break;
            }
            if (i % kStride == 0) {
                noteSampled(i, offset + at, bytes.substr(at + 1, length));
            }
            at += 1 + length + kRecordTail;
        }
        offset += at;
        if (i == count_ || at > 0) {
            continue;
        }
        // A long record, or one near the end of the window or of the records.
        // No byte left reads as a short record that does not fit.
        const std::size_t length = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.front());
        const bool shortForm = length < 0xFF;
        const std::size_t size = shortForm ? 1 + length + kRecordTail : LongRecordSize(offset);
        if (size > records_.size() - offset) {
            RaiseDamaged(path_, "its tables end before their last entry");
        }
        if (i % kStride == 0) {
            noteSampled(i, offset, shortForm ? bytes.substr(1, length) : WordAt(offset));
        }
        offset += size;
        ++i;
    }
    NoteRuns(std::move(sampled), offset);
}

void ArchivedWords::NoteRuns(std::vector<std::uint32_t> sampled, std::uint64_t size) const {
    sampled_ = std::move(sampled);
    size_ = size;
    located_ = true;
}

std::size_t ArchivedWords::LongRecordSize(std::size_t offset) const {
    ArchiveReader in(records_.substr(offset), path_);
    in.String();
    in.Pass(kRecordTail);
    return records_.size() - offset - in.Remaining();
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
