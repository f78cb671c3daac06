#include "search/FileTextCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <string>
#include <vector>

#include "Utils/ErrorReport.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::TempDir;

// Bytes that tell one file from another: its number, repeated to size.
std::string Filled(std::size_t size, int number) {
    std::string bytes;
    bytes.reserve(size);
    const std::string unit = "f" + std::to_string(number) + ";\n";
    while (bytes.size() < size) {
        bytes += unit;
    }
    bytes.resize(size);
    return bytes;
}

// Files of many sizes, small and large, enough to fill several of the cache's blocks:
// every text comes back whole and stays where it is while later ones are read.
TEST(FileTextCacheTest, TextsOfManySizesStayWholeWhileMoreAreRead) {
    TempDir dir;
    const std::vector<std::size_t> sizes = {0,       1,         100,       4096,     300'000,
                                            600'000, 1'500'000, 3'000'000, 5'000'000};
    std::vector<std::string> contents;
    std::vector<SharedText> texts;
    for (int round = 0; round < 4; ++round) {
        for (std::size_t size : sizes) {
            const int number = static_cast<int>(contents.size());
            contents.push_back(Filled(size, number));
            texts.push_back(FileTextCache::Instance().Text(
                dir.Write("f" + std::to_string(number) + ".c", contents.back())));
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(texts[i]) << i;
        EXPECT_EQ(texts[i].view(), contents[i]) << i;
    }
}

// A text held by a caller stays as it was when the file changes and the cache reads it
// anew; an unchanged file gives the same text again, not a copy.
TEST(FileTextCacheTest, AHeldTextOutlivesTheFilesChange) {
    TempDir dir;
    const std::string path = dir.Write("a.c", "int a;\n");
    FileTextCache& cache = FileTextCache::Instance();
    const SharedText first = cache.Text(path);
    EXPECT_TRUE(first == cache.Text(path));

    dir.Write("a.c", "long changed;\n");
    struct timeval later[2] = {{2'000'000'000, 0}, {2'000'000'000, 0}};
    ASSERT_EQ(::utimes(path.c_str(), later), 0);
    const SharedText second = cache.Text(path);
    EXPECT_EQ(first.view(), "int a;\n");
    EXPECT_EQ(second.view(), "long changed;\n");
}

TEST(FileTextCacheTest, AMissingFileIsAnEmptyTextReportedOnce) {
    TempDir dir;
    const std::string path = dir / "missing.c";
    TakePendingErrors();
    FileTextCache& cache = FileTextCache::Instance();
    const SharedText text = cache.Text(path);
    EXPECT_TRUE(text);
    EXPECT_EQ(text.view(), "");
    EXPECT_NE(TakePendingErrors(), "");
    EXPECT_TRUE(cache.Text(path) == text);
    EXPECT_EQ(TakePendingErrors(), "");
}

}  // namespace
}  // namespace trovine
