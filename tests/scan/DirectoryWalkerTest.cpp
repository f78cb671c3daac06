/*
 * Runs directory walks over temporary trees and compares the exact sequence of hook calls with the
 * expected one. RecordingWalker turns each hook call into a line and can abort or throw at a
 * chosen line; WalkTree wraps one such walk for the simpler tests. Tests that depend on folder
 * permissions build their outcome as text, because the walk may have to run in a forked child
 * under another user. Transcript gives that text for MixedTree, and walks with listing threads
 * must reproduce the transcript of the walk without them. The last two tests check the parsing of
 * wildcard and directory lists on their own.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scan/DirectoryWalker.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::TempDir;
using Events = std::vector<std::string>;

// Records every hook call as a line, with paths relative to the root ("." for the root),
// and answers a hook with a chosen value, or an exception, to abort the walk there.
class RecordingWalker : public DirectoryWalker {
public:
    // The root given here serves only to shorten recorded paths; Walk receives its own, which may
    // be spelled differently.
    explicit RecordingWalker(std::string root, unsigned listingThreads = 0)
        : DirectoryWalker(listingThreads), root_(std::move(root)) {}

    std::map<std::string, int> answers;  // "enter sub", "visit b.h", "begin", "end" -> value
    std::string raiseAt;                 // the event that raises std::runtime_error
    Events events;
    // One entry per "visit" event, in the same order, which Transcript relies on to pair them.
    std::vector<DirectoryEntry> entries;

protected:
    int EnterDirectory(const std::string& directory) override {
        return Record("enter " + Relative(directory));
    }
    int VisitFile(const std::string& path, const DirectoryEntry& entry) override {
        // Stored before Record, which may throw, so that even the visit that ends a walk has its
        // entry.
        entries.push_back(entry);
        return Record("visit " + Relative(path));
    }
    int BeginWalk() override { return Record("begin"); }
    int EndWalk() override { return Record("end"); }

private:
    std::string Relative(const std::string& path) const {
        if (path == root_) {
            return ".";
        }
        // The "/" is part of the compared prefix, so with root "/t/a" the path "/t/a/b.c" becomes
        // "b.c" while "/t/ab" does not count as inside. A path outside the root is marked with "?"
        // and so fails any comparison with expected events.
        return path.rfind(root_ + "/", 0) == 0 ? path.substr(root_.size() + 1) : "?" + path;
    }
    int Record(const std::string& event) {
        // The event is noted before it is answered, so a hook that aborts or throws still appears
        // as the last one.
        events.push_back(event);
        if (event == raiseAt) {
            throw std::runtime_error(event);
        }
        const auto answer = answers.find(event);
        // A hook without a chosen answer returns 0, which lets the walk continue.
        return answer == answers.end() ? 0 : answer->second;
    }

    std::string root_;
};

// The root folder without its final "/", as the walker reports it.
std::string RootOf(const TempDir& dir) {
    return dir.path().substr(0, dir.path().size() - 1);
}

// Creates the files, and the folders named with a final "/".
void MakeTree(const TempDir& dir, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // Reads the last character, so the paths must not be empty. Files in nested folders rely
        // on Write to create the parents.
        if (path.back() == '/') {
            std::filesystem::create_directories(dir / path);
        } else {
            dir.Write(path, "x");
        }
    }
}

struct WalkResult {
    int result;
    Events events;
    std::string errorText;
};

WalkResult WalkTree(const TempDir& dir, const std::string& wildcards,
                    const std::map<std::string, int>& answers = {}) {
    // Uses no listing threads; the tests that want them create their own walker or go through
    // Transcript.
    RecordingWalker walker(RootOf(dir));
    walker.answers = answers;
    const int result = walker.Walk(RootOf(dir), wildcards);
    return {result, walker.events, walker.ErrorText()};
}

TEST(DirectoryWalker, VisitsFilesWildcardByWildcardThenSubfolders) {
    const std::vector<std::string> sample = {"a.cpp", "b.h", "c.txt", "sub/d.cpp", "sub/e.H"};
    // Within a folder the wildcards are applied one after another, each over the sorted names, and
    // the subfolders follow. With "*.h;*.*" the file b.h is therefore visited by the first
    // wildcard and again by the second. Sorting compares unsigned bytes, which puts "B" before "_"
    // before "a", and the byte 0xff last. A folder called a.c is entered, never visited, although
    // its name fits the wildcard.
    const struct {
        const char* label;
        std::vector<std::string> tree;
        const char* wildcards;
        Events visits;
    } cases[] = {
        {"two wildcards", sample, "*.cpp;*.h", {"a.cpp", "b.h", "sub/d.cpp", "sub/e.H"}},
        {"list order wins", sample, "*.h;*.cpp", {"b.h", "a.cpp", "sub/e.H", "sub/d.cpp"}},
        {"twice when two wildcards select",
         sample,
         "*.h;*.*",
         {"b.h", "a.cpp", "b.h", "c.txt", "sub/e.H", "sub/d.cpp", "sub/e.H"}},
        {"every separator",
         sample,
         "*.txt,*.h\"*.cpp",
         {"c.txt", "b.h", "a.cpp", "sub/e.H", "sub/d.cpp"}},
        {"empty tokens skipped", sample, ";;*.txt;\"\",", {"c.txt"}},
        {"no wildcards", sample, "", {}},
        {"bare star selects names without extension",
         {"Makefile", "README", "a.cpp", "x."},
         "*",
         {"Makefile", "README"}},
        {"star dot selects names ending in a dot", {"Makefile", "x.", "a.cpp"}, "*.", {"x."}},
        {"case ignored", {"X.CPP", "y.Cpp", "z.c"}, "*.cpp", {"X.CPP", "y.Cpp"}},
        {"names sorted byte-wise",
         {"b.c", "B.c", "_.c", "a.c", "\xff.c", "A.c"},
         "*.c",
         {"A.c", "B.c", "_.c", "a.c", "b.c", "\xff.c"}},
        {"only extension forms select", {"foo1.c", "page.html", "x.c"}, "foo*.c;*.htm;*.?;x.c", {}},
        {"blanks are part of the wildcard", {"a.c", "b.h"}, "*.c; *.h", {"a.c"}},
        {"hidden and multi-dot names",
         {".hidden.cpp", "a.tar.cpp", "b.cpp.bak"},
         "*.cpp",
         {".hidden.cpp", "a.tar.cpp"}},
        {"depth first, folders sorted",
         {"z/1.c", "b/y/2.c", "b/3.c", "B/4.c", "a.c/5.c"},
         "*.c",
         {"B/4.c", "a.c/5.c", "b/3.c", "b/y/2.c", "z/1.c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        MakeTree(dir, c.tree);
        const WalkResult walk = WalkTree(dir, c.wildcards);
        Events visits;
        for (const std::string& event : walk.events) {
            if (event.rfind("visit ", 0) == 0) {
                // Drops the six characters of "visit ", leaving the relative path.
                visits.push_back(event.substr(6));
            }
        }
        EXPECT_EQ(visits, c.visits);
        EXPECT_EQ(walk.result, 0);
        EXPECT_EQ(walk.errorText, "");
    }
}

// Left-out paths are found however they are spelled, against a root spelled any way.
TEST(DirectoryWalker, PassesOverLeftOutFilesAndFolders) {
    TempDir dir;
    // The names db, db.trv and dbx share a beginning, so leaving out db by comparing plain
    // prefixes would wrongly lose the other two.
    MakeTree(dir, {"tree/a.c", "tree/db/Symbols.txt", "tree/db/sub/x.c", "tree/db.trv",
                   "tree/dbx/b.c", "tree/src/c.c", "outside/d.c"});
    std::filesystem::create_directory_symlink(dir / "tree", dir / "link");
    const std::string tree = dir / "tree";
    // The expected events omit "begin" and "end", which the loop adds for every case. A root that
    // lies inside a left-out folder therefore gives just these two and the result 0: it is neither
    // entered nor reported as an error.
    const struct {
        const char* label;
        std::string root;
        std::vector<std::string> leftOut;
        Events events;
    } cases[] = {
        {"nothing left out",
         tree,
         {},
         {"enter .", "visit a.c", "visit db.trv", "enter db", "visit db/Symbols.txt",
          "enter db/sub", "visit db/sub/x.c", "enter dbx", "visit dbx/b.c", "enter src",
          "visit src/c.c"}},
        {"a folder with its subfolders, and a file",
         tree,
         {tree + "/db/", tree + "/db.trv"},
         {"enter .", "visit a.c", "enter dbx", "visit dbx/b.c", "enter src", "visit src/c.c"}},
        {"spelled through a link and with dots",
         tree + "/",
         {dir / "link/src/../db", dir / "link/./db.trv"},
         {"enter .", "visit a.c", "enter dbx", "visit dbx/b.c", "enter src", "visit src/c.c"}},
        {"root spelled through a link",
         dir / "link",
         {tree + "/src", tree + "/a.c"},
         {"enter .", "visit db.trv", "enter db", "visit db/Symbols.txt", "enter db/sub",
          "visit db/sub/x.c", "enter dbx", "visit dbx/b.c"}},
        {"the root inside a left-out folder", tree + "/src", {tree}, {}},
        {"outside the root or missing",
         tree + "/src",
         {dir / "outside", tree + "/missing", dir / "outside/d.c"},
         {"enter .", "visit c.c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The walker reports the root without its final "/", so the recorder needs it in that form
        // to recognise the paths.
        const std::string walkRoot =
            c.root.back() == '/' ? c.root.substr(0, c.root.size() - 1) : c.root;
        RecordingWalker walker(walkRoot);
        for (const std::string& path : c.leftOut) {
            // Paths have to be left out before the walk starts. They may name files or folders,
            // and one that is missing or outside the root changes nothing.
            walker.LeaveOut(path);
        }
        EXPECT_EQ(walker.Walk(c.root, "*.*"), 0);
        Events events = {"begin"};
        events.insert(events.end(), c.events.begin(), c.events.end());
        events.push_back("end");
        EXPECT_EQ(walker.events, events);
    }
}

// Any nonzero answer, negative ones included, ends the walk at that hook and becomes the result of
// Walk. After such an abort not even the "end" hook runs. Refusing "sub" with 5 stops the whole
// walk rather than passing over that folder.
TEST(DirectoryWalker, HooksRunInOrderAndAnyOfThemCanAbort) {
    const Events full = {"begin",     "enter .",         "visit a.cpp",      "visit b.h",
                         "enter sub", "visit sub/d.cpp", "enter sub/deeper", "enter tail",
                         "end"};
    const struct {
        const char* label;
        std::map<std::string, int> answers;
        int result;
        std::size_t eventCount;  // the events of full that happen
    } cases[] = {
        {"complete", {}, 0, full.size()},
        {"begin aborts", {{"begin", 3}}, 3, 1},
        {"root refused", {{"enter .", 4}}, 4, 2},
        {"subfolder refused", {{"enter sub", 5}}, 5, 5},
        {"visit aborts", {{"visit b.h", 6}}, 6, 4},
        {"deep visit aborts", {{"visit sub/d.cpp", -1}}, -1, 6},
        {"end fails", {{"end", 9}}, 9, full.size()},
    };
    TempDir dir;
    MakeTree(dir, {"a.cpp", "b.h", "c.txt", "sub/d.cpp", "sub/deeper/", "tail/"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const WalkResult walk = WalkTree(dir, "*.cpp;*.h", c.answers);
        EXPECT_EQ(walk.result, c.result);
        // The hook that aborts is counted as well: "visit b.h" is the fourth event of the full
        // list, so that case expects four.
        EXPECT_EQ(walk.events, Events(full.begin(), full.begin() + c.eventCount));
    }
}

TEST(DirectoryWalker, UnlistableRootIsReportedAndTheWalkCompletes) {
    TempDir dir;
    dir.Write("plain.cpp", "x");
    // Opening a pipe for reading normally blocks until a writer appears, so a walker that opened
    // this root carelessly would hang here.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    for (const std::string& root : {dir / "missing", dir / "plain.cpp", dir / "pipe"}) {
        SCOPED_TRACE(root);
        // The same walker also does the second walk below, over a different root. Its events are
        // then recorded with "?" paths, which is harmless because only the result and the error
        // text are checked there.
        RecordingWalker walker(root);
        // A root that cannot be listed gives 1 although no hook asked to stop. It is still
        // announced by "enter .", since the hook runs before the failure is reported, and "end"
        // runs too.
        EXPECT_EQ(walker.Walk(root, "*.*"), 1);
        EXPECT_EQ(walker.ErrorText(), "ERROR: Unable to process '" + root + "/*.*'\n");
        EXPECT_EQ(walker.events, (Events{"begin", "enter .", "end"}));

        // The next walk starts with an empty error text.
        EXPECT_EQ(walker.Walk(RootOf(dir), "*.none"), 0);
        EXPECT_EQ(walker.ErrorText(), "");
    }
}

// Final separators are dropped, however many there are, and backslashes in the root count as "/".
// The recorder knows only the plain spelling, so a root reported in any other form would show up
// as a "?" path.
TEST(DirectoryWalker, RootSeparatorsAreUnified) {
    TempDir dir;
    MakeTree(dir, {"src/a.c", "src/sub/b.c"});
    const std::string expected = RootOf(dir) + "/src";
    std::string backslashed = expected;
    for (char& c : backslashed) {
        c = c == '/' ? '\\' : c;
    }
    for (const std::string& root :
         {expected, expected + "/", expected + "//", backslashed + "\\"}) {
        SCOPED_TRACE(root);
        RecordingWalker walker(expected);
        EXPECT_EQ(walker.Walk(root, "*.c"), 0);
        EXPECT_EQ(walker.events,
                  (Events{"begin", "enter .", "visit a.c", "enter sub", "visit sub/b.c", "end"}));
    }
}

// Names that contain blanks, quotes, list separators, wildcard characters or invalid UTF-8 must
// arrive unchanged. The backslash is the notable case: it is converted in a root, but in an entry
// it is an ordinary character of the name.
TEST(DirectoryWalker, NamesReachTheHooksByteForByte) {
    const std::vector<std::string> names = {
        "with blank.c",
        "it's.c",
        "say \"hi\".c",
        "back\\slash.c",
        "semi;colon,comma.c",
        "latin1 \xe9t\xe9.c",
        "broken \xc3(.c",
        "caf\xc3\xa9.c",
        " lead.c",
        "*star?.c",
    };
    TempDir dir;
    MakeTree(dir, names);
    const WalkResult walk = WalkTree(dir, "*.c");
    std::vector<std::string> expected = names;
    // Comparing std::string orders by unsigned bytes, the same order in which the walker visits
    // names.
    std::sort(expected.begin(), expected.end());
    Events visits = {"begin", "enter ."};
    for (const std::string& name : expected) {
        visits.push_back("visit " + name);
    }
    visits.push_back("end");
    EXPECT_EQ(walk.events, visits);
    EXPECT_EQ(walk.result, 0);
}

TEST(DirectoryWalker, LinksToFilesAreVisitedLinksToFoldersNeverEntered) {
    TempDir dir;
    MakeTree(dir, {"real/target.c", "real/inner/deep.c"});
    // Five bytes of content tell the statuses apart: the target has size 5, while the link's own
    // size would be 13, the length of "real/target.c".
    dir.Write("real/target.c", "12345");
    const std::vector<std::pair<std::string, std::string>> links = {
        {"real/target.c", "file-link.c"},  // to a file: visited
        {"..", "real/inner/up"},           // to an ancestor: would loop
        {"real", "folder-link"},           // to a folder beside it
        {"missing.c", "dangling.c"},       // to nothing
        {"self-loop.c", "self-loop.c"},    // to itself
    };
    for (const auto& [target, link] : links) {
        // A relative target is resolved from the folder that holds the link, so ".." in
        // real/inner/up leads to real.
        ASSERT_EQ(::symlink(target.c_str(), (dir / link).c_str()), 0) << link;
    }
    RecordingWalker walker(RootOf(dir));
    // Two wildcards that both select .c files double every visit. The dangling link and the link
    // to itself are passed over without an error, hence the result 0.
    EXPECT_EQ(walker.Walk(RootOf(dir), "*.c;*.*"), 0);
    EXPECT_EQ(walker.events,
              (Events{"begin", "enter .", "visit file-link.c", "visit file-link.c", "enter real",
                      "visit real/target.c", "visit real/target.c", "enter real/inner",
                      "visit real/inner/deep.c", "visit real/inner/deep.c", "end"}));
    ASSERT_FALSE(walker.entries.empty());
    const DirectoryEntry& link = walker.entries.front();
    EXPECT_EQ(link.name, "file-link.c");
    EXPECT_TRUE(link.isSymbolicLink);
    EXPECT_EQ(link.type, DirectoryEntry::Type::kFile);
    EXPECT_EQ(link.size, 5u);  // the target's status, not the link's
    // The first two entries are the two visits of file-link.c, so index 2 is real/target.c, the
    // same file reached directly.
    EXPECT_FALSE(walker.entries[2].isSymbolicLink);
    EXPECT_NE(walker.entries[2].modificationTime, 0u);
}

// The pipe and the socket both have names that the wildcard selects, so what keeps them from being
// visited is their type. Skipping them is not an error.
TEST(DirectoryWalker, SpecialFilesAreSkippedWithoutBlocking) {
    TempDir dir;
    dir.Write("a.c", "x");
    ASSERT_EQ(::mkfifo((dir / "fifo.c").c_str(), 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "sock.c";
    // The path field of a socket address is a small fixed array. A long temporary path fails the
    // test here instead of overflowing in the copy, which also takes the final zero byte.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    ::alarm(30);  // a walk that opened the pipe would wait here for ever
    const WalkResult walk = WalkTree(dir, "*.*");
    ::alarm(0);
    ::close(sock);
    EXPECT_EQ(walk.events, (Events{"begin", "enter .", "visit a.c", "end"}));
    EXPECT_EQ(walk.result, 0);
}

// Runs body in a child process as the user "nobody" and gives what it returned, so that
// folder permissions apply even when the tests run as root. None when that user cannot
// reach folder at all (the temporary folder is private).
std::optional<std::string> RunAsNobody(const std::string& folder,
                                       const std::function<std::string()>& body) {
    // The pipe carries the answer from the child back to this process, since memory is no longer
    // shared after the fork.
    int channel[2];
    if (::pipe(channel) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // A lone 0x01 byte means that the user could not be changed or the folder not reached. A
        // body must therefore never return exactly this text itself.
        std::string answer = "\x01";
        // The group has to change first: once the user id is given up, the process may no longer
        // set its group.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0 &&
            ::access(folder.c_str(), R_OK | X_OK) == 0) {
            answer = body();
        }
        const ssize_t written = ::write(channel[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    // Reading ends when no process holds the writing end any more, which is why the parent closes
    // its own copy before this loop. The child is awaited only afterwards, because an answer
    // larger than the pipe's buffer would otherwise leave the child stuck in its write and the
    // parent waiting for it.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (answer == "\x01") {
        return std::nullopt;
    }
    return answer;
}

TEST(DirectoryWalker, UnreadableFolderIsReportedAndTheWalkGoesOn) {
    TempDir dir;
    MakeTree(dir, {"a.c", "locked/hidden.c", "noexec/x.c", "open/b.c"});
    // The empty name stands for the root itself. Both folders must be open to other users, because
    // the walk may run as one. The files were created beforehand, as the restricted folders below
    // would not accept them later.
    for (const char* open : {"", "open"}) {
        ::chmod((dir / open).c_str(), 0755);
    }
    ::chmod((dir / "locked").c_str(), 0);
    ::chmod((dir / "noexec").c_str(), 0644);  // listable, but no entry's status is readable

    // Returns text instead of checking anything, because a check that fails in a forked child does
    // not reach the test's result in the parent.
    const auto walk = [&] {
        const WalkResult result = WalkTree(dir, "*.c");
        std::string text = std::to_string(result.result) + "\n" + result.errorText;
        for (const std::string& event : result.events) {
            text += event + "\n";
        }
        return text;
    };
    // Root ignores folder permissions, so a test run as root walks in the child; any other user
    // walks right here.
    const std::optional<std::string> answer =
        ::geteuid() == 0 ? RunAsNobody(RootOf(dir), walk) : std::optional(walk());
    if (!answer) {
        GTEST_SKIP() << "the unprivileged user cannot reach the temporary folder";
    }
    // Both folders are entered before their failure shows, and the walk goes on to open/b.c, yet
    // the result is 1. The message ends in "*.*" although this walk asked for "*.c".
    EXPECT_EQ(*answer,
              "1\n"
              "ERROR: Unable to process '" +
                  RootOf(dir) +
                  "/locked/*.*'\n"
                  "ERROR: Unable to process '" +
                  RootOf(dir) +
                  "/noexec/*.*'\n"
                  "begin\nenter .\nvisit a.c\nenter locked\nenter noexec\n"
                  "enter open\nvisit open/b.c\nend\n");
}

// One tree with every kind of entry a walk meets: nested and empty folders, a wide part
// that keeps listing threads busy ahead of the walk, a folder that cannot be opened and
// one whose entries' status cannot be read, links to a folder, to a file and to nothing,
// and pipes. Every file has its own time and size.
class MixedTree {
public:
    // No file here is selected twice, as each wildcard needs a different extension. The bare star
    // picks Makefile, while c.txt and sub/g.txt are selected by none.
    static constexpr const char* kWildcards = "*.h;*.cpp;*.c;*";

    MixedTree() {
        Events files = {"a.cpp",        "b.h",
                        "c.txt",        "Makefile",
                        "X.CPP",        "sub/d.cpp",
                        "sub/deep/e.h", "sub/deep/deeper/f.c",
                        "sub/g.txt",    "locked/hidden.c",
                        "noexec/x.c",   "noexec/inner/y.c"};
        // Numbering from 10 to 49 keeps two digits throughout, so the byte-wise order of the
        // folders is also their numeric order.
        for (int i = 0; i < 40; ++i) {
            const std::string folder = "wide/w" + std::to_string(10 + i);
            files.push_back(folder + "/f.c");
            files.push_back(folder + "/n/g.h");
        }
        long time = 100000;
        for (const std::string& file : files) {
            // Each file contains its own relative path, and the times rise by one per file: a.cpp
            // gets size 5 and time 100000, b.h size 3 and time 100001. An entry that was mixed up
            // with another would show in the transcript.
            const std::string path = dir_.Write(file, file);
            const timeval times[2] = {{time, 0}, {time, 0}};
            ::utimes(path.c_str(), times);
            ++time;
        }
        // The permissions are restricted at the very end of the constructor, because nothing could
        // be created inside those folders afterwards by an ordinary user.
        std::filesystem::create_directories(dir_ / "empty");
        for (const auto& [target, link] : std::vector<std::pair<std::string, std::string>>{
                 {"sub", "folder-link"}, {"a.cpp", "file-link.c"}, {"missing.c", "dangling.c"}}) {
            ::symlink(target.c_str(), (dir_ / link).c_str());
        }
        ::mkfifo((dir_ / "fifo.c").c_str(), 0644);
        ::mkfifo((dir_ / "sub/pipe.h").c_str(), 0644);
        ::chmod(dir_.path().c_str(), 0755);
        ::chmod((dir_ / "locked").c_str(), 0);
        ::chmod((dir_ / "noexec").c_str(), 0644);
    }

    std::string Root() const { return RootOf(dir_); }

private:
    TempDir dir_;
};

// Everything the hooks of one walk saw, as text: how the walk ended, the error text, and
// every hook call, a visit with its entry's fields.
std::string Transcript(const std::string& root, unsigned listingThreads,
                       const std::map<std::string, int>& answers = {},
                       const std::string& raiseAt = "") {
    // A new walker for each transcript, so no events or errors carry over between walks.
    RecordingWalker walker(root, listingThreads);
    walker.answers = answers;
    walker.raiseAt = raiseAt;
    std::string text;
    try {
        // If a hook throws, this assignment does not happen and the handler sets the first line
        // instead. The events recorded up to that point are still written out below.
        text = "result " + std::to_string(walker.Walk(root, MixedTree::kWildcards)) + "\n";
    } catch (const std::runtime_error& e) {
        text = "raised at " + std::string(e.what()) + "\n";
    }
    text += walker.ErrorText();
    std::size_t visits = 0;
    for (const std::string& event : walker.events) {
        text += event;
        if (event.rfind("visit ", 0) == 0) {
            // The n-th visit event belongs to the n-th stored entry. The checked access throws if
            // the two ever get out of step.
            const DirectoryEntry& entry = walker.entries.at(visits++);
            // A visit line reads, for instance, "visit file-link.c type 0 link 1 size 5 time
            // 100000 mode ...", with the status taken from a.cpp.
            text += " type " + std::to_string(static_cast<int>(entry.type)) + " link " +
                    std::to_string(entry.isSymbolicLink) + " size " + std::to_string(entry.size) +
                    " time " + std::to_string(entry.modificationTime) + " mode " +
                    std::to_string(entry.mode);
        }
        text += "\n";
    }
    return text;
}

// The order of events, the entry fields, the errors and the result must not depend on how many
// threads list ahead. Each count is walked three times, since a fault in timing may not show in a
// single run.
TEST(DirectoryWalker, ListingThreadsChangeNothingTheHooksSee) {
    MixedTree tree;
    const unsigned threadCounts[] = {1, 2, 3, 8};
    // The walk on one thread, then three walks with each count of listing threads.
    const auto walks = [&] {
        std::string all = Transcript(tree.Root(), 0);
        for (const unsigned threads : threadCounts) {
            for (int round = 0; round < 3; ++round) {
                // A form feed separates the transcripts; it occurs in none of the tree's names, so
                // the text can be split again afterwards.
                all += '\f' + Transcript(tree.Root(), threads);
            }
        }
        return all;
    };
    const std::optional<std::string> answer =
        ::geteuid() == 0 ? RunAsNobody(tree.Root(), walks) : std::optional(walks());
    if (!answer) {
        GTEST_SKIP() << "the unprivileged user cannot reach the temporary folder";
    }
    std::vector<std::string> transcripts;
    for (std::size_t start = 0;;) {
        const std::size_t end = answer->find('\f', start);
        // For the last part the search gives npos, and the oversized length is cut to what
        // remains.
        transcripts.push_back(answer->substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // One walk without threads and three for each of the four counts make 13.
    ASSERT_EQ(transcripts.size(), 1 + 3 * std::size(threadCounts));
    const std::string& single = transcripts.front();
    // Equal transcripts would prove little if the tree had lost its hard cases, so the reference
    // must contain both folder errors, the followed link and the last of the wide folders.
    for (const char* reached : {"result 1\n", "/locked/*.*'\n", "/noexec/*.*'\n",
                                "visit file-link.c type 0 link 1", "enter wide/w49/n\n"}) {
        EXPECT_THAT(single, ::testing::HasSubstr(reached)) << "the fixture misses a case";
    }
    for (std::size_t i = 1; i < transcripts.size(); ++i) {
        // Maps a transcript back to its thread count: 1 to 3 give index 0, 4 to 6 give index 1,
        // and 12 gives index 3, which is 8 threads.
        EXPECT_EQ(transcripts[i], single) << threadCounts[(i - 1) / 3] << " listing threads";
    }
}

// Ends walks at the root, in the middle of the wide part and by an exception, where threads may
// already have listed folders further on. None of that work may show: the transcript has to equal
// the one without threads, and a thrown exception has to come out of Walk.
TEST(DirectoryWalker, AbortWithListingsUnderWayStopsAtOnce) {
    const struct {
        const char* label;
        std::map<std::string, int> answers;
        std::string raiseAt;
        const char* firstLine;  // how the walk ends
        const char* lastEvent;  // where
    } cases[] = {
        {"root refused", {{"enter .", 4}}, "", "result 4", "enter ."},
        {"folder refused", {{"enter wide/w13", 7}}, "", "result 7", "enter wide/w13"},
        {"visit aborts", {{"visit wide/w11/n/g.h", -2}}, "", "result -2", "visit wide/w11/n/g.h"},
        {"hook raises", {}, "enter sub/deep", "raised at enter sub/deep", "enter sub/deep"},
    };
    MixedTree tree;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string single = Transcript(tree.Root(), 0, c.answers, c.raiseAt);
        EXPECT_EQ(single.substr(0, single.find('\n')), c.firstLine);
        // The text ends in a newline, so the search starts one character before it and finds the
        // end of the line above; the last line begins right after that.
        const std::size_t lastLine = single.rfind('\n', single.size() - 2) + 1;
        // Compares just the beginning of the line, because a visit is followed by the fields of
        // its entry.
        EXPECT_EQ(single.compare(lastLine, std::strlen(c.lastEvent), c.lastEvent), 0) << single;
        for (const unsigned threads : {1u, 2u, 8u}) {
            EXPECT_EQ(Transcript(tree.Root(), threads, c.answers, c.raiseAt), single)
                << threads << " listing threads";
        }
    }
}

// The extension is what follows the last dot, so "x.tar.gz" fits "*.gz" but not "*.tar.gz". Only
// "*.*" takes any name, with or without a dot; "*" wants a name without a dot and "*." one that
// ends in it. Other patterns, such as "foo*.c" or "*.?", select nothing, and a blank before the
// star makes a wildcard such a pattern.
TEST(MatchesWildcardList, SelectsByExtensionOnly) {
    const struct {
        const char* name;
        const char* wildcards;
        bool selected;
    } cases[] = {
        {"x.cpp", "*.cpp", true},
        {"x.CPP", "*.cpp", true},
        {"x.cpp", "*.CpP", true},
        {"x.cpp", "*.c;*.h", false},
        {"x.cpp", "*.c;*.cpp", true},
        {"x.cpp", "*.c,*.cpp", true},
        {"x.cpp", "*.c\"*.cpp\"", true},
        {"anything", "*.h;*.*", true},
        {"page.html", "*.htm", false},
        {"foo1.c", "foo*.c", false},
        {"x.c", "*.?", false},
        {"x.c", "", false},
        {"x.c", ";;", false},
        {"Makefile", "*", true},
        {"Makefile", "*.", false},
        {"x.", "*.", true},
        {"x.c", "*", false},
        {"x.c", " *.c", false},
        {"dir/x.c", "*.c", true},
        {"caf\xc3\xa9.\xc3\x89", "*.\xc3\xa9", false},  // only ASCII letters fold
        {"x.tar.gz", "*.gz", true},
        {"x.tar.gz", "*.tar.gz", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesWildcardList(c.name, c.wildcards), c.selected)
            << c.name << " with " << c.wildcards;
    }
}

// Differs from wildcard lists in two ways. An empty entry ends the list instead of being skipped,
// so "c:/a;;c:/b" gives c:/a alone and a leading separator gives nothing. Quotes are kept as part
// of the entry, and only ";" and "," separate.
TEST(SplitDirectoryList, StopsAtTheFirstEmptyEntry) {
    using Roots = std::vector<std::string>;
    const struct {
        const char* text;
        Roots roots;
    } cases[] = {
        {"c:/a;c:/b", {"c:/a", "c:/b"}},
        {"/src,/lib;/inc", {"/src", "/lib", "/inc"}},
        {"c:/a;;c:/b", {"c:/a"}},
        {";c:/a", {}},
        {"c:/a;", {"c:/a"}},
        {"", {}},
        {"/with blank;\"quoted\"", {"/with blank", "\"quoted\""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitDirectoryList(c.text), c.roots) << c.text;
    }
}

}  // namespace
}  // namespace trovine
