/*
 * Checks the path text helpers, the choice of the temporary directory, and the functions that
 * inspect, create, read and open files. The path text tests need no disk; those on FileUtilTest
 * work in a temporary folder of their own and start with no pending errors. Failures reach the
 * caller in two ways, and the tests tell them apart: ReadWholeFile returns false and leaves a
 * pending report, while DirectoryPartChecked, CreateDirectories and OpenOrRaise throw a
 * MessageException.
 */
#include "Utils/FileUtil.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>

#include "Utils/ErrorReport.h"
#include "Utils/Message.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using namespace std::string_literals;
using testing::ScopedEnvironmentVariable;
using testing::TempDir;

TEST(PathText, SlashesNamesAndKinds) {
    EXPECT_EQ(WithTrailingSlash(""), "");
    EXPECT_EQ(WithTrailingSlash("/a"), "/a/");
    EXPECT_EQ(WithTrailingSlash("c:\\a\\"), "c:\\a\\");
    std::string path;
    AppendSlash(path);
    EXPECT_EQ(path, "/");
    path = "/a//";
    StripTrailingSlash(path);
    // One slash is removed per call, so "/a//" keeps its other one.
    EXPECT_EQ(path, "/a/");
    EXPECT_EQ(MakeFileName("/db", "Symbols", "txt"), "/db/Symbols.txt");
    // A backslash already counts as the trailing separator, so no slash is added after it.
    EXPECT_EQ(MakeFileName("/db\\", "Symbols", "Idx"), "/db\\Symbols.Idx");
    EXPECT_EQ(ToForwardSlashes("a\\b/c\\"), "a/b/c/");
    EXPECT_EQ(SplitDirectoryAndName("/a\\b/c.txt"), std::make_pair("/a\\b/"s, "c.txt"s));
    // The dot belongs to the folder "a.d"; the extension is looked for in the last path part,
    // whichever slash comes before it.
    EXPECT_EQ(FileExtension("/a.d/Makefile"), "");
    // The last dot counts and the case is kept: ".GZ", not ".tar.GZ" or ".gz".
    EXPECT_EQ(FileExtension("/a/x.tar.GZ"), ".GZ");
    EXPECT_EQ(FileExtension("a.d\\Makefile"), "");
    EXPECT_EQ(FileExtension("/a/.profile"), ".profile");
    EXPECT_EQ(FileExtension("x."), ".");
    EXPECT_EQ(FileExtension(""), "");
    EXPECT_FALSE(IsValidPathText("a\tb"));
    EXPECT_FALSE(IsValidPathText("a|b"));
    EXPECT_TRUE(IsValidPathText("/a b/c:d\\e"));

    struct Case {
        const char* path;
        bool cpp;
        bool java;
    };
    // A name without an extension counts as C++, so "dir.c/file" passes for its bare name "file",
    // not for the ".c" of its folder. Extensions match in either case.
    const Case cases[] = {{"Makefile", true, false},  {"A.CPP", true, false},
                          {"x.inl", true, false},     {"a.java", false, true},
                          {"B.Java", false, true},    {"a.txt", false, false},
                          {"dir.c/file", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsCppFile(c.path), c.cpp);
        EXPECT_EQ(IsJavaFile(c.path), c.java);
    }
}

