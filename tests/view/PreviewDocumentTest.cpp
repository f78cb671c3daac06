/*
 * Tests a document that loads a text file for a preview pane, shows it as UTF-8 with plain
 * newlines, and saves edits in the file's own encoding and line ends. Load sets the reference text
 * and modification time; IsEdited, Save and NeedsReload compare against them, and a successful
 * Save moves them forward. Real files in a temporary folder are used throughout. Failing and
 * interrupted saves run in forked child processes, so that changed users, limits and kills do not
 * touch the test process.
 */
#include "view/PreviewDocument.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "Utils/TextUtil.h"
#include "tests/support/MessageOf.h"
#include "tests/support/TempDir.h"
#include "tests/support/Utf16.h"

namespace trovine {
namespace {

using testing::AsciiAsUtf16;
using testing::MessageOf;
using testing::TempDir;

// The user's edit of every round trip: a line replaced by two.
std::string Edit(const std::string& text) {
    // The replacement brings in a line end that the file did not have, so each round trip also
    // shows which style a new line gets.
    return ReplaceAll(text, "two", "deux\nzwei");
}

struct RoundTrip {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::string bytes;  // the file
    std::string text;   // what the pane shows
    TextEncoding encoding;
    // Whether the file begins with a byte order mark. The mark is not part of the text but must be
    // there again after a save.
    bool mark;
    LineEndStyle lineEnds;
    std::string editedBytes;  // the file after Edit and Save
};

// Has no state of its own; GoogleTest needs a class to hand the parameter to.
class PreviewRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(PreviewRoundTripTest, ShowsTheTextAndSavesEditsInTheFilesOwnBytes) {
    const RoundTrip& c = GetParam();
    const TempDir dir;
    const std::string path = dir.Write("file.txt", c.bytes);
    PreviewDocument document;
    document.Load(path);
    EXPECT_EQ(document.text(), c.text);
    EXPECT_EQ(document.encoding(), c.encoding);
    EXPECT_EQ(document.byteOrderMark(), c.mark);
    EXPECT_EQ(document.lineEnds(), c.lineEnds);

    // Save returns whether it wrote anything, so text equal to the reference gives false and
    // leaves the file alone.
    EXPECT_FALSE(document.Save(document.text()));  // unedited: nothing written
    EXPECT_EQ(dir.Read("file.txt"), c.bytes);

    const std::string edited = Edit(c.text);
    ASSERT_TRUE(document.IsEdited(edited));
    EXPECT_TRUE(document.Save(edited));
    EXPECT_EQ(dir.Read("file.txt"), c.editedBytes);
    // The same text counted as edited before the save, so Save must have made it the new
    // reference.
    EXPECT_FALSE(document.IsEdited(edited));

