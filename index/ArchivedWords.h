// ArchivedWords: the word table of an open database where it lies in the item data
// file, after the file table: records of a word (an archive string), its newest item
// and its flags (DWORDs), in word order. The records are read in place from a region
// of the file (mapped, not copied) that this object owns, so opening a database and
// scanning a few files into it never copy or parse the whole table.
//
// A lookup first finds where the records start, reading only their lengths, and notes
// every 64th (checking that those are in order); it then finds the word by a binary
// search over those and reads the one run of 64 records that holds it, checking each
// record it reads (raising the damage message for anything wrong, a run out of order
// included). So a lookup costs a pass
// over the lengths once, then a few dozen records. Check reads every record once and
// checks them all (before a save). ForEach streams the records in order, for a save.
//
// The item data file under the records may be written over (by new item blocks, by the
// next tables). Its owner must not let that happen while the records are read from
// there: before such a write it calls KeepInMemory, or it copies the records elsewhere
// in the file and calls MoveTo.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "index/Archive.h"
#include "index/StorageFile.h"
#include "index/WordTable.h"

namespace trovine {

class ArchivedWords {
public:
    // records: the bytes after the word count (trailing bytes after the last record are
    // allowed), lying at fileOffset in the item data file named path and held by region.
    // Every newest item must be below itemCount.
    ArchivedWords(std::shared_ptr<const RegionBytes> region, std::string_view records,
                  std::uint32_t count, std::uint64_t fileOffset, std::uint32_t itemCount,
                  std::string path);
    ArchivedWords(const ArchivedWords&) = delete;
    ArchivedWords& operator=(const ArchivedWords&) = delete;

    std::uint32_t Count() const { return count_; }

    // The entry of word; false when it is not archived. Raises the damage message for
    // a damaged record it reads.
    bool Find(std::string_view word, WordEntry& entry) const;
    // Reads every record once (later calls do nothing) and raises the damage message
    // unless all are sound and in word order.
    void Check();

    // The bytes of the records, after Check.
    std::uint64_t Size() const { return size_; }
    // Where the records lie in the item data file: [FileBegin, FileEnd), trailing
    // bytes included.
    std::uint64_t FileBegin() const { return fileOffset_; }
    std::uint64_t FileEnd() const { return fileOffset_ + records_.size(); }
    // Whether writing [begin, end) of the file would change the records read.
    bool Overlaps(std::uint64_t begin, std::uint64_t end) const {
        return !inMemory_ && begin < FileEnd() && FileBegin() < end;
    }

    // Copies the records into memory: the file under them may then change.
    void KeepInMemory();
    // Reads the records from region from now on, a copy of Size() bytes made at
    // fileOffset. REQUIRES: Check was called.
    void MoveTo(std::shared_ptr<const RegionBytes> region, std::uint64_t fileOffset);

    // Writes the records merged with replacing, words in word order: each replaces the
    // record of the same word or comes in between. Unchanged runs of records are copied
    // as they are. REQUIRES: Check was called, and nothing writes over the records
    // meanwhile.
    void WriteMerged(ArchiveWriter& out, std::span<const WordTable::Slot> replacing) const;

    // Calls visit(word, entry) for every record in word order. The word is valid during
    // the call only. REQUIRES: Check was called, and nothing writes over the records
    // during the walk.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        ArchiveReader in(records_, path_);
        for (std::uint32_t i = 0; i < count_; ++i) {
            const std::string_view word = in.String();
            WordEntry entry;
            entry.newestItem = in.Dword();
            entry.flags = in.Dword();
            visit(word, entry);
        }
    }

private:
    static constexpr std::uint32_t kStride = 64;
    // A record is its word, then the newest item and the flags (4 bytes each).
    static constexpr std::size_t kRecordTail = 8;

    // Where a word is or would be among the records.
    struct Place {
        std::size_t offset = 0;  // of the first record not before the word
        bool found = false;      // that record holds the word
        std::size_t next = 0;    // when found: the offset after the record
        WordEntry entry;         // when found: its entry
    };

    WordEntry ReadRecord(ArchiveReader& in, std::string_view& word) const;
    // Reads record index of a sequential pass, whose word replaces the previous one in
    // word, raising the damage message unless it follows the previous one in order.
    WordEntry ReadNextInOrder(ArchiveReader& in, std::uint32_t index, std::string_view& word) const;
    // Notes where records 0, kStride, 2 * kStride, ... start and where the last ends,
    // reading the records' lengths only, and checks that the noted records are in
    // order; once.
    void Locate() const;
    void NoteRuns(std::vector<std::uint32_t> sampled, std::uint64_t size) const;
    // The size of the record at offset whose word has a long length form.
    std::size_t LongRecordSize(std::size_t offset) const;
    // Where word is or would be among the records: the run that holds it is read.
    Place LowerBound(std::string_view word) const;
    std::string_view WordAt(std::uint32_t offset) const;

    std::shared_ptr<const RegionBytes> region_;
    std::vector<char> memory_;  // the records, once kept in memory
    std::string_view records_;
    std::uint32_t count_;
    std::uint64_t fileOffset_;
    std::uint32_t itemCount_;
    std::string path_;
    bool inMemory_ = false;
    bool checked_ = false;
    // Filled by Locate: the offsets of records 0, kStride, 2 * kStride, ... and the
    // bytes of all records.
    mutable bool located_ = false;
    mutable std::vector<std::uint32_t> sampled_;
    mutable std::uint64_t size_ = 0;
};

}  // namespace trovine
