// A scanning process that dies at any moment never damages its database: it is stopped
// before each write of a database file in turn (a process of its own, ended with
// _exit, so nothing is cleaned up), and each time the database then opens without a
// word of damage, answers as the last completed save or the new one does, keeps no
// journal or pending file once opened, and a rescan makes it the very database an
// uninterrupted scan makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Utils/Interrupt.h"
#include "index/JournaledFile.h"
#include "index/WordIndex.h"
#include "scan/ScanDriver.h"
#include "tests/scan/FakeHandler.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

namespace fs = std::filesystem;
using testing::FakeHandler;
using testing::IsolatedEnvironment;
using testing::RecordingUserInterface;
using testing::TempDir;

constexpr int kStopped = 77;
int stepsLeft = 0;

void StopAtStep(const char*) {
    if (--stepsLeft == 0) {
        ::_exit(kStopped);
    }
}

void SetTime(const std::string& path, long seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0) << path;
}

// A tree of files with many words each, so that a scan fills several item blocks and
// writes them over the tables of the save before.
class Tree {
public:
    static constexpr int kFiles = 120;

    Tree() {
        for (int file = 0; file < kFiles; ++file) {
            Put(file, 0, 1000);
        }
    }
    // Gives file a text of its own for the generation, with the time given.
    void Put(int file, int generation, long time) const {
        std::string text;
        for (int word = 0; word < 150; ++word) {
            text += "w" + std::to_string((file * 7 + word * 13 + generation * 5) % 2000) + " ";
        }
        text += "gen" + std::to_string(generation) + " file" + std::to_string(file) + "\n";
        SetTime(dir_.Write("f" + std::to_string(file) + ".c", text), time);
    }
    std::string Root() const { return dir_.path().substr(0, dir_.path().size() - 1); }

private:
    TempDir dir_;
};

// A short stand-in for a long text, so that a failure prints a line, not megabytes.
std::string Digest(const std::string& text) {
    return std::to_string(text.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>{}(text));
}

// Everything a database answers (its settings, every word with its files), digested.
std::string Answers(WordIndex& index) {
    std::string answers = index.GetDirectories() + "|" + index.GetWildcards() + "\n";
    std::vector<std::string> words;
    index.StartWordEnumeration("", 0x1FFF);
    for (std::string word; index.NextWord(word);) {
        words.push_back(word);
    }
    for (const std::string& word : words) {
        answers += word + ":";
        const std::unique_ptr<ItemList> items = index.ListItemsOf(word, true, true, true, false);
        for (const ItemListEntry& entry : *items) {
            answers += " " + entry.path;
        }
        answers += "\n";
    }
    return Digest(answers);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the files in folder with the digests of their bytes.
std::string FolderBytes(const std::string& folder) {
    std::string bytes;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        bytes += file.filename().string() + ": " + Digest(ReadFile(file)) + "\n";
    }
    return bytes;
}

void CopyFolder(const std::string& from, const std::string& to) {
    fs::remove_all(to);
    fs::copy(from, to);
}

class CrashSafety : public ::testing::Test {
protected:
    std::string Folder(const std::string& name) const { return env_.dir() / name; }

    // Runs work on a database folder, as a process that is stopped before its
    // step-th write. True when it finished before that write.
    static bool RunStoppedAt(int step, const std::string& folder,
                             const std::function<void(WordIndex&)>& work) {
        const pid_t child = ::fork();
        if (child == 0) {
            stepsLeft = step;
            SetWriteStepHook(StopAtStep);
            ScanDriver driver(FakeHandler::Create);
            {
                auto index = WordIndex::Open(folder, &driver);
                work(*index);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kStopped) << status;
        return WEXITSTATUS(status) == 0;
    }

    // Stops work at every write in turn on a copy of the database in before (a new
    // database when empty), and checks what each stop leaves against the answers of
    // before and after, and, once work has run again, against the files of after,
    // which an uninterrupted run made.
    void CheckEveryStop(const std::string& before, const std::string& after,
                        const std::function<void(WordIndex&)>& work) {
        ScanDriver driver(FakeHandler::Create);
        std::vector<std::string> allowed;
        for (const std::string& folder : {before, after}) {
            const std::string copy = Folder("look");
            fs::remove_all(copy);
            if (!folder.empty()) {
                CopyFolder(folder, copy);
            }
            allowed.push_back(Answers(*WordIndex::Open(copy, &driver)));
        }
        const std::string expected = FolderBytes(after);
        const std::string trial = Folder("trial");
        int stops = 0;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            fs::remove_all(trial);
            if (!before.empty()) {
                CopyFolder(before, trial);
            }
            const bool finished = RunStoppedAt(step, trial, work);
            RecordingUserInterface ui;
            {
                auto index = WordIndex::Open(trial, &driver);
                EXPECT_THAT(FolderBytes(trial), ::testing::Not(::testing::HasSubstr("-journal:")));
                EXPECT_THAT(FolderBytes(trial), ::testing::Not(::testing::HasSubstr("-new:")));
                if (!index->NeedsRescan()) {
                    EXPECT_THAT(allowed, ::testing::Contains(Answers(*index)));
                }
                work(*index);
            }
            EXPECT_THAT(ui.errors, ::testing::IsEmpty());
            EXPECT_EQ(FolderBytes(trial), expected);
            if (finished) {
                break;
            }
            ++stops;
        }
        EXPECT_GT(stops, 5);
    }