    // The saved state is the reference of the next save, and a reload shows it.
    const std::string undone = ReplaceAll(edited, "deux\nzwei", "two");
    // Undoing the edit must bring back the exact first bytes, even with mixed line ends. In the
    // mostly CRLF file the inserted CRLF between the two new words disappears and the lone newline
    // after them is still there.
    EXPECT_TRUE(document.Save(undone));
    EXPECT_EQ(dir.Read("file.txt"), c.bytes);
    document.Load(path);
    EXPECT_EQ(document.text(), c.text);
}

// A new line end follows the most frequent style: three CRLF against one LF give CRLF, while one
// CR, two LF and one CRLF give LF. The surrogate case passes its lengths because the literals
// contain zero bytes: 2 for the mark, 4 for the pair and 6 for "two" make 12. Its edited literal
// is split before the d, which would otherwise be read as another hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Files, PreviewRoundTripTest,
    ::testing::Values(
        RoundTrip{"Lf", "one\ntwo\nthree\n", "one\ntwo\nthree\n", TextEncoding::kUtf8, false,
                  LineEndStyle::kLf, "one\ndeux\nzwei\nthree\n"},
        RoundTrip{"CrLf", "one\r\ntwo\r\nthree\r\n", "one\ntwo\nthree\n", TextEncoding::kUtf8,
                  false, LineEndStyle::kCrLf, "one\r\ndeux\r\nzwei\r\nthree\r\n"},
        // Mixed: the unedited line ends stay as they were, the edit gets the majority's.
        RoundTrip{"MixedMostlyCrLf", "one\r\ntwo\nthree\r\nfour\r\n", "one\ntwo\nthree\nfour\n",
                  TextEncoding::kUtf8, false, LineEndStyle::kCrLf,
                  "one\r\ndeux\r\nzwei\nthree\r\nfour\r\n"},
        RoundTrip{"MixedWithLoneCr", "one\rtwo\nthree\nfour\r\n", "one\ntwo\nthree\nfour\n",
                  TextEncoding::kUtf8, false, LineEndStyle::kLf,
                  "one\rdeux\nzwei\nthree\nfour\r\n"},
        RoundTrip{"NoFinalNewline", "one\r\ntwo", "one\ntwo", TextEncoding::kUtf8, false,
                  LineEndStyle::kCrLf, "one\r\ndeux\r\nzwei"},
        RoundTrip{"Utf8", "caf\xC3\xA9\ntwo\n", "caf\xC3\xA9\ntwo\n", TextEncoding::kUtf8, false,
                  LineEndStyle::kLf, "caf\xC3\xA9\ndeux\nzwei\n"},
        RoundTrip{"Utf8Mark", "\xEF\xBB\xBFone\ntwo\n", "one\ntwo\n", TextEncoding::kUtf8, true,
                  LineEndStyle::kLf, "\xEF\xBB\xBFone\ndeux\nzwei\n"},
        // Bytes that are not UTF-8 are Latin-1 characters and are written back as bytes.
        RoundTrip{"Latin1", "caf\xE9\r\ntwo\xA0\x80\r\n", "caf\xC3\xA9\ntwo\xC2\xA0\xC2\x80\n",
                  TextEncoding::kLatin1, false, LineEndStyle::kCrLf,
                  "caf\xE9\r\ndeux\r\nzwei\xA0\x80\r\n"},
        RoundTrip{"Utf16LittleEndian", AsciiAsUtf16("one\r\ntwo\r\n"), "one\ntwo\n",
                  TextEncoding::kUtf16LittleEndian, true, LineEndStyle::kCrLf,
                  AsciiAsUtf16("one\r\ndeux\r\nzwei\r\n")},
        RoundTrip{"Utf16BigEndian", AsciiAsUtf16("one\ntwo", true), "one\ntwo",
                  TextEncoding::kUtf16BigEndian, true, LineEndStyle::kLf,
                  AsciiAsUtf16("one\ndeux\nzwei", true)},
        RoundTrip{"Utf16Surrogates", std::string("\xFF\xFE\x3D\xD8\x00\xDEt\0w\0o\0", 12),
                  "\xF0\x9F\x98\x80two", TextEncoding::kUtf16LittleEndian, true, LineEndStyle::kLf,
                  std::string("\xFF\xFE\x3D\xD8\x00\xDE"
                              "d\0e\0u\0x\0\n\0z\0w\0e\0i\0",
                              24)}),
    [](const ::testing::TestParamInfo<RoundTrip>& param) { return std::string(param.param.name); });

TEST(PreviewDocumentTest, EditsThatTheEncodingCannotStoreAreRefused) {
    const TempDir dir;
    const std::string path = dir.Write("latin1.txt", "caf\xE9\n");
    PreviewDocument document;
    document.Load(path);
    // The euro sign has a UTF-8 form but no Latin-1 byte. The save has to stop before the file is
    // touched, and the edit still counts as unsaved afterwards.
    const std::string euro = "caf\xE2\x82\xAC\n";
    EXPECT_EQ(MessageOf([&] { document.Save(euro); }),
              "Cannot save the file '" + path +
                  "'.\n\nThe text holds characters that the file's encoding cannot store.");
    EXPECT_EQ(dir.Read("latin1.txt"), "caf\xE9\n");
    EXPECT_TRUE(document.IsEdited(euro));
    // An edit inside a two-byte character is still a whole character.
    EXPECT_TRUE(document.Save("caf\xC3\xAA\n"));
    // The old and new characters are C3 A9 and C3 AA in UTF-8 and share their first byte. Taking
    // just the differing byte would cut the character in half; the file needs the single byte EA.
    EXPECT_EQ(dir.Read("latin1.txt"), "caf\xEA\n");
}

TEST(PreviewDocumentTest, BrokenUtf16IsShownButNotSaved) {
    const TempDir dir;
    // The length is given because the literal contains zero bytes: a mark of 2, three units of 2
    // and one leftover byte make 9.
    const std::string bytes("\xFF\xFEo\0k\0\x00\xDC!", 9);  // a lone low surrogate, odd length
    const std::string path = dir.Write("broken.txt", bytes);
    PreviewDocument document;
    document.Load(path);
    // Each defect becomes one replacement character, EF BF BD: one for the lone surrogate and one
    // for the odd last byte.
    EXPECT_EQ(document.text(), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
    // A replacement character no longer tells which bytes it stands for, so unedited parts could
    // not be written back from the text.
    EXPECT_NE(MessageOf([&] { document.Save("changed"); }), "");
    EXPECT_EQ(dir.Read("broken.txt"), bytes);
}

TEST(PreviewDocumentTest, ReloadIsNeededForAnotherPathOrAChangedModificationTime) {
    const TempDir dir;
    const std::string path = dir.Write("a.cpp", "int a;\n");
    const std::string other = dir.Write("b.cpp", "int b;\n");
    PreviewDocument document;
    // With nothing loaded yet, every path asks for a load.
    EXPECT_TRUE(document.NeedsReload(path));
    document.Load(path);
    EXPECT_FALSE(document.NeedsReload(path));
    EXPECT_TRUE(document.NeedsReload(other));

    // Leaves the access time alone and sets the modification time 10 seconds back. An older time
    // has to count as a change too, as when a backup is restored, so the check is for a different
    // time and not for a newer one.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(document.modificationTime()) - 10, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_TRUE(document.NeedsReload(path));
    document.Load(path);
    EXPECT_FALSE(document.NeedsReload(path));

    // Its own save does not make the file look changed by someone else.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    document.Load(path);
    // The loaded time lies 10 seconds in the past, so the save surely gives the file another one.
    // NeedsReload stays false only if Save records the new time.
    ASSERT_TRUE(document.Save("int c;\n"));
    EXPECT_FALSE(document.NeedsReload(path));
}

TEST(PreviewDocumentTest, AFileThatCannotBeReadRaisesThePendingErrorsAndKeepsTheDocument) {
    const TempDir dir;
    const std::string path = dir.Write("a.cpp", "int a;\n");
    PreviewDocument document;
    document.Load(path);
    const std::string missing = dir / "gone.cpp";
    EXPECT_NE(MessageOf([&] { document.Load(missing); }).find("Cannot open file '" + missing + "'"),
              std::string::npos);
    // A folder exists and has a path, so testing for existence alone would not catch it.
    EXPECT_NE(MessageOf([&] { document.Load(dir.path()); }), "");  // a folder
    // Both failed loads must leave the earlier document complete: path and text change together or
    // not at all.
    EXPECT_EQ(document.path(), path);
    EXPECT_EQ(document.text(), "int a;\n");
}

TEST(PreviewDocumentTest, SavePromptNamesTheFile) {
    const TempDir dir;
    const std::string path = dir.Write("a.cpp", "x");
    PreviewDocument document;
    document.Load(path);
    EXPECT_EQ(document.SavePromptText(),
              "The contents of '" + path + "' has changed.\n\nSave changes?");
}

TEST(PreviewDocumentTest, SaveKeepsThePermissionBits) {
    const TempDir dir;
    const std::string path = dir.Write("script.sh", "echo one\n");
    // An unusual mode, so a file newly created with default permissions would not match it by
    // chance.
    ASSERT_EQ(::chmod(path.c_str(), 0751), 0);
    PreviewDocument document;
    document.Load(path);
    ASSERT_TRUE(document.Save("echo two\n"));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask removes the file type from st_mode and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0751u);
}

// Runs check in a child process; true when it returned true there. With
// unprivileged, a child of root runs as an ordinary user (permission bits do not stop
// root).
bool InChildProcess(const std::function<bool()>& check, bool unprivileged) {
    // The child gets a copy of the test's memory, and whatever it does to its user, limits or
    // signals ends with it. It leaves through _exit, which runs no destructors or exit handlers;
    // otherwise its copy of the TempDir could clean up the folder the parent still uses.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is given up first, because after setuid the process no longer has the right to
        // change it. If either call fails the child exits with 2, so the check cannot run as root
        // unnoticed.
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that died from a signal did not exit normally and counts as false, just like a
    // nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A failed save: the message names the file and the reason, the file is unchanged and
// the edits stay.
bool SaveFailsCleanly(PreviewDocument& document, const std::string& path,
                      const std::string& reason) {
    // The shown text is kept to verify that the failed save did not replace it. The file's bytes
    // are compared by the callers once the child has ended.
    const std::string before = document.text();
    const std::string message = MessageOf([&] { document.Save("edited\n"); });
    const bool ok = message == "Cannot save the file '" + path + "'.\n\n" + reason &&
                    document.IsEdited("edited\n") && document.text() == before;
    if (!ok) {
        // GoogleTest failures recorded in the child do not reach the parent, so the message is
        // printed. std::cerr is not buffered, so the text is out before _exit.
        std::cerr << "message: " << message << "\n";
    }
    return ok;
}

TEST(PreviewDocumentTest, SavingOverAReadOnlyFileFails) {
    const TempDir dir;
    const std::string path = dir.Write("a.txt", "original\n");
    // The folder is writable for everyone, so replacing the file through a rename would be
    // permitted there. The save must still fail because the file itself is read-only.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_TRUE(InChildProcess(
        [&] {
            PreviewDocument document;
            document.Load(path);
            return SaveFailsCleanly(document, path, "Permission denied");
        },
        true));
    EXPECT_EQ(dir.Read("a.txt"), "original\n");
}

