// ListingQueue: the directories of one walk in the walk's order, with their listings.
// The walk's order is depth first, each directory's subdirectories sorted by name; a
// subdirectory is an entry of type kDirectory that is no symbolic link, so links never
// make a walk loop. The queue starts with the root, and taking a directory's listing
// queues its subdirectories.
//
// With worker threads, listings are made ahead of the walk: as soon as a directory is
// listed, its subdirectories may be listed too, always those the walk reaches first
// first. At most listingsAhead listings are under way or made and not yet taken, so a
// huge tree is never listed whole in advance. The walk's thread lists too: the next
// directory when no worker has started it, and, while a worker makes the next listing,
// the directories after it rather than sleep. Without worker threads, every directory is
// listed on the walk's thread when its listing is taken.
//
// Threads: the members are called on one thread, the walk's; the workers only list. A
// directory may thus be listed before the walk reaches it, never after its listing is
// taken. The destructor stops the workers: a listing under way is finished and dropped,
// the others are not started.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scan/DirectoryListing.h"
#include "scan/WorkerPool.h"

namespace trovine {

class ListingQueue {
public:
    static constexpr std::size_t kDefaultListingsAhead = 64;

    // REQUIRES: listingsAhead > 0.
    ListingQueue(std::string root, StatusFilter needsStatus, unsigned workerThreads,
                 std::size_t listingsAhead = kDefaultListingsAhead);
    ~ListingQueue();
    ListingQueue(const ListingQueue&) = delete;
    ListingQueue& operator=(const ListingQueue&) = delete;

    // True when every directory of the walk has been taken.
    bool Done() const;
    // The next directory of the walk. REQUIRES: !Done(). The reference stays valid until
    // the next Take.
    const std::string& NextDirectory() const;

    struct Listing {
        std::string directory;
        // ListDirectory's result: none when the directory could not be listed.
        std::optional<std::vector<DirectoryEntry>> entries;
    };
    // Takes the next directory with its listing, waiting for it when a worker is making
    // it. An exception raised while listing it (out of memory) is raised here.
    // REQUIRES: !Done().
    Listing Take();

private:
    // A directory's place in the walk: the index of each directory on its way down from
    // the root within its parent's listing. Compared lexicographically, it orders
    // directories as the walk enters them.
    using WalkKey = std::vector<std::uint32_t>;

    enum class State { kWaiting, kListing, kListed };

    struct Directory {
        explicit Directory(std::string directoryPath) : path(std::move(directoryPath)) {}

        std::string path;
        State state = State::kWaiting;
        std::optional<std::vector<DirectoryEntry>> entries;
        std::exception_ptr failure;
    };
    using Directories = std::map<WalkKey, Directory>;

    // Lists one waiting directory: the first in walk order.
    void Work();
    // Lists a waiting directory; the lock is held on entry and on return, not meanwhile.
    void ListOne(std::unique_lock<std::mutex>& lock, Directories::iterator waiting);
    void List(Directory& directory) const;
    // The lock is held by all of these.
    Directories::iterator FirstWaiting();
    void StartListing(Directory& directory);
    void FinishListing(Directories::iterator listed);
    void SubmitWork();

    const StatusFilter needsStatus_;
    const std::size_t listingsAhead_;

    mutable std::mutex mutex_;
    std::condition_variable listed_;  // a worker finished a listing
    Directories directories_;         // the directories not yet taken, in walk order
    std::size_t waiting_ = 0;         // of them, those whose listing has not started
    std::size_t ahead_ = 0;           // listings under way or made, not yet taken
    std::size_t queuedWork_ = 0;      // Work submitted to the pool and not yet begun
    bool stopping_ = false;

    std::optional<WorkerPool> pool_;  // last, so its threads stop before the rest goes
};

}  // namespace trovine
