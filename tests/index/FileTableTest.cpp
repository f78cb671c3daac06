#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/Archive.h"
#include "index/FileTable.h"
#include "tests/index/IndexTestSupport.h"

namespace trovine {
namespace {

using testing::MemoryStorageFile;

struct Entry {
    std::string path;
    std::uint32_t time;
};

std::string Archived(const std::vector<Entry>& entries) {
    MemoryStorageFile file;
    ArchiveWriter out(file, 0);
    out.Count(static_cast<std::uint32_t>(entries.size()));
    for (const Entry& entry : entries) {
        out.String(entry.path);
    }
    out.Dword(static_cast<std::uint32_t>(entries.size()));
    for (const Entry& entry : entries) {
        out.Dword(entry.time);
    }
    out.Finish();
    return file.bytes;
}

std::string Stored(const FileTable& table) {
    MemoryStorageFile file;
    ArchiveWriter out(file, 0);
    table.Store(out);
    out.Finish();
    return file.bytes;
}

// Bytes that a test may overwrite, as the item data file under the mapped tables.
class ScratchRegion final : public RegionBytes {
public:
    explicit ScratchRegion(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string_view Bytes() const override { return bytes_; }
    void Scribble() { bytes_.assign(bytes_.size(), '\xEE'); }

private:
    std::string bytes_;
};

// A loaded table reads its paths and times where they lie, in every length form. The
// entries changed after loading (retired: the path emptied, the time kept; registered;
// timed) and those left alone are read and stored as one table, also once the bytes
// under it are gone.
TEST(FileTable, ReadsLoadedEntriesInPlaceAndStoresThemWithTheChanges) {
    const std::string longPath = "/src/" + std::string(300, 'd') + "/long.h";
    const std::vector<Entry> loaded = {
        {"/src/a.cpp", 11}, {"", 0}, {longPath, 33}, {"/src/b.h", 44}};
    const std::string tail = "word table";
    auto region = std::make_shared<ScratchRegion>(Archived(loaded) + tail);
    ArchiveReader in(region->Bytes(), "Symbols.Idx");
    FileTable table;
    table.Load(in, region, 100);
    EXPECT_EQ(in.Rest(), tail);
    ASSERT_EQ(table.Count(), 4u);
    for (std::uint16_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(table.Path(n), loaded[n - 1].path) << n;
        EXPECT_EQ(table.Time(n), loaded[n - 1].time) << n;
    }
    EXPECT_EQ(table.Path(5), "");
    EXPECT_EQ(table.Time(0), 0u);
    EXPECT_TRUE(table.Overlaps(100 + Archived(loaded).size() - 1, 200));
    EXPECT_FALSE(table.Overlaps(100 + Archived(loaded).size(), 200));
    EXPECT_EQ(table.Find(longPath), 3);

    table.Retire(1);
    table.SetTime(4, 45);
    EXPECT_EQ(table.Register("/src/c.cpp"), 5);
    table.SetTime(5, 55);
    table.KeepInMemory();
    region->Scribble();
    region.reset();
    EXPECT_FALSE(table.Overlaps(0, 1000));

    const std::vector<Entry> expected = {
        {"", 11}, {"", 0}, {longPath, 33}, {"/src/b.h", 45}, {"/src/c.cpp", 55}};
    for (std::uint16_t n = 1; n <= 5; ++n) {
        EXPECT_EQ(table.Path(n), expected[n - 1].path) << n;
        EXPECT_EQ(table.Time(n), expected[n - 1].time) << n;
    }
    EXPECT_EQ(table.Find("/src/a.cpp"), 0);
    EXPECT_EQ(table.Find("/src/c.cpp"), 5);
    EXPECT_EQ(Stored(table), Archived(expected));
    EXPECT_EQ(table.ArchivedSize(), Archived(expected).size());
}

}  // namespace
}  // namespace trovine