TEST(PreviewDocumentTest, SavingIntoAReadOnlyFolderFails) {
    const TempDir dir;
    const std::string path = dir.Write("a.txt", "original\n");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    // The opposite case: the file may be written, but no new file can be created beside it. Read
    // and search permission remain, so Load still works in the child.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_TRUE(InChildProcess(
        [&] {
            PreviewDocument document;
            document.Load(path);
            return SaveFailsCleanly(document, path, "Permission denied");
        },
        true));
    EXPECT_EQ(dir.Read("a.txt"), "original\n");
}

// A full disk, as far as a test can make one: a file size limit stops the write.
TEST(PreviewDocumentTest, SavingOntoAFullDiskFails) {
    const TempDir dir;
    const std::string path = dir.Write("a.txt", "original\n");
    EXPECT_TRUE(InChildProcess(
        [&] {
            PreviewDocument document;
            document.Load(path);
            ::signal(SIGXFSZ, SIG_IGN);
            // Four bytes are fewer than the seven of "edited\n", so the write cannot finish. With
            // SIGXFSZ ignored, the process is not killed and the write reports "File too large".
            // The limit is set after Load and binds root as well, so no change of user is needed.
            const rlimit limit{4, 4};
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                   SaveFailsCleanly(document, path, "File too large");
        },
        false));
    EXPECT_EQ(dir.Read("a.txt"), "original\n");
    // Counts the folder's entries; a.txt must be the one that remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

// A process saving over and over is killed at random points: the file is always
// either the old or the new content, never a mixture or a shorter file.
TEST(PreviewDocumentTest, AKilledSaveLeavesTheOldOrTheNewContent) {
    const TempDir dir;
    // The two contents share no byte value and differ in length, 300,000 against 200,001, so a
    // mixed or cut file matches neither of them.
    const std::string first(300'000, 'a');
    const std::string second = std::string(200'000, 'b') + "\n";
    const std::string path = dir.Write("a.txt", first);
    const unsigned seed = std::random_device{}();
    // Puts the seed into a failure message, so the same sequence of delays can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Starts from whatever the previous round left on disk, which may be either content.
            PreviewDocument document;
            document.Load(path);
            try {
                for (int i = 0;; ++i) {
                    // The contents alternate because saving unchanged text writes nothing. The
                    // loop has no end of its own; the parent's SIGKILL stops it.
                    document.Save(i % 2 == 0 ? second : first);
                }
            } catch (...) {
                ::_exit(1);
            }
        }
        // Waits between 0 and 20 milliseconds, so the kill may hit the start of the child, the
        // load or any stage of a save.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<>(0, 20'000)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Read after waitpid has returned, when the child is gone and can no longer change the
        // file.
        const std::string now = dir.Read("a.txt");
        ASSERT_TRUE(now == first || now == second)
            << "round " << round << ": " << now.size() << " bytes";
    }
}

}  // namespace
}  // namespace trovine
