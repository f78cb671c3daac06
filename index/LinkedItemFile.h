// LinkedItemFile: the item store of a word database. Items are fixed-size records (an
// ItemRecord and a link) in blocks of 4096 items, kept in the item data file after a
// 20-byte header: block b lies at offset 20 + b * 81920, item n in slot n & 0xfff of
// block n >> 12. Each item links to the previous (older) item of the same word, or 0;
// item 0 is a sentinel that ends every chain. Blocks become resident when items are
// appended to them. Reading goes through a small window instead, and once a store has
// been read many times (a request that walks many chains) or a caller asks for it, from
// a copy of the blocks the file holds, read at once into memory offered for huge pages.
// At most `capacity` blocks are resident; the one loaded first is evicted first (access
// does not refresh it), and a modified block is written back when evicted. The store
// refers to the StorageFile it is given (not owned; it must outlive the store) and never
// writes on destruction: call Flush first.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Utils/CategoryFlags.h"
#include "index/StorageFile.h"

namespace trovine {

// One occurrence record: a word occurs in a file with these category flags.
struct ItemRecord {
    std::uint16_t fileNumber = 0;  // 1-based index into the file table
    std::int32_t value1 = 1;       // stored as given (the scanner stores 1)
    std::int32_t value2 = 0;       // stored as given (the scanner stores 0)
    CategoryFlags flags = 0;       // OR of the flags of the word's occurrences in the file
};

struct Item {
    ItemRecord record;
    std::uint32_t link = 0;  // previous item of the same word; 0 ends the chain
};

class LinkedItemFile {
public:
    static constexpr std::uint32_t kVersion = 0x10000;
    static constexpr std::uint32_t kItemsPerBlock = 4096;
    static constexpr std::uint32_t kRecordSize = 16;
    static constexpr std::uint32_t kItemSize = 20;
    static constexpr std::uint32_t kBlockSize = kItemsPerBlock * kItemSize;  // 81920
    static constexpr std::uint32_t kHeaderSize = 20;
    // Items read at once from a block that is not resident.
    static constexpr std::uint32_t kReadWindowItems = 128;
    // Window reads after which the blocks are copied: reading the whole store costs more
    // than a few window reads, and much less than many. A chain jumps from block to
    // block, so a mapping would cost a page fault and a TLB miss for almost every item;
    // the copy costs a few huge pages.
    static constexpr std::uint32_t kWindowReadsBeforeCopy = 4096;
    // Offsets of blocks and of the tables after them stay within 31 bits, which allows
    // 26214 blocks in a database that can be saved.
    static constexpr std::uint64_t kMaxOffset = 2147483647;
    static constexpr std::uint32_t kMaxBlocks = (kMaxOffset - kHeaderSize) / kBlockSize;

    // REQUIRES: capacity >= 1.
    LinkedItemFile(StorageFile& file, unsigned capacity);
    ~LinkedItemFile();
    LinkedItemFile(const LinkedItemFile&) = delete;
    LinkedItemFile& operator=(const LinkedItemFile&) = delete;

    // Forgets every block without writing and starts an empty store holding only the
    // sentinel item 0 (one modified block, in memory).
    void Reset();
    // Reads and checks the header of an existing file. Raises DatabaseDamage:
    // "Illegal file format" for a short file or wrong constant fields, "File size
    // limit exceeded" for a block count past the offset limit, a damage message when
    // the counts do not fit the file.
    void Load();

    // Stores a new item after the last one; returns its number. Raises "File size
    // limit exceeded" when a new block would pass the offset limit, or MaxBlocks()
    // (nothing changes).
    std::uint32_t Append(const ItemRecord& record, std::uint32_t link);
    // Raises "Index out of range" for n >= ItemCount(). Reading never loads a block: an
    // item of a block that is not resident is read from the copy, else with the
    // items before it in its block (up to kReadWindowItems in all), where a word's
    // chain, which runs from newer to older items, goes next.
    Item At(std::uint32_t n);

    // Writes every modified resident block, empties the cache and then writes the
    // header if a block was written. On failure what was not written stays resident
    // and modified, so a later Flush writes it.
    void Flush();
    // Raises "checkInvariants failed" unless the block table matches the block count,
    // the resident count is within capacity and the items fit the blocks.
    void CheckInvariants() const;
    // Forgets every resident block without writing it, and any header write due.
    void DropAll();

    // Whether count more items fit: Append raises once the blocks reach MaxBlocks().
    bool HasRoomFor(std::uint64_t count) const {
        return itemCount_ + count <= std::uint64_t{maxBlocks_} * kItemsPerBlock;
    }
    std::uint32_t MaxBlocks() const { return maxBlocks_; }
    // Tests lower the limit (at most kMaxBlocks), so that a small store reaches it.
    void SetMaxBlocks(std::uint32_t maxBlocks) { maxBlocks_ = maxBlocks; }

    std::uint32_t ItemCount() const { return itemCount_; }
    std::uint32_t BlockCount() const { return blockCount_; }
    std::size_t ResidentCount() const { return loadOrder_.size(); }
    // Blocks read into the copy (0 while there is none).
    std::uint32_t CopiedBlocks() const { return copiedBlocks_; }
    bool HeaderChanged() const { return headerChanged_; }
    // Where the archived tables start: after the last block. Raises "File size limit
    // exceeded" past the offset limit.
    std::uint64_t TablesOffset() const;

    // Reads the blocks the file holds into the copy at once, as many window reads do:
    // for a caller about to read the items of many words. Nothing happens when they are
    // copied already; no copy is made when there is no memory for one. Raises a read
    // error.
    void CopyBlocks();

private:
    struct Block {
        std::unique_ptr<unsigned char[]> bytes;
        bool modified = false;
    };
    // Frees what HugePageAllocator gave for size bytes.
    struct CopyDeleter {
        std::size_t size;  // no initialiser: the store's unique_ptr default-constructs it
        void operator()(unsigned char* bytes) const;
    };

    static std::uint64_t BlockOffset(std::uint64_t block);
    void MakeResident(std::uint32_t block);
    Block ObtainBuffer();
    void EvictOldest();
    void WriteHeader();
    // The bytes of item n of a block that is not resident.
    const unsigned char* ReadItem(std::uint32_t n);

    StorageFile& file_;
    unsigned capacity_;
    std::uint32_t maxBlocks_ = kMaxBlocks;
    std::uint32_t blockCount_ = 0;
    std::uint32_t itemCount_ = 0;
    bool headerChanged_ = false;
    std::vector<Block> blocks_;            // one slot per block; null bytes = not resident
    std::deque<std::uint32_t> loadOrder_;  // resident blocks, newest first
    // Items [windowFirst_, windowFirst_ + windowCount_) of a block that is not resident,
    // as read from the file.
    std::array<unsigned char, kReadWindowItems * kItemSize> window_{};
    std::uint32_t windowFirst_ = 0;
    std::uint32_t windowCount_ = 0;
    std::uint32_t windowReads_ = 0;
    // The first copiedBlocks_ blocks of the file, once copied; dropped with the blocks.
    // A block written back to the file is written to the copy too.
    std::unique_ptr<unsigned char[], CopyDeleter> copy_;
    std::uint32_t copiedBlocks_ = 0;
};

}  // namespace trovine
