/*
 * Appends go into block buffers in memory, and reads are answered from wherever an item's bytes
 * currently are. Append takes the next item number, brings in the block it falls in and marks it
 * modified; eviction or Flush later writes that block to the file. At looks in the resident
 * buffers first, since they may hold items the file lacks, then in the bulk copy, then in the read
 * window. loadOrder_ and the non-null buffers in blocks_ must name the same blocks. Load or Reset
 * has to come before items are used.
 */
#include "index/LinkedItemFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Utils/Message.h"
#include "index/HugePageAllocator.h"

namespace trovine {
namespace {

constexpr const char* kFileSizeLimit = "File size limit exceeded";

// Builds the value byte by byte, so neither the host's byte order nor alignment matters: 00 00 01
// 00 gives 65536, which is kVersion. Widening before the shift keeps a high top byte out of signed
// overflow.
std::uint32_t LoadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreU32(unsigned char* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

Item DecodeItem(const unsigned char* p) {
    Item item;
    item.record.fileNumber = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    item.record.value1 = static_cast<std::int32_t>(LoadU32(p + 4));
    item.record.value2 = static_cast<std::int32_t>(LoadU32(p + 8));
    item.record.flags = LoadU32(p + 12);
    item.link = LoadU32(p + 16);
    return item;
}

void EncodeItem(unsigned char* p, const ItemRecord& record, std::uint32_t link) {
    StoreU32(p, record.fileNumber);  // the file number and two bytes of zero padding
    StoreU32(p + 4, static_cast<std::uint32_t>(record.value1));
    StoreU32(p + 8, static_cast<std::uint32_t>(record.value2));
    StoreU32(p + 12, record.flags);
    StoreU32(p + 16, link);
}

}  // namespace

LinkedItemFile::LinkedItemFile(StorageFile& file, unsigned capacity)
    : file_(file), capacity_(capacity) {}

LinkedItemFile::~LinkedItemFile() = default;

// The 64-bit block number keeps the product from wrapping before the check. Block 26214 would
// start at 2147450900, which passes, so the tables still fit after 26214 blocks; 26215 raises.
std::uint64_t LinkedItemFile::BlockOffset(std::uint64_t block) {
    const std::uint64_t offset = kHeaderSize + block * kBlockSize;
    if (offset > kMaxOffset) {
        RaiseMessage(kFileSizeLimit);
    }
    return offset;
}

std::uint64_t LinkedItemFile::TablesOffset() const {
    return BlockOffset(blockCount_);
}

void LinkedItemFile::Reset() {
    // This must come before blocks_ is cleared, because DropAll indexes blocks_ with the numbers
    // in loadOrder_.
    DropAll();
    blocks_.clear();
    blockCount_ = 0;
    itemCount_ = 0;
    Append(ItemRecord{0, 0, 0, 0}, 0);
}

void LinkedItemFile::Load() {
    DropAll();
    unsigned char header[kHeaderSize];
    if (file_.Length() < kHeaderSize) {
        throw DatabaseDamage("Illegal file format");
    }
    file_.Read(0, header, sizeof header);
    if (LoadU32(header) != kVersion || LoadU32(header + 4) != kItemsPerBlock ||
        LoadU32(header + 8) != kRecordSize) {
        throw DatabaseDamage("Illegal file format");
    }
    const std::uint32_t blocks = LoadU32(header + 12);
    const std::uint32_t items = LoadU32(header + 16);
    if (blocks > kMaxBlocks) {
        throw DatabaseDamage(kFileSizeLimit);  // no database this large can be saved
    }
    // A longer file is accepted, since tables may follow the blocks. Two blocks need at least 20 +
    // 163840 = 163860 bytes.
    if (file_.Length() < kHeaderSize + static_cast<std::uint64_t>(blocks) * kBlockSize) {
        RaiseDamaged(file_.Path(), "it is shorter than its item blocks");
    }
    // Zero is refused because even an empty store holds the sentinel.
    if (items == 0 || items > static_cast<std::uint64_t>(blocks) * kItemsPerBlock) {
        RaiseDamaged(file_.Path(), "its item count does not fit its blocks");
    }
    blockCount_ = blocks;
    itemCount_ = items;
    blocks_.clear();
    blocks_.resize(blocks);
    headerChanged_ = false;
    CheckInvariants();
}

// Item 4095 goes to the last slot of block 0, and item 4096 opens block 1. The link is stored
// unchecked. The item count rises last, so a read or write that raises on the way adds no item.
std::uint32_t LinkedItemFile::Append(const ItemRecord& record, std::uint32_t link) {
    const std::uint32_t n = itemCount_;
    const std::uint32_t block = n / kItemsPerBlock;
    if (block < blockCount_) {
        // After a Flush the partly filled last block is no longer resident, and its earlier items
        // must be read back before the whole block is written again.
        MakeResident(block);
    } else {
        // Checked before ObtainBuffer, which may already evict and write a block.
        if (block >= maxBlocks_) {
            RaiseMessage(kFileSizeLimit);
        }
        Block fresh = ObtainBuffer();
        // A reused buffer still holds the evicted block's items, which would otherwise reach the
        // file in the unfilled slots.
        std::memset(fresh.bytes.get(), 0, kBlockSize);
        blocks_.push_back(std::move(fresh));
        blockCount_ = static_cast<std::uint32_t>(blocks_.size());
        loadOrder_.push_front(block);
    }
    Block& target = blocks_[block];
    target.modified = true;
    EncodeItem(target.bytes.get() + (n % kItemsPerBlock) * kItemSize, record, link);
    itemCount_ = n + 1;
    return n;
}

Item LinkedItemFile::At(std::uint32_t n) {
    if (n >= itemCount_) {
        RaiseMessage("Index out of range");
    }
    const std::uint32_t block = n / kItemsPerBlock;
    const std::uint32_t slot = n % kItemsPerBlock;
    if (blocks_[block].bytes) {
        return DecodeItem(blocks_[block].bytes.get() + slot * kItemSize);
    }
    return DecodeItem(ReadItem(n));
}

// The pointer leads into the copy or the window and holds only until the next read or drop, so At
// decodes it at once.
const unsigned char* LinkedItemFile::ReadItem(std::uint32_t n) {
    const std::uint32_t block = n / kItemsPerBlock;
    if (block < copiedBlocks_) {
        // Blocks lie back to back, as in the file: item n is n * kItemSize into the copy.
        return copy_.get() + std::size_t{n} * kItemSize;
    }
    // A block that is not resident is as it was last written, and items never change
    // once stored: read the item with the ones before it, where a chain goes next.
    if (n < windowFirst_ || n - windowFirst_ >= windowCount_) {
        // The window stays inside one block, as the block before may be resident with unwritten
        // items. Item 5000 is slot 904, so items 4873 to 5000 are read; item 4100 is slot 4, so
        // only 4096 to 4100 are.
        const std::uint32_t first = n - std::min(n % kItemsPerBlock, kReadWindowItems - 1);
        // A read that raises may leave the window half overwritten; the zero count keeps later
        // calls from using it.
        windowCount_ = 0;
        file_.Read(BlockOffset(block) + std::uint64_t{first % kItemsPerBlock} * kItemSize,
                   window_.data(), std::size_t{n - first + 1} * kItemSize);
        windowFirst_ = first;
        windowCount_ = n - first + 1;
        if (++windowReads_ == kWindowReadsBeforeCopy) {  // one try
            CopyBlocks();
        }
    }
    return window_.data() + std::size_t{n - windowFirst_} * kItemSize;
}

void LinkedItemFile::CopyDeleter::operator()(unsigned char* bytes) const {
    HugePageAllocator<unsigned char>().deallocate(bytes, size);
}

void LinkedItemFile::CopyBlocks() {
    // Blocks appended since the last flush may not be in the file yet; they are resident.
    const std::uint64_t length = file_.Length();
    // The guard prevents unsigned wrap-around on a short file, and the division drops a partial
    // block at the end.
    const std::uint64_t inFile = length > kHeaderSize ? (length - kHeaderSize) / kBlockSize : 0;
    const auto blocks = static_cast<std::uint32_t>(std::min<std::uint64_t>(blockCount_, inFile));
    if (blocks == 0 || blocks == copiedBlocks_) {
        return;
    }
    const std::size_t size = std::size_t{blocks} * kBlockSize;
    std::unique_ptr<unsigned char[], CopyDeleter> copy;
    try {
        copy = {HugePageAllocator<unsigned char>().allocate(size), CopyDeleter{size}};
    } catch (const std::bad_alloc&) {
        return;  // no memory for it: reading goes on through windows
    }
    file_.Read(kHeaderSize, copy.get(), size);
    // The old copy is replaced only after the read succeeds, so a read error leaves it in use.
    copy_ = std::move(copy);
    copiedBlocks_ = blocks;
}

void LinkedItemFile::MakeResident(std::uint32_t block) {
    if (blocks_[block].bytes) {
        return;
    }
    const std::uint64_t offset = BlockOffset(block);
    Block loaded = ObtainBuffer();
    file_.Read(offset, loaded.bytes.get(), kBlockSize);
    loaded.modified = false;
    blocks_[block] = std::move(loaded);
    loadOrder_.push_front(block);
}

LinkedItemFile::Block LinkedItemFile::ObtainBuffer() {
    if (loadOrder_.size() < capacity_) {
        // Loading overwrites the whole buffer and a new block is cleared by Append.
        return Block{std::make_unique_for_overwrite<unsigned char[]>(kBlockSize), false};
    }
    const std::uint32_t oldest = loadOrder_.back();
    EvictOldest();
    // Moving the buffer out leaves null in the slot, which marks the evicted block as not
    // resident. Capacity 0 would reach back() on an empty deque.
    return std::move(blocks_[oldest]);
}

// Writes the oldest resident block when modified and takes it out of the load order;
// its buffer stays in its slot for the caller to take or drop. A failed write raises
// with the block still resident and modified.
void LinkedItemFile::EvictOldest() {
    const std::uint32_t oldest = loadOrder_.back();
    Block& block = blocks_[oldest];
    if (block.modified) {
        file_.Write(BlockOffset(oldest), block.bytes.get(), kBlockSize);
        // The copy may have been read while this block was newer in memory, so it is brought up to
        // date before reads of the block turn to it.
        if (oldest < copiedBlocks_) {
            std::memcpy(copy_.get() + std::size_t{oldest} * kBlockSize, block.bytes.get(),
                        kBlockSize);
        }
        block.modified = false;
        headerChanged_ = true;
    }
    loadOrder_.pop_back();
}

// Blocks enter the load order with rising numbers, so writing the oldest first extends the file
// without gaps. The header follows the blocks it counts, and stays due if its write raises.
void LinkedItemFile::Flush() {
    CheckInvariants();
    while (!loadOrder_.empty()) {
        const std::uint32_t oldest = loadOrder_.back();
        EvictOldest();
        blocks_[oldest].bytes.reset();
    }
    if (headerChanged_) {
        WriteHeader();
        headerChanged_ = false;
    }
}

// Load reads these five fields at the same offsets, so both must change together. The record size
// is 16 although an item takes 20 bytes, as the link is not counted.
void LinkedItemFile::WriteHeader() {
    unsigned char header[kHeaderSize];
    StoreU32(header, kVersion);
    StoreU32(header + 4, kItemsPerBlock);
    StoreU32(header + 8, kRecordSize);
    StoreU32(header + 12, blockCount_);
    StoreU32(header + 16, itemCount_);
    file_.Write(0, header, sizeof header);
}

// A store not yet loaded or reset, with no blocks and no items, passes.
void LinkedItemFile::CheckInvariants() const {
    if (blocks_.size() != blockCount_ || loadOrder_.size() > capacity_ ||
        itemCount_ > static_cast<std::uint64_t>(blockCount_) * kItemsPerBlock) {
        RaiseMessage("checkInvariants failed");
    }
}

// The block and item counts stay as they were, even for items that were never written; Reset and
// Load then set both anew. The window and the copy go too, since the file may hold other bytes by
// the next read.
void LinkedItemFile::DropAll() {
    for (std::uint32_t block : loadOrder_) {
        blocks_[block] = Block{};
    }
    loadOrder_.clear();
    windowCount_ = 0;
    windowReads_ = 0;
    copy_.reset();
    copiedBlocks_ = 0;
    headerChanged_ = false;  // what is forgotten is never written: no header is due for it
}

}  // namespace trovine
