/*
 * Tests a store of linked items kept in fixed-size blocks behind a header at the start of a file.
 * Items are appended, pushed out of a limited set of resident blocks, flushed and read back, often
 * through a second store over the same bytes. Records carry their own number, so a misplaced item
 * shows, and the read and write counters of the memory file tell whether an access reached the
 * file. Failed writes, a full store and bad headers complete the picture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "index/LinkedItemFile.h"
#include "tests/index/IndexTestSupport.h"

namespace trovine {
namespace {

using testing::Bytes;
using testing::MemoryStorageFile;

constexpr std::uint32_t kPerBlock = LinkedItemFile::kItemsPerBlock;

// The flags hold the item's own number, which the tests compare after reading. The file number
// runs from 1 to 65535 and is never 0, the sentinel's: 65534 gives 65535, and 65535 gives 1 again.
ItemRecord Record(std::uint32_t n) {
    return ItemRecord{static_cast<std::uint16_t>(n % 65535 + 1), 1, 0, n};
}

// Only the beginning of the message is compared, so it may go on after text. An action that raises
// nothing is a failure too.
void ExpectMessage(const std::function<void()>& action, const std::string& text) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected: " << text;
    } catch (const MessageException& e) {
        EXPECT_EQ(e.text().substr(0, text.size()), text);
    }
}

TEST(LinkedItemFile, NewStoreHoldsOnlyTheSentinel) {
    MemoryStorageFile file;
    LinkedItemFile items(file, 20);
    items.Reset();
    EXPECT_EQ(items.ItemCount(), 1u);
    EXPECT_EQ(items.BlockCount(), 1u);
    const Item sentinel = items.At(0);
    EXPECT_EQ(sentinel.record.fileNumber, 0);
    EXPECT_EQ(sentinel.record.value1, 0);
    EXPECT_EQ(sentinel.record.flags, 0u);
    EXPECT_EQ(sentinel.link, 0u);
    EXPECT_TRUE(file.bytes.empty());  // nothing is written before a flush
    // The sentinel counts as an item, so with a count of 1 the index 1 is already the first
    // invalid one.
    ExpectMessage([&] { items.At(1); }, "Index out of range");
}

TEST(LinkedItemFile, FlushWritesHeaderAndItemsInTheirLayout) {
    MemoryStorageFile file;
    LinkedItemFile items(file, 20);
    items.Reset();
    // Numbering starts at 1 because the sentinel holds 0. The second argument is the link, stored
    // with the item.
    EXPECT_EQ(items.Append(ItemRecord{7, 1, 0, 0x81}, 0), 1u);
    EXPECT_EQ(items.Append(ItemRecord{0xFFFF, -1, 2, 0x80000000u}, 1), 2u);
    items.Flush();
    EXPECT_EQ(items.ResidentCount(), 0u);
    EXPECT_FALSE(items.HeaderChanged());
    // The header takes 20 bytes and a block is written whole: 4096 items of 20 bytes are 81920.
    ASSERT_EQ(file.bytes.size(), 20u + 81920u);
    // The last two fields are the block count, 1, and the item count, 3, which includes the
    // sentinel.
    EXPECT_EQ(file.bytes.substr(0, 20), Bytes().U32(0x10000).U32(4096).U32(16).U32(1).U32(3).str());
    // Three items of 20 bytes: the zero sentinel, then items 1 and 2. Each has the file number, a
    // zero WORD, value1, value2, flags and the link. A value1 of -1 is stored as 0xFFFFFFFF.
    EXPECT_EQ(file.bytes.substr(20, 60), Bytes()
                                             .Zeros(20)
                                             .U16(7)
                                             .U16(0)
                                             .U32(1)
                                             .U32(0)
                                             .U32(0x81)
                                             .U32(0)
                                             .U16(0xFFFF)
                                             .U16(0)
                                             .U32(0xFFFFFFFF)
                                             .U32(2)
                                             .U32(0x80000000u)
                                             .U32(1)
                                             .str());
    EXPECT_EQ(file.bytes.find_first_not_of('\0', 80), std::string::npos);  // unused slots are zero

    // A second store sees only what is in the file, so the values below cannot come from memory.
    LinkedItemFile reloaded(file, 20);
    reloaded.Load();
    EXPECT_EQ(reloaded.ItemCount(), 3u);
    const Item item = reloaded.At(2);
    EXPECT_EQ(item.record.fileNumber, 0xFFFF);
    EXPECT_EQ(item.record.value1, -1);
    EXPECT_EQ(item.record.value2, 2);
    EXPECT_EQ(item.record.flags, 0x80000000u);
    EXPECT_EQ(item.link, 1u);
}

TEST(LinkedItemFile, PagesBlocksFirstLoadedFirstEvicted) {
    MemoryStorageFile file;
    LinkedItemFile items(file, 20);
    items.Reset();
    // Two blocks more than the 20 that may be resident, so blocks 20 and 21 push out 0 and 1.
    const std::uint32_t total = 22 * kPerBlock;
    for (std::uint32_t n = 1; n < total; ++n) {
        ASSERT_EQ(items.Append(Record(n), n - 1), n);
    }
    EXPECT_EQ(items.BlockCount(), 22u);
    EXPECT_EQ(items.ResidentCount(), 20u);
    EXPECT_EQ(file.writes, 2);  // blocks 0 and 1 were written when evicted
    EXPECT_TRUE(items.HeaderChanged());
    EXPECT_EQ(items.At(kPerBlock).record.flags, kPerBlock);  // item 4096 starts block 1
    for (std::uint32_t n = 1; n < total; n += 997) {
        const Item item = items.At(n);
        ASSERT_EQ(item.record.flags, n);
        ASSERT_EQ(item.link, n - 1);
    }
    EXPECT_LE(items.ResidentCount(), 20u);
    items.Flush();
    LinkedItemFile reloaded(file, 20);
    reloaded.Load();
    // Goes from the newest item down. The bound stops the loop before the unsigned n could wrap
    // below zero.
    for (std::uint32_t n = total - 1; n >= 1009; n -= 1009) {
        ASSERT_EQ(reloaded.At(n).record.flags, n);
    }
}

// Reading loads no block: an item is read with the ones before it in its block, where a
// chain goes next, and reading them costs no further read.
TEST(LinkedItemFile, ReadsItemsThroughAWindowWithoutLoadingBlocks) {
    constexpr std::uint32_t kWindow = LinkedItemFile::kReadWindowItems;
    MemoryStorageFile file;
    {
        // The store that writes ends with this scope; the one opened below starts with no resident
        // block.
        LinkedItemFile items(file, 20);
        items.Reset();
        for (std::uint32_t n = 1; n < 3 * kPerBlock; ++n) {
            items.Append(Record(n), 0);
        }
        items.Flush();
    }
    LinkedItemFile items(file, 2);
    items.Load();
    // Load has already read from the file, so the steps are measured from here.
    const int writes = file.writes;
    const int reads = file.reads;
    struct Step {
        std::uint32_t item;
        int readsSoFar;
    };
    // A read brings in up to kWindow items, ending with the one asked for. The fourth step moves
    // the window down, so the item of the first step needs a new read. At kPerBlock + 5 the window
    // holds just six items, the first of them kPerBlock, which is why the next step is free.
    const Step steps[] = {
        {kPerBlock + 500, 1},
        {kPerBlock + 499, 1},
        {kPerBlock + 501 - kWindow, 1},  // the window's first item
        {kPerBlock + 500 - kWindow, 2},  // just before it
        {kPerBlock + 500, 3},            // after the window
        {kPerBlock + 5, 4},              // a window cut at the block's start
        {kPerBlock, 4},
        {kPerBlock - 1, 5},  // the previous block
    };
    for (const Step& step : steps) {
        EXPECT_EQ(items.At(step.item).record.flags, step.item);
        EXPECT_EQ(file.reads - reads, step.readsSoFar) << "item " << step.item;
    }
    // Neither a resident block nor a write may result from reading alone.
    EXPECT_EQ(items.ResidentCount(), 0u);
    EXPECT_EQ(file.writes, writes);
}

// Items read from blocks that are not resident are what was last written, also after
// their block was modified, written on eviction and dropped again.
TEST(LinkedItemFile, ItemsReadFromTheFileAreTheWrittenOnes) {
    MemoryStorageFile file;
    // With one resident block, only block 2 is in memory after the appends; items of blocks 0 and
    // 1 have to come from the file.
    LinkedItemFile items(file, 1);
    items.Reset();
    const std::uint32_t total = 3 * kPerBlock;
    for (std::uint32_t n = 1; n < total; ++n) {
        items.Append(Record(n), n - 1);  // each new block evicts (writes) the one before
    }
    for (std::uint32_t n = total - 1; n >= 331; n -= 331) {  // newest to oldest, as chains go
        const Item item = items.At(n);
        ASSERT_EQ(item.record.flags, n);
        ASSERT_EQ(item.link, n - 1);
        ASSERT_EQ(item.record.fileNumber, Record(n).fileNumber);
    }
    EXPECT_EQ(items.ResidentCount(), 1u);
}

// A store read through many windows is copied at once: later reads cost nothing, and a
// block written back after the copy is read as written.
TEST(LinkedItemFile, ManyWindowReadsCopyTheStoreAndTheCopyFollowsWrites) {
    constexpr std::uint32_t kWindow = LinkedItemFile::kReadWindowItems;
    MemoryStorageFile file;
    LinkedItemFile items(file, 1);
    items.Reset();
    // 4096 + 2048 = 6144 items, the sentinel included.
    const std::uint32_t flushed = kPerBlock + kPerBlock / 2;  // block 1 half full
    for (std::uint32_t n = 1; n < flushed; ++n) {
        items.Append(Record(n), n - 1);
    }
    // Flush leaves no block resident, so the reads below have to go to the file.
    items.Flush();

    // Items of block 0 a window apart, alternately from both ends: each needs a read.
    const int readsBefore = file.reads;
    for (std::uint32_t i = 0; i < LinkedItemFile::kWindowReadsBeforeCopy; ++i) {
        // For i = 0, 1, 2, 3 the items are 4095, 1, 4095 - kWindow and 1 + kWindow, so none lies
        // in the window read just before. The remainder limits the distance to 15 windows.
        const std::uint32_t step = i / 2 % 16 * kWindow;
        const std::uint32_t n = i % 2 == 0 ? kPerBlock - 1 - step : 1 + step;
        ASSERT_EQ(items.At(n).record.flags, n);
    }
    EXPECT_EQ(items.CopiedBlocks(), 2u);
    // One read for each window and one more for the copy of both blocks.
    EXPECT_EQ(file.reads - readsBefore,
              static_cast<int>(LinkedItemFile::kWindowReadsBeforeCopy) + 1);

    // The rest of block 1, which is written when block 2 evicts it; block 2 stays resident.
    const std::uint32_t total = 2 * kPerBlock + 10;
    for (std::uint32_t n = flushed; n < total; ++n) {
        items.Append(Record(n), n - 1);
    }
    // Taken after the appends, so that reads they may need do not count.
    const int readsAfterAppending = file.reads;
    for (std::uint32_t n = 1; n < total; n += 61) {
        const Item item = items.At(n);
        ASSERT_EQ(item.record.flags, n);
        ASSERT_EQ(item.link, n - 1);
    }
    // Blocks 0 and 1 come from the copy, the latter with the items added since, and the ten items
    // of block 2 from memory.
    EXPECT_EQ(file.reads, readsAfterAppending);
    EXPECT_EQ(items.ResidentCount(), 1u);
}

// A store copied on request reads every item of its file from the copy, with one read
// for the copy; asking again reads nothing more.
TEST(LinkedItemFile, CopyOnRequestServesEveryReadWithOneRead) {
    MemoryStorageFile file;
    LinkedItemFile items(file, 1);
    items.Reset();
    const std::uint32_t total = 2 * kPerBlock + 10;
    for (std::uint32_t n = 1; n < total; ++n) {
        items.Append(Record(n), n - 1);
    }
    items.Flush();

    const int readsBefore = file.reads;
    // The second call finds the copy in place, so the total below stays at one read.
    items.CopyBlocks();
    items.CopyBlocks();
    EXPECT_EQ(items.CopiedBlocks(), 3u);
    for (std::uint32_t n = 1; n < total; n += 97) {
        const Item item = items.At(n);
        ASSERT_EQ(item.record.flags, n);
        ASSERT_EQ(item.link, n - 1);
    }
    EXPECT_EQ(file.reads - readsBefore, 1);
}

TEST(LinkedItemFile, FailedFlushKeepsEverythingForTheNextOne) {
    MemoryStorageFile file;
    LinkedItemFile items(file, 20);
    items.Reset();
    for (std::uint32_t n = 1; n < 2 * kPerBlock + 5; ++n) {
        items.Append(Record(n), 0);
    }
    file.failWrites = true;
    EXPECT_THROW(items.Flush(), MessageException);
    // No block is dropped when its write fails; otherwise the second Flush would have nothing to
    // write for it.
    EXPECT_EQ(items.ResidentCount(), 3u);
    file.failWrites = false;
    items.Flush();
    LinkedItemFile reloaded(file, 20);
    reloaded.Load();
    EXPECT_EQ(reloaded.ItemCount(), 2 * kPerBlock + 5);
    EXPECT_EQ(reloaded.At(2 * kPerBlock + 4).record.flags, 2 * kPerBlock + 4);
}

TEST(LinkedItemFile, FailedAppendLeavesTheStoreAsItWas) {
    MemoryStorageFile file;
    LinkedItemFile items(file, 1);
    items.Reset();
    // Fills block 0 to its last slot, 4095, so the next item cannot be added without a new block.
    for (std::uint32_t n = 1; n < kPerBlock; ++n) {
        items.Append(Record(n), n - 1);
    }
    file.failWrites = true;  // the next item needs block 1, which evicts block 0
    EXPECT_THROW(items.Append(Record(kPerBlock), 7), MessageException);
    // The counts must not move before the eviction has succeeded, or the retry below would get
    // another number.
    EXPECT_EQ(items.ItemCount(), kPerBlock);
    EXPECT_EQ(items.BlockCount(), 1u);
    file.failWrites = false;
    EXPECT_EQ(items.Append(Record(kPerBlock), 7), kPerBlock);
    // Block 0 was evicted by the retry, so this link is read back from the file.
    EXPECT_EQ(items.At(kPerBlock - 1).link, kPerBlock - 2);
    EXPECT_EQ(items.At(kPerBlock).link, 7u);
}

// A store whose blocks fill the whole offset range refuses a further block up front,
// instead of growing into a database that could no longer be saved.
TEST(LinkedItemFile, RefusesABlockPastTheOffsetLimit) {
    // Stands in for a file of 2147450900 bytes without holding them: the header is made up and all
    // else reads as zero.
    class FullStorage final : public StorageFile {
    public:
        const std::string& Path() const override { return path_; }
        void Read(std::uint64_t offset, void* buffer, std::size_t size) override {
            std::memset(buffer, 0, size);
            if (offset == 0) {
                // The item count is 26214 * 4096, so each slot is taken and the next Append needs
                // block 26215. That would end at 2147532820, beyond 2^31 - 1.
                const std::string header =
                    Bytes().U32(0x10000).U32(4096).U32(16).U32(26214).U32(26214 * 4096);
                std::memcpy(buffer, header.data(), header.size());
            }
        }
        // Writes and truncations raise the same counter, so 0 at the end shows that the refusal
        // came before the file was touched.
        void Write(std::uint64_t, const void*, std::size_t) override { ++writes; }
        void Truncate(std::uint64_t) override { ++writes; }
        std::uint64_t Length() override { return 20 + 26214ull * 81920; }
        int writes = 0;

    private:
        std::string path_ = "full";
    };
    FullStorage file;
    LinkedItemFile items(file, 20);
    items.Load();
    EXPECT_EQ(items.TablesOffset(), 20 + 26214ull * 81920);
    ExpectMessage([&] { items.Append(Record(1), 0); }, "File size limit exceeded");
    EXPECT_EQ(items.ItemCount(), 26214u * 4096);
    EXPECT_EQ(items.BlockCount(), 26214u);
    EXPECT_EQ(file.writes, 0);
}

TEST(LinkedItemFile, LoadRejectsBadHeaders) {
    const std::string block(81920, '\0');
    struct Case {
        std::string bytes;
        std::string message;
    };
    // The first two are shorter than the 20-byte header, and the next three have one wrong field
    // each. The block count is checked against the limit before the file's length, as 26215 blocks
    // with no data report the limit. The rest disagree with themselves: two blocks claimed but one
    // present, no item although the sentinel always exists, 4097 items in 4096 slots, and an item
    // without a block.
    const Case cases[] = {
        {"", "Illegal file format"},
        {Bytes().U32(0x10000).U32(4096).U32(16).U32(1), "Illegal file format"},
        {Bytes().U32(0x10001).U32(4096).U32(16).U32(1).U32(1).Text(block), "Illegal file format"},
        {Bytes().U32(0x10000).U32(4095).U32(16).U32(1).U32(1).Text(block), "Illegal file format"},
        {Bytes().U32(0x10000).U32(4096).U32(20).U32(1).U32(1).Text(block), "Illegal file format"},
        {Bytes().U32(0x10000).U32(4096).U32(16).U32(26215).U32(1), "File size limit exceeded"},
        {Bytes().U32(0x10000).U32(4096).U32(16).U32(0xFFFFFFFF).U32(1), "File size limit exceeded"},
        {Bytes().U32(0x10000).U32(4096).U32(16).U32(2).U32(1).Text(block),
         "The database file 'memory' is damaged"},
        {Bytes().U32(0x10000).U32(4096).U32(16).U32(1).U32(0).Text(block),
         "The database file 'memory' is damaged"},
        {Bytes().U32(0x10000).U32(4096).U32(16).U32(1).U32(4097).Text(block),
         "The database file 'memory' is damaged"},
        {Bytes().U32(0x10000).U32(4096).U32(16).U32(0).U32(1),
         "The database file 'memory' is damaged"},
    };
    for (const Case& c : cases) {
        MemoryStorageFile file(c.bytes);
        LinkedItemFile items(file, 20);
        ExpectMessage([&] { items.Load(); }, c.message);
    }
}

}  // namespace
}  // namespace trovine