    IsolatedEnvironment env_;
    Tree tree_;
};

TEST_F(CrashSafety, ChangedFilesRescanStoppedAtAnyWrite) {
    ScanDriver driver(FakeHandler::Create);
    const std::string before = Folder("before");
    const std::string after = Folder("after");
    {
        auto index = WordIndex::Open(before, &driver);
        index->SetDirectories(tree_.Root());
        index->SetWildcards("*.c");
        index->FullRescanIfNeeded();
    }
    CopyFolder(before, after);
    for (int file = 0; file < Tree::kFiles; file += 2) {
        tree_.Put(file, 1, 2000);
    }
    WordIndex::Open(after, &driver)->RescanChanged();

    CheckEveryStop(before, after, [](WordIndex& index) { index.RescanChanged(); });
}

TEST_F(CrashSafety, FullRescanAndFirstIndexStoppedAtAnyWrite) {
    const auto index = [&](WordIndex& db) {
        db.SetDirectories(tree_.Root());
        db.SetWildcards("*.c");
        db.RequestRescan();
        db.FullRescanIfNeeded();
    };
    ScanDriver driver(FakeHandler::Create);
    const std::string before = Folder("before");
    const std::string after = Folder("after");
    index(*WordIndex::Open(before, &driver));
    for (int file = 0; file < Tree::kFiles; file += 3) {
        tree_.Put(file, 2, 3000);
    }
    CopyFolder(before, after);
    index(*WordIndex::Open(after, &driver));

    CheckEveryStop(before, after, index);

    // The first index of a new database.
    const std::string fresh = Folder("fresh");
    index(*WordIndex::Open(fresh, &driver));
    CheckEveryStop("", fresh, index);
}

// Asks for an interrupt once the scan has visited a number of files, and counts the
// scans that ended.
class InterruptAfter final : public ScanObserver {
public:
    explicit InterruptAfter(std::size_t files) : files_(files) {}
    void Progress(const ScanCounts& counts, const std::string&) override {
        if (counts.visited == files_) {
            RequestInterrupt(SIGINT);
        }
    }
    void ScanFinished() override { ++finished; }

    int finished = 0;

private:
    std::size_t files_;
};

// A scan that is asked to stop raises Interrupted, and abandoning it puts back the
// last completed save, also after item blocks were written over its tables.
TEST_F(CrashSafety, InterruptedScanIsAbandoned) {
    const std::string folder = Folder("db");
    ScanDriver driver(FakeHandler::Create);
    {
        auto index = WordIndex::Open(folder, &driver);
        index->SetDirectories(tree_.Root());
        index->SetWildcards("*.c");
        index->FullRescanIfNeeded();
    }
    const std::string saved = FolderBytes(folder);
    // Enough new words that the store writes blocks out before the scan ends.
    for (int file = 0; file < Tree::kFiles; ++file) {
        for (int copy = 0; copy < 6; ++copy) {
            tree_.Put(file + Tree::kFiles * (copy + 1), copy + 3, 4000);
        }
    }
    InterruptAfter interrupt(Tree::kFiles * 7 - 10);
    driver.SetObserver(&interrupt);
    {
        auto index = WordIndex::Open(folder, &driver);
        EXPECT_THROW(index->RescanChanged(), Interrupted);
        EXPECT_EQ(interrupt.finished, 1);  // the observer hears of the end all the same
        EXPECT_GT(index->Items().BlockCount(), WordIndex::kCacheBlocks + 1);  // some written
        index->Abandon();
    }
    ClearInterrupt();
    driver.SetObserver(nullptr);
    EXPECT_EQ(FolderBytes(folder), saved);
}

}  // namespace
}  // namespace trovine
