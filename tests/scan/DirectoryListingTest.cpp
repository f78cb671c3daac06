/*
 * Checks directory listing from the bottom up on real temporary folders: a single ListDirectory
 * call, then ListingQueue, which hands out the listings of a whole tree in walk order, then
 * WorkerPool, which runs tasks on its own threads. The queue tests share FolderTree, whose single
 * file per folder turns filter calls into a count of listings, and Drain, which empties a queue
 * into comparable lines. Counters and promises that tasks or filters touch are declared before the
 * pool or queue, so they outlive its threads.
 */
#include "scan/DirectoryListing.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "scan/ListingQueue.h"
#include "scan/WorkerPool.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::TempDir;

bool EndsInC(std::string_view name) {
    return name.ends_with(".c");
}

// The leading blank lets the result follow a name and type directly, as in "picked.c file size 5
// time 1234 mode ...".
std::string Status(std::uint64_t size, std::uint32_t time, std::uint32_t mode) {
    return " size " + std::to_string(size) + " time " + std::to_string(time) + " mode " +
           std::to_string(mode);
}

// The status of path as stat or lstat reports it.
std::string StatusOf(const std::string& path, int (*read)(const char*, struct stat*)) {
    struct stat status {};
    EXPECT_EQ(read(path.c_str(), &status), 0) << path;
    return Status(static_cast<std::uint64_t>(status.st_size),
                  static_cast<std::uint32_t>(status.st_mtime), status.st_mode);
}

// One line per entry: what a reader of the listing relies on.
std::string Describe(const DirectoryEntry& entry) {
    // Indexed by the numeric value of the entry type, so the order has to match the enumerators: 0
    // is a file, 1 a directory, 2 anything else.
    static const char* const kTypes[] = {"file", "directory", "other"};
    return entry.name + " " + kTypes[static_cast<int>(entry.type)] +
           (entry.isSymbolicLink ? " link" : "") +
           Status(entry.size, entry.modificationTime, entry.mode);
}

// Pins down which entries carry a status. A plain file has one if the filter accepts its name, so
// skipped.txt keeps zeros, and so do the folder and the pipe, although fifo.c passes the filter. A
// link carries its target's status even where the filter refuses it, as with link.txt; a dangling
// link falls back to the status of the link itself.
TEST(ListDirectory, ReadsTheStatusOnlyWhereItIsNeeded) {
    TempDir dir;
    for (const char* name : {"picked.c", "skipped.txt"}) {
        const std::string path = dir.Write(name, "12345");
        // A fixed access and modification time lets the last check compare against the literal
        // 1234 instead of whatever the clock gave.
        const timeval times[2] = {{1234, 0}, {1234, 0}};
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    }
    std::filesystem::create_directories(dir / "folder");
    for (const auto& [target, link] :
         std::vector<std::pair<std::string, std::string>>{{"picked.c", "link.c"},
                                                          {"picked.c", "link.txt"},
                                                          {"folder", "folder-link"},
                                                          {"missing", "dangling.c"}}) {
        ASSERT_EQ(::symlink(target.c_str(), (dir / link).c_str()), 0);
    }
    ASSERT_EQ(::mkfifo((dir / "fifo.c").c_str(), 0644), 0);

    const auto entries = ListDirectory(dir.path(), EndsInC);
    ASSERT_TRUE(entries);
    std::vector<std::string> lines;
    for (const DirectoryEntry& entry : *entries) {
        lines.push_back(Describe(entry));
    }
    const std::string picked = StatusOf(dir / "picked.c", ::stat);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "dangling.c other link" + StatusOf(dir / "dangling.c", ::lstat),
                         "fifo.c other" + Status(0, 0, 0),
                         "folder directory" + Status(0, 0, 0),
                         "folder-link directory link" + StatusOf(dir / "folder", ::stat),
                         "link.c file link" + picked,
                         "link.txt file link" + picked,
                         "picked.c file" + picked,
                         "skipped.txt file" + Status(0, 0, 0),
                     }));
    EXPECT_EQ(picked, Status(5, 1234, S_IFREG | 0644));
}