TEST(TempDirectory, TakesTmpdirThenTempThenTmpThenFallback) {
    struct Case {
        const char* tmpdir;
        const char* temp;
        const char* tmp;
        const char* expected;
    };
    // The first variable with a non-empty value wins, so the fourth row passes over two empty ones
    // and takes "/t3". The result ends in a slash, added where it is missing.
    const Case cases[] = {
        {"/t1", "/t2", "/t3", "/t1/"},
        {nullptr, "/t2/", "/t3", "/t2/"},
        {nullptr, nullptr, "C:\\Tmp", "C:\\Tmp/"},
        {"", "", "/t3", "/t3/"},
        {nullptr, nullptr, nullptr, "/fallback/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const ScopedEnvironmentVariable tmpdir("TMPDIR", c.tmpdir);
        const ScopedEnvironmentVariable temp("temp", c.temp);
        const ScopedEnvironmentVariable tmp("tmp", c.tmp);
        EXPECT_EQ(TempDirectory("/fallback"), c.expected);
    }
}

class FileUtilTest : public ::testing::Test {
protected:
    // Pending errors outlive a test. Clearing them on both sides keeps older reports out of the
    // exact comparisons here and leaves none for the next test.
    void SetUp() override { TakePendingErrors(); }
    void TearDown() override { TakePendingErrors(); }
    TempDir dir_;
};

TEST_F(FileUtilTest, ParentDirectoryOfFilesAndFolders) {
    // The answer depends on the disk: "a/b" gives "a/" because it is an existing folder. If it did
    // not exist, its last part would be taken for a file name, as with "/x/y/f.txt".
    std::filesystem::create_directories(dir_ / "a/b");
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {dir_ / "a/b/f.txt", dir_ / "a/b/"},  // a file path, existing or not, gives its folder
        {dir_ / "a/b", dir_ / "a/"},          // an existing folder gives its parent
        {dir_ / "a/b/", dir_ / "a/"},        {"/x/y/f.txt", "/x/y/"},
        {"c:\\x\\f.txt", "c:\\x\\"},         {"f.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ParentDirectory(c.path), c.expected);
    }
}

TEST_F(FileUtilTest, IsDirectoryAndFileExists) {
    const std::string file = dir_.Write("f", "x");
    EXPECT_TRUE(IsDirectory(dir_.path()));
    EXPECT_TRUE(IsDirectory("/"));
    EXPECT_FALSE(IsDirectory(file));
    EXPECT_FALSE(IsDirectory(dir_ / "missing"));
    EXPECT_TRUE(FileExists(file));
    // A folder counts as existing too, so FileExists alone does not tell that a path can be read
    // as a file.
    EXPECT_TRUE(FileExists(dir_.path()));
    EXPECT_FALSE(FileExists(dir_ / "missing"));
    // A time of 0 is how a missing file shows; no error is raised.
    EXPECT_EQ(FileModificationTime(dir_ / "missing"), 0u);
    EXPECT_NE(FileModificationTime(file), 0u);
}

TEST_F(FileUtilTest, DirectoryPartChecked) {
    EXPECT_EQ(DirectoryPartChecked("a/b/c.txt"), "a/b/");
    EXPECT_EQ(DirectoryPartChecked("a\\b"), "a\\");
    EXPECT_EQ(DirectoryPartChecked("c:file"), "c:");
    EXPECT_EQ(DirectoryPartChecked("file"), "");
    // The "?" is in the last part, which is cut off before the check. In "a*b/c/f" below, the bad
    // character is in the folder part, so the call throws.
    EXPECT_EQ(DirectoryPartChecked("a/b?c"), "a/");
    try {
        DirectoryPartChecked("a*b/c/f");
        FAIL() << "no exception";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.text(), "'a*b/c/' is not a valid directory path.\n");
    }
}

TEST_F(FileUtilTest, CreateDirectoriesMakesEveryFolderButTheLastPart) {
    // Whatever follows the last slash is taken for a file name and not created. The backslash
    // separates folders as well, so "b\\c" becomes two levels.
    CreateDirectories(dir_ / "a/b\\c/file.txt");
    EXPECT_TRUE(IsDirectory(dir_ / "a/b/c"));
    EXPECT_FALSE(FileExists(dir_ / "a/b/c/file.txt"));
    CreateDirectories(dir_ / "a/b/c/again");  // existing folders are fine

    dir_.Write("plain", "x");
    try {
        // "plain" is a file, so no folder can be made below it. The message names "plain/x", the
        // folder that failed, not the whole path.
        CreateDirectories(dir_ / "plain/x/y");
        FAIL() << "no exception";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.text(), "Cannot create directory '" + (dir_ / "plain/x") + "'\n");
    }
    // POSIX file systems would accept "|" in a name, so this has to be refused by a check of the
    // text.
    EXPECT_THROW(CreateDirectories(dir_ / "bad|name/f"), MessageException);
}

