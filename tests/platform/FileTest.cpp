/*
 * Runs WriteFileAtomic on real files in a temporary folder and judges it by what the file system
 * shows afterwards: content, permission bits and the number of entries. Failures are provoked by a
 * folder as target, a missing parent and a folder without write permission.
 */
#include "platform/File.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::TempDir;

int Mode(const std::string& path) {
    // The mask 07777 drops the file type bits; -1, which no masked mode can equal, stands for a
    // failed stat.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

std::size_t EntryCount(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

TEST(WriteFileAtomic, NewFileTakesItsPermissionsFromTheUmask) {
    const TempDir dir;
    // A file created with 0666 ends as 0666 & ~027 = 0640, the mode expected below. The umask
    // belongs to the whole process, so it is put back before an ASSERT can leave the test.
    const mode_t saved = ::umask(027);
    const bool written = WriteFileAtomic(dir / "new.ini", "abc");
    ::umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(dir.Read("new.ini"), "abc");
    EXPECT_EQ(Mode(dir / "new.ini"), 0640);
}

TEST(WriteFileAtomic, FailureLeavesNoTrace) {
    const TempDir dir;
    std::filesystem::create_directories(dir / "folder/inside");
    struct Case {
        const char* name;
        std::string path;
        std::string folder;
    };
    const Case cases[] = {
        {"target is a folder", dir / "folder", dir.path()},
        {"folder missing", dir / "missing/x.ini", dir.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t entries = EntryCount(c.folder);
        EXPECT_FALSE(WriteFileAtomic(c.path, "data"));
        // A temporary file left behind would raise the count even though the call reported false.
        EXPECT_EQ(EntryCount(c.folder), entries);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder/inside"));
}

TEST(WriteFileAtomic, ReadOnlyFolderKeepsTheOriginal) {
    const TempDir dir;
    const std::string path = dir.Write("ro/x.ini", "old");
    ::chmod((dir / "ro").c_str(), 0555);
    // Root may write despite mode 0555, and the expected failure would then not occur.
    if (::access((dir / "ro").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "permissions do not restrict this user";
    }
    EXPECT_FALSE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(dir.Read("ro/x.ini"), "old");
}

}  // namespace
}  // namespace trovine