// Folders three deep, each with one file "x.c", so each listing asks the filter once.
class FolderTree {
public:
    // The root, six "a" folders, and under each of these five "b" folders that hold "c" and "c/d":
    // 1 + 6 + 90 = 97.
    static constexpr std::size_t kFolders = 1 + 6 + 6 * 5 * 3;

    FolderTree() {
        dir_.Write("x.c", "x");
        for (int a = 0; a < 6; ++a) {
            const std::string top = "a" + std::to_string(a);
            dir_.Write(top + "/x.c", "x");
            for (int b = 0; b < 5; ++b) {
                const std::string folder = top + "/b" + std::to_string(b);
                for (const char* inner : {"", "/c", "/c/d"}) {
                    dir_.Write(folder + inner + "/x.c", "x");
                }
            }
        }
    }
    // The temporary path ends in "/", which is cut so that joining a name with "/" gives a single
    // separator.
    std::string Root() const { return dir_.path().substr(0, dir_.path().size() - 1); }

private:
    TempDir dir_;
};

// Every folder of the walk with the names of its entries, in the order taken.
std::vector<std::string> Drain(ListingQueue& queue) {
    std::vector<std::string> taken;
    while (!queue.Done()) {
        // NextDirectory has to be asked before Take, since it announces the folder that this Take
        // returns. A listing that failed has no entries, and value() then throws and fails the
        // test.
        const std::string next = queue.NextDirectory();
        const ListingQueue::Listing listing = queue.Take();
        std::string line = listing.directory + ":";
        for (const DirectoryEntry& entry : listing.entries.value()) {
            line += " " + entry.name;
        }
        EXPECT_EQ(listing.directory, next);
        taken.push_back(line);
    }
    return taken;
}

TEST(ListingQueue, GivesTheWalkOrderWhateverTheThreadsAndTheLimit) {
    FolderTree tree;
    // Without listing threads the queue gives the reference order that each threaded run has to
    // repeat.
    ListingQueue single(tree.Root(), EndsInC, 0);
    const std::vector<std::string> expected = Drain(single);
    ASSERT_EQ(expected.size(), FolderTree::kFolders);
    // Parents come before children and siblings are sorted: index 0 is the root, 1 is a0, 2 is
    // a0/b0, 3 and 4 are its c and c/d, so a0/b1 comes at 5.
    EXPECT_EQ(expected[2], tree.Root() + "/a0/b0: c x.c");
    EXPECT_EQ(expected[5], tree.Root() + "/a0/b1: c x.c");
    const struct {
        unsigned threads;
        std::size_t ahead;
    } cases[] = {{1, 1}, {2, 1}, {2, 2}, {3, 5}, {8, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.ahead) + " ahead");
        ListingQueue queue(tree.Root(), EndsInC, c.threads, c.ahead);
        EXPECT_EQ(Drain(queue), expected);
    }
}

// Each folder calls the filter once, so the counter tells how many listings got as far as their
// file. Before the first take at most 4 may have done so, after ten takes at most 14, and at the
// end all 97. A queue that ignored the limit would run past this bound during the pauses.
TEST(ListingQueue, ListsNoMoreThanTheLimitAhead) {
    FolderTree tree;
    constexpr std::size_t kAhead = 4;
    std::atomic<std::size_t> started = 0;  // listings that reached their file
    ListingQueue queue(
        tree.Root(),
        [&started](std::string_view) {
            ++started;
            return true;
        },
        2, kAhead);
    for (std::size_t taken = 0; !queue.Done(); ++taken) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the workers run ahead
        EXPECT_LE(started, taken + kAhead) << "before take " << taken;
        queue.Take();
    }
    EXPECT_EQ(started, FolderTree::kFolders);
}

