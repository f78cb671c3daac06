/*
 * Checks INI handling at two levels: IniDocument, which parses and edits text held in memory, and
 * the functions that read or write one value in the file at a path. The document tests are mostly
 * tables of input and expected result, and edits are compared as whole files, so a change to a
 * neighbouring line fails too. The IniFileTest fixture gives each file test a folder of its own
 * and covers what depends on the file system: created folders, permissions, links, leftovers and
 * files that cannot be read.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <filesystem>

#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using namespace std::string_literals;
using testing::TempDir;

struct FindCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(IniDocument, FindsValuesInOddFiles) {
    // 1 << 20 is 1,048,576 characters, so a parser that cut lines at some modest length would
    // return a shorter value.
    const std::string longValue(1 << 20, 'x');
    // The cases with NUL bytes need the s suffix: it takes the literal's full length, while a
    // plain literal turned into a std::string would end at the first \0 and drop the rest of the
    // file.
    const FindCase cases[] = {
        {"names ignore ASCII case", "[Settings]\nLogLevel=2\n", "settings", "LOGLEVEL", "2"},
        {"blanks around names and value", "[ S ]\n\t key \t=  a b  \n", "S", "key", "a b"},
        {"blanks around the names asked for", "[S]\nk=v\n", " S ", " k ", "v"},
        {"value after the first =", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"one pair of quotes removed", "[S]\nk=\"\"a\"\"\n", "S", "k", "\"a\""},
        {"blanks kept inside quotes", "[S]\nk= \"  x \" \n", "S", "k", "  x "},
        {"lone quote kept", "[S]\nk=\"a\n", "S", "k", "\"a"},
        {"empty value is found", "[S]\nk=\n", "S", "k", ""},
        {"CR-LF line ends", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "w"},
        {"last line without line end", "[S]\nk=v", "S", "k", "v"},
        {"header without ]", "[S\nk=v\n", "S", "k", "v"},
        {"lines without = are skipped", "[S]\njunk\nk=v\n", "S", "k", "v"},
        {"a line without = is no key", "[S]\njunk\n", "S", "junk", std::nullopt},
        {"keys before any section belong to none", "k=v\n[S]\n", "S", "k", std::nullopt},
        {"keys of the next section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", std::nullopt},
        {"missing section", "[A]\nk=1\n", "B", "k", std::nullopt},
        {"duplicate sections: the first key in file order", "[S]\na=1\n[T]\nb=0\n[S]\nb=2\na=3\n",
         "S", "b", "2"},
        {"duplicate keys: the first wins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"keys holding / \\ : and blanks", "[WinTitles]\n/home/a b/db\\x:y/=Title\n", "WinTitles",
         "/home/a b/db\\x:y/", "Title"},
        {"NUL bytes are ordinary bytes", "x\0y=1\n[S]\nk=a\0b\n"s, "S", "k", "a\0b"s},
        {"very long line", "[S]\nk=" + longValue + "\nj=1\n", "S", "k", longValue},
        {"empty file", "", "S", "k", std::nullopt},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is a named object because Find returns a view, which must not outlive the
        // text it may point into.
        const IniDocument document(c.file);
        const std::optional<std::string_view> found = document.Find(c.section, c.key);
        // This has to be an ASSERT: if a value were found where none is expected, going on would
        // dereference an empty c.expected.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(*found, *c.expected);
        }
    }
}

TEST(IniDocument, HasSectionMatchesNamesOnly) {
    // The brackets in k=[A] belong to a value, so A is no section. The last line is a header all
    // the same: blanks before the bracket and around the name are ignored, and so is the text
    // after the ].
    const IniDocument document("k=[A]\n[B]\n  [ c ] trailing\n");
    EXPECT_FALSE(document.HasSection("A"));
    EXPECT_TRUE(document.HasSection("b"));
    EXPECT_TRUE(document.HasSection("C"));
}

TEST(IniDocument, ReadStringCutsToTheBufferLessOne) {
    struct Case {
        std::size_t bufferSize;
        const char* fallback;
        const char* key;
        std::string text;
        bool truncated;
    };
    // The size counts one place for a terminator, so at most bufferSize - 1 characters come back:
    // abcdef fits in 7, while 6 gives abcde and sets truncated. Size 0 must give an empty text
    // like size 1, although 0 - 1 would wrap to a huge std::size_t. The fallback is cut by the
    // same rule: xyz in 3 gives xy.
    const Case cases[] = {
        {7, "", "k", "abcdef", false},    {6, "", "k", "abcde", true},
        {1, "", "k", "", true},           {0, "", "k", "", true},
        {4, "xyz", "none", "xyz", false}, {3, "xyz", "none", "xy", true},
    };
    const IniDocument document("[S]\nk=abcdef\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bufferSize);
        const IniValue value = document.ReadString("S", c.key, c.fallback, c.bufferSize);
        EXPECT_EQ(value.text, c.text);
        EXPECT_EQ(value.truncated, c.truncated);
    }
}

TEST(IniDocument, ReadIntTakesSignAndLeadingDigits) {
    struct Case {
        const char* value;
        int expected;
    };
    // One optional sign is taken, then digits up to the first other character: 42abc gives 42, and
    // 0x10 stops at the x with 0. Without a digit after the sign, as in - or +-1, the fallback -1
    // comes back. Values outside int are held at its limits; -2147483648 is listed because its
    // magnitude is one more than INT_MAX, so it cannot be built as a positive int and then
    // negated.
    const Case cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+3", 3},
        {"42abc", 42},
        {"0x10", 0},
        {"\"15\"", 15},
        {"abc", -1},
        {"", -1},
        {"-", -1},
        {"+-1", -1},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IniDocument("[S]\nk="s + c.value + "\n").ReadInt("S", "k", -1), c.expected);
    }
    // Here the key is missing altogether rather than holding no number; the fallback serves both
    // cases.
    EXPECT_EQ(IniDocument("[S]\n").ReadInt("S", "k", 77), 77);
}

// One call of Set, with the complete file before and after it; section and key may be spelled in
// another case than in the file.
struct SetCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

TEST(IniDocument, SetChangesOnlyWhatItMust) {
    // Replacing touches the value's characters alone, so the indent and the blanks around = and at
    // the line's end stay. A new key goes below the last line of its section that is not blank,
    // which leaves the blank line before [T] in place. A new section is set off by one blank line
    // unless there already is one. Added lines follow the file's CR-LF or LF style, and an
    // unterminated last line is completed before anything is added after it, whereas a mere
    // replacement leaves it unterminated.
    const SetCase cases[] = {
        {"empty file", "", "S", "k", "v", "[S]\nk=v\n"},
        {"value replaced, the rest of the line and file kept",
         "; note\n[s]\n  LogLevel = old \nB=2\n", "S", "loglevel", "new",
         "; note\n[s]\n  LogLevel = new \nB=2\n"},
        {"empty value filled", "[S]\nk=\nj=   \n", "S", "j", "v", "[S]\nk=\nj=   v\n"},
        {"missing key after the section's last line", "[S]\na=1\n\n[T]\nb=2\n", "S", "c", "3",
         "[S]\na=1\nc=3\n\n[T]\nb=2\n"},
        {"missing section at the end", "[S]\na=1\n", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"no blank line doubled", "[S]\na=1\n\n", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"CR-LF style kept", "[S]\r\na=1\r\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
        {"CR-LF style for a new section", "[S]\r\na=1\r\n", "T", "b", "2",
         "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n"},
        {"last line without line end", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
        {"last line ending in a lone CR", "[S]\r\na=1\r", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
        {"unterminated last line, new section", "[S]\na=1", "T", "b", "2",
         "[S]\na=1\n\n[T]\nb=2\n"},
        {"unterminated header", "[S]", "S", "k", "v", "[S]\nk=v\n"},
        {"replace on an unterminated last line", "[S]\nk=1", "S", "k", "22", "[S]\nk=22"},
        {"file without sections", "k=v\n", "S", "k", "1", "k=v\n\n[S]\nk=1\n"},
        {"duplicate sections: the key where it is", "[S]\na=1\n[S]\nb=2\n", "S", "b", "9",
         "[S]\na=1\n[S]\nb=9\n"},
        {"duplicate sections: a new key in the first", "[S]\na=1\n[S]\nb=2\n", "S", "c", "3",
         "[S]\na=1\nc=3\n[S]\nb=2\n"},
        {"duplicate keys: the first replaced", "[S]\nk=1\nk=2\n", "S", "k", "3", "[S]\nk=3\nk=2\n"},
        {"NUL bytes kept", "[S]\nx=\0\nk=1\n"s, "S", "k", "2", "[S]\nx=\0\nk=2\n"s},
        {"key with / \\ : and blanks", "", "WinTitles", "/a b/c\\d:e/", "T",
         "[WinTitles]\n/a b/c\\d:e/=T\n"},
        {"blanks at the ends are quoted", "", "S", "k", " x ", "[S]\nk=\" x \"\n"},
        {"enclosing quotes are quoted", "", "S", "k", "\"q\"", "[S]\nk=\"\"q\"\"\n"},
        {"inner quotes stay bare", "", "S", "k", "\"a\" b", "[S]\nk=\"a\" b\n"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        IniDocument document(c.before);
        ASSERT_TRUE(document.Set(c.section, c.key, c.value));
        EXPECT_EQ(document.bytes(), c.after);
        // Reading back proves that the quoting is reversible. Find strips one pair of quotes, so
        // Set must store a value that itself has enclosing quotes with a second pair: "q" becomes
        // k=""q"" and reads as "q" again.
        EXPECT_EQ(document.Find(c.section, c.key), c.value);
    }
}

TEST(IniDocument, AddSectionAppendsOnlyMissingSections) {
    // The last line has no line end, so CR-LF must first complete k=v, and a second CR-LF then
    // makes the blank line before the new header.
    IniDocument document("[A]\r\nk=v");
    EXPECT_TRUE(document.AddSection("B"));
    EXPECT_EQ(document.bytes(), "[A]\r\nk=v\r\n\r\n[B]\r\n");
    // True means that the section exists afterwards, not that it was added: names are compared
    // without outer blanks and case, so both calls find their section and leave the bytes alone.
    EXPECT_TRUE(document.AddSection(" b "));
    EXPECT_TRUE(document.AddSection("a"));
    EXPECT_EQ(document.bytes(), "[A]\r\nk=v\r\n\r\n[B]\r\n");
    // A ] would end the name early when the header is read back, and a line feed would split the
    // header over two lines.
    EXPECT_FALSE(document.AddSection("C]"));
    EXPECT_FALSE(document.AddSection("C\nD"));
    // Names come in file order with the spelling of their headers, and the refused ones have left
    // nothing.
    EXPECT_EQ(document.SectionNames(), (std::vector<std::string_view>{"A", "B"}));

    IniDocument empty;
    // With no line to take a style from, LF is used, and the first section gets no blank line
    // above it. Backslash and dot are ordinary characters in a name.
    EXPECT_TRUE(empty.AddSection("HKEY_CLASSES_ROOT\\.TRV"));
    EXPECT_EQ(empty.bytes(), "[HKEY_CLASSES_ROOT\\.TRV]\n");
}

TEST(IniDocument, SetRefusesTextThatWouldChangeTheFileStructure) {
    struct Case {
        const char* name;
        std::string section;
        std::string key;
        std::string value;
    };
    // Each of these would be read back as something else: the first value would open a section T,
    // the key a=b would end at its first =, and the key [T] would make its line a header, since
    // blanks before the bracket are skipped.
    const Case cases[] = {
        {"line feed in value", "S", "k", "a\n[T]\nx=1"},
        {"carriage return in value", "S", "k", "a\rb"},
        {"line break in key", "S", "k\nj", "v"},
        {"= in key", "S", "a=b", "v"},
        {"key read as a header", "S", " [T]", "v"},
        {"] in section", "S]x", "k", "v"},
        {"line break in section", "S\n", "k", "v"},
    };
    const std::string original = "[S]\nk=1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniDocument document(original);
        EXPECT_FALSE(document.Set(c.section, c.key, c.value));
        // Most cases name the existing section S, so a check made only after editing had begun
        // would show up here as changed bytes.
        EXPECT_EQ(document.bytes(), original);
    }
}

class IniFileTest : public ::testing::Test {
protected:
    static int Mode(const std::string& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives the entries in no specified order, so a comparison with a fixed
        // list needs them sorted.
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir_;
};

TEST_F(IniFileTest, WriteCreatesFileAndFoldersThenReadsBack) {
    const std::string path = dir_ / "a/b/Trovine.ini";
    ASSERT_TRUE(WriteIniString(path, "Settings", "LogLevel", "2"));
    // The second write has to read the first one's file and add to its section; starting from an
    // empty document would lose LogLevel.
    ASSERT_TRUE(WriteIniString(path, "Settings", "AltFontName", "Courier New"));
    EXPECT_EQ(dir_.Read("a/b/Trovine.ini"), "[Settings]\nLogLevel=2\nAltFontName=Courier New\n");
    EXPECT_EQ(ReadIniInt(path, "SETTINGS", "loglevel", 1), 2);
    EXPECT_EQ(ReadIniString(path, "Settings", "AltFontName", "", 1000).text, "Courier New");
}

TEST_F(IniFileTest, UnreadableOrMissingFilesReadAsDefaults) {
    ::mkfifo((dir_ / "fifo.ini").c_str(), 0600);  // opened without a writer: must not block
    std::filesystem::create_directory(dir_ / "folder.ini");
    for (const char* name : {"missing.ini", "fifo.ini", "folder.ini", "missing/deeper.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadIniInt(dir_ / name, "S", "k", 5), 5);
        const IniValue value = ReadIniString(dir_ / name, "S", "k", "d", 100);
        EXPECT_EQ(value.text, "d");
        // The default d fits in 100 characters, so truncated must stay false; a failed read is not
        // reported through that flag.
        EXPECT_FALSE(value.truncated);
    }
}

TEST_F(IniFileTest, FailedWritesReportFalseAndKeepTheFile) {
    dir_.Write("file", "x");
    ::mkfifo((dir_ / "fifo.ini").c_str(), 0600);
    std::filesystem::create_directory(dir_ / "folder.ini");
    // The name file/below.ini fails because a regular file stands where a folder is needed. The
    // empty entry is passed on as an empty path, since joining it to dir_ would name the temporary
    // folder instead.
    for (const char* name : {"file/below.ini", "fifo.ini", "folder.ini", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteIniString(*name ? dir_ / name : "", "S", "k", "v"));
    }
    EXPECT_EQ(dir_.Read("file"), "x");
}

TEST_F(IniFileTest, UnreadableFileIsNotOverwritten) {
    const std::string path = dir_.Write("locked.ini", "[S]\nk=1\n");
    ::chmod(path.c_str(), 0);
    if (::access(path.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "permissions do not restrict this user";
    }
    // Mode 0 stops reading, but replacing the file by a rename needs write permission on the
    // folder only. A writer that took the failed read for an empty file could therefore succeed
    // and lose the old content.
    EXPECT_FALSE(WriteIniString(path, "S", "k", "2"));
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(dir_.Read("locked.ini"), "[S]\nk=1\n");
}

TEST_F(IniFileTest, WriteKeepsPermissionsAndLeavesNoTemporaryFile) {
    const std::string path = dir_.Write("master.trv", "[Settings]\r\nAppIcon=1\r\n");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteIniString(path, "Settings", "AppWndTitle", "Mine"));
    // The added line ends in CR-LF like the lines already in the file, so the style survives the
    // way through the disk.
    EXPECT_EQ(dir_.Read("master.trv"), "[Settings]\r\nAppIcon=1\r\nAppWndTitle=Mine\r\n");
    // A write that puts a new file in the old one's place must carry the mode over, or the umask
    // would decide it.
    EXPECT_EQ(Mode(path), 0640);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"master.trv"});
}

TEST_F(IniFileTest, WriteThroughSymbolicLinkUpdatesTheTarget) {
    const std::string target = dir_.Write("real.ini", "[S]\nk=1\n");
    const std::string link = dir_ / "link.ini";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteIniString(link, "S", "k", "2"));
    // Both checks are needed: a rename onto the link's own path would turn the link into a regular
    // file and leave real.ini at k=1.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(dir_.Read("real.ini"), "[S]\nk=2\n");
}

}  // namespace
}  // namespace trovine