TEST_F(FileUtilTest, LooksLikeTextThresholds) {
    struct Case {
        const char* name;
        std::string bytes;
        bool text;
    };
    // Makes length bytes of which the first high are 0xE9, outside ASCII, and the rest are "a".
    auto withHigh = [](std::size_t length, std::size_t high) {
        return std::string(high, '\xe9') + std::string(length - high, 'a');
    };
    // High bytes may make up a tenth of what is judged: 100 of 1000 and 1 of 10 pass, while 110 of
    // 1000 (11%) and 1 of 9 (about 11.1%) fail. A NUL fails the file if it is among the first 1000
    // bytes, so one at index 999 counts and one at index 1000 does not. The last row is half high
    // bytes overall, yet passes because they all lie after the first 1000.
    const Case cases[] = {
        {"empty", "", false},
        {"plain", "int main() {}\n", true},
        {"100 of 1000 high", withHigh(1000, 100), true},
        {"110 of 1000 high", withHigh(1000, 110), false},
        {"1 of 10 high", withHigh(10, 1), true},
        {"1 of 9 high", withHigh(9, 1), false},
        {"NUL inside the first 1000", std::string(999, 'a') + '\0', false},
        {"NUL after the first 1000", std::string(1000, 'a') + '\0', true},
        {"only the first 1000 judged", std::string(1000, 'a') + withHigh(1000, 1000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LooksLikeText(dir_.Write("probe", c.bytes)), c.text);
    }
    EXPECT_FALSE(LooksLikeText(dir_ / "missing"));
    EXPECT_FALSE(LooksLikeText(dir_.path()));
}

TEST_F(FileUtilTest, ReadWholeFileConvertsLoneLineEndsOfTextFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        bool convert;
        std::string expected;
    };
    // Conversion is decided for the file as a whole. One CR-LF is enough to leave the lone LF of
    // "mixed" alone, and a NUL marks the "binary" row as not text. The s suffix keeps the bytes
    // after that NUL in the string, where a plain literal would end at it.
    const Case cases[] = {
        {"LF only", "a\nb\n", true, "a\r\nb\r\n"},
        {"CR only", "a\rb", true, "a\r\nb"},
        {"mixed", "a\r\nb\nc", true, "a\r\nb\nc"},
        {"CR-LF", "a\r\nb\r\n", true, "a\r\nb\r\n"},
        {"no conversion asked", "a\nb\n", false, "a\nb\n"},
        {"binary", "a\n\0b\n"s, true, "a\n\0b\n"s},
        {"empty", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        ASSERT_TRUE(ReadWholeFile(out, dir_.Write("f", c.bytes), c.convert));
        EXPECT_EQ(out, c.expected);
    }
    EXPECT_EQ(TakePendingErrors(), "");
}

// One buffer reads file after file, as the scans do: large files (read into memory
// offered for huge pages) and small ones after them come whole.
TEST_F(FileUtilTest, ReadWholeFileReadsLargeAndSmallFilesIntoOneBuffer) {
    std::string large(9 << 20, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        // 23 divides no power of two, so a block read to the wrong place shows up: index 0 holds
        // "a" but index 4096 holds "c", as 4096 % 23 is 2.
        large[i] = static_cast<char>('a' + i % 23);
    }
    std::string larger = large + "tail";
    std::string out = "left from before";
    // The buffer has to grow by four bytes and then shrink again; a "tail" left from the second
    // read would make the third differ.
    for (const std::string* bytes : {&large, &larger, &large}) {
        ASSERT_TRUE(ReadWholeFile(out, dir_.Write("f", *bytes), false));
        // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of text; the size
        // is shown instead.
        EXPECT_TRUE(out == *bytes) << out.size();
    }
    ASSERT_TRUE(ReadWholeFile(out, dir_.Write("f", "small"), false));
    EXPECT_EQ(out, "small");
    EXPECT_EQ(TakePendingErrors(), "");
}

TEST_F(FileUtilTest, ReadWholeFileReportsWhatCannotBeRead) {
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so the read has
    // to refuse it without waiting. The time limit below checks that.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    for (const char* name : {"missing", "fifo", ""}) {
        SCOPED_TRACE(name);
        const std::string path = dir_ / name;
        std::string out;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ReadWholeFile(out, path, true));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        const std::string report = TakePendingErrors();
        // rfind with position 0 tests for a prefix. The report's line number is left out, as it
        // changes whenever the source file is edited.
        EXPECT_EQ(
            report.rfind("Cannot open file '" + path + "'\n(in file 'Utils/FileUtil', line ", 0),
            0u)
            << report;
    }
}