// Destroys a queue after one take, while its threads may still be listing. The filter is slow and
// counts its calls, so a listing that outlived the destructor would raise the counter during the
// 20 ms pause.
TEST(ListingQueue, GoingWithListingsUnderWayWaitsForThem) {
    FolderTree tree;
    for (const unsigned threads : {1u, 4u}) {
        std::atomic<int> listed = 0;
        {
            ListingQueue queue(
                tree.Root(),
                [&listed](std::string_view) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    ++listed;
                    return false;
                },
                threads);
            queue.Take();
        }
        const int atEnd = listed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(listed, atEnd) << "a listing went on after the queue went";
    }
}

TEST(WorkerPool, RunsEveryTaskOnAtMostItsThreads) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> done = 0;
    {
        WorkerPool pool(3);
        for (int i = 0; i < 200; ++i) {
            pool.Submit([&] {
                {
                    const std::lock_guard lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                // Counted after the thread id is stored, so once the counter reaches 200 every id
                // is in the set.
                ++done;
            });
        }
        // The pool drops waiting tasks when it is destroyed, so the test has to see all 200 finish
        // before the scope ends.
        while (done < 200) {
            std::this_thread::yield();
        }
    }
    EXPECT_LE(threads.size(), 3u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

// The single thread is kept busy for 30 ms while ten more tasks queue up behind it. Leaving the
// scope must wait for the running task, which sets finished, and discard the others, so the
// counter stays 0.
TEST(WorkerPool, GoingDropsWaitingTasksAndWaitsForTheRunningOne) {
    std::promise<void> started;
    std::atomic<bool> finished = false;
    std::atomic<int> dropped = 0;
    {
        WorkerPool pool(1);
        pool.Submit([&] {
            started.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        });
        // Without this wait the first task could itself still be queued at destruction and be
        // dropped.
        started.get_future().wait();
        for (int i = 0; i < 10; ++i) {
            pool.Submit([&] { ++dropped; });
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(dropped, 0);
}

// The first task blocks the pool's one thread, so the next three are all queued before any of them
// can run. Tasks 1 and 2 keep their order of submission, and 0, submitted last but to the front,
// overtakes both.
TEST(WorkerPool, ATaskSubmittedFirstRunsBeforeTheWaitingOnes) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    std::vector<int> order;  // written by the pool's one thread only
    std::promise<void> allDone;
    {
        WorkerPool pool(1);
        pool.Submit([&] {
            started.set_value();
            released.wait();
        });
        started.get_future().wait();
        pool.Submit([&] { order.push_back(1); });
        pool.Submit([&] {
            order.push_back(2);
            allDone.set_value();
        });
        pool.SubmitFirst([&] { order.push_back(0); });
        release.set_value();
        // Task 2 is the last in the queue, so its signal means the others have run and the pool
        // can go without dropping one.
        allDone.get_future().wait();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(WorkerPool, APoolBelowItsCallerRunsTasksAtALowerPriority) {
    const auto priorityOfThisThread = [] {
        // On Linux the nice value belongs to a thread, so the thread id is passed where a process
        // id is usual.
        return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    };
    for (const auto priority :
         {WorkerPool::Priority::kNormal, WorkerPool::Priority::kBelowCaller}) {
        std::promise<int> seen;
        WorkerPool pool(1, priority);
        pool.Submit([&] { seen.set_value(priorityOfThisThread()); });
        const int task = seen.get_future().get();
        const int caller = priorityOfThisThread();
        // A higher nice value means a lower priority. The sum is capped at kLowestNice, because a
        // caller that is already near the bottom cannot be undercut by the full step.
        EXPECT_EQ(task, priority == WorkerPool::Priority::kNormal
                            ? caller
                            : std::min(caller + kLowerNiceBy, kLowestNice));
    }
}

}  // namespace
}  // namespace trovine