// The signature a read gives is that of the file read: the one the path shows then, and
// another one once the path names a new file. Nothing is given for what cannot be read.
TEST_F(FileUtilTest, ReadWholeFileGivesTheSignatureOfTheFileRead) {
    const std::string path = dir_.Write("f", "first");
    std::string out;
    FileSignature first;
    ASSERT_TRUE(ReadWholeFile(out, path, false, &first));
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first, SignatureOf(path));
    EXPECT_EQ(first.size, 5);

    const std::string replacement = dir_.Write("g", "second!");
    // The rename puts a new file of 7 bytes in place of the one of 5, so the same path must now
    // give another signature.
    ASSERT_EQ(::rename(replacement.c_str(), path.c_str()), 0);
    FileSignature second;
    ASSERT_TRUE(ReadWholeFile(out, path, false, &second));
    EXPECT_NE(second, first);
    EXPECT_EQ(second, SignatureOf(path));

    // Filled beforehand, so that a failed read that cleared or changed the caller's signature
    // would be noticed.
    FileSignature untouched = first;
    EXPECT_FALSE(ReadWholeFile(out, dir_ / "missing", false, &untouched));
    EXPECT_EQ(untouched, first);
    EXPECT_FALSE(SignatureOf(dir_ / "missing").exists);
}

TEST_F(FileUtilTest, ReadWholeFileReportsAnUnreadableFile) {
    const std::string path = dir_.Write("secret", "x");
    ::chmod(path.c_str(), 0);
    // Root, for one, can read a file of mode 0. The read would then succeed, so the test is
    // skipped for such users.
    if (::access(path.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "permissions do not restrict this user";
    }
    std::string out;
    EXPECT_FALSE(ReadWholeFile(out, path, false));
    EXPECT_EQ(TakePendingErrors().rfind("Cannot open file '" + path + "'", 0), 0u);
}

TEST_F(FileUtilTest, OpenOrRaiseNamesTheFileAndTheReason) {
    File file;
    try {
        OpenOrRaise(file, dir_ / "missing", O_RDONLY);
        FAIL() << "no exception";
    } catch (const MessageException& e) {
        // The reason follows a blank line and is the system's own text for ENOENT.
        EXPECT_EQ(e.text(),
                  "Cannot open file '" + (dir_ / "missing") + "'\n\nNo such file or directory");
    }
}

// A file whose folder is missing: the reason names the outermost folder to make.
TEST_F(FileUtilTest, OpenOrRaiseNamesTheMissingFolder) {
    const struct {
        std::string path;
        std::string missing;
    } cases[] = {
        {dir_ / "gone/db.trv", dir_ / "gone"},
        {dir_ / "gone/deeper/db.trv", dir_ / "gone"},
    };
    for (const auto& c : cases) {
        File file;
        try {
            // O_CREAT makes a missing file but not its folders, so the open still fails with
            // ENOENT. In the second case both "gone" and "gone/deeper" are missing, and the
            // message has to name "gone", the one to create first.
            OpenOrRaise(file, c.path, O_RDONLY | O_CREAT);
            FAIL() << "no exception for " << c.path;
        } catch (const MessageException& e) {
            EXPECT_EQ(e.text(), "Cannot open file '" + c.path +
                                    "'\n\nNo such file or directory: the folder '" + c.missing +
                                    "' does not exist");
        }
    }
}

}  // namespace
}  // namespace trovine
