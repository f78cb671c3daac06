#include "scan/ListingQueue.h"

#include <iterator>
#include <utility>

namespace trovine {

ListingQueue::ListingQueue(std::string root, StatusFilter needsStatus, unsigned workerThreads,
                           std::size_t listingsAhead)
    : needsStatus_(std::move(needsStatus)), listingsAhead_(listingsAhead) {
    directories_.emplace(WalkKey{}, Directory(std::move(root)));
    waiting_ = 1;
    if (workerThreads > 0) {
        pool_.emplace(workerThreads);
        const std::lock_guard lock(mutex_);
        SubmitWork();
    }
}

ListingQueue::~ListingQueue() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    pool_.reset();
}

bool ListingQueue::Done() const {
    const std::lock_guard lock(mutex_);
    return directories_.empty();
}

const std::string& ListingQueue::NextDirectory() const {
    const std::lock_guard lock(mutex_);
    return directories_.begin()->second.path;
}

ListingQueue::Listing ListingQueue::Take() {
    std::unique_lock lock(mutex_);
    const Directories::iterator next = directories_.begin();
    Directory& directory = next->second;
    // While a worker lists the next directory, this thread lists those after it rather
    // than sleep; the next one itself it lists whenever no worker has started it.
    while (directory.state != State::kListed) {
        const Directories::iterator waiting = FirstWaiting();
        if (waiting == next || (waiting != directories_.end() && ahead_ < listingsAhead_)) {
            ListOne(lock, waiting);
        } else {
            listed_.wait(lock);
        }
    }
    Listing listing{std::move(directory.path), std::move(directory.entries)};
    const std::exception_ptr failure = directory.failure;
    directories_.erase(next);
    --ahead_;
    SubmitWork();
    lock.unlock();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return listing;
}

void ListingQueue::Work() {
    std::unique_lock lock(mutex_);
    --queuedWork_;
    if (stopping_ || ahead_ >= listingsAhead_) {
        return;
    }
    if (const Directories::iterator waiting = FirstWaiting(); waiting != directories_.end()) {
        ListOne(lock, waiting);
        SubmitWork();
        lock.unlock();
        listed_.notify_one();
    }
}

ListingQueue::Directories::iterator ListingQueue::FirstWaiting() {
    if (waiting_ == 0) {
        return directories_.end();
    }
    // Directories being listed or listed come first in walk order and are few.
    Directories::iterator first = directories_.begin();
    while (first->second.state != State::kWaiting) {
        ++first;
    }
    return first;
}

void ListingQueue::ListOne(std::unique_lock<std::mutex>& lock, Directories::iterator waiting) {
    StartListing(waiting->second);
    lock.unlock();
    List(waiting->second);
    lock.lock();
    FinishListing(waiting);
}

// Runs without the lock: nobody else touches a directory while it is being listed.
void ListingQueue::List(Directory& directory) const {
    try {
        directory.entries = ListDirectory(directory.path, needsStatus_);
    } catch (...) {
        directory.failure = std::current_exception();
    }
}

void ListingQueue::StartListing(Directory& directory) {
    directory.state = State::kListing;
    --waiting_;
    ++ahead_;
}

void ListingQueue::FinishListing(Directories::iterator listed) {
    Directory& directory = listed->second;
    directory.state = State::kListed;
    if (!directory.entries) {
        return;
    }
    // The subdirectories come right after their parent in walk order.
    const Directories::iterator following = std::next(listed);
    const std::vector<DirectoryEntry>& entries = *directory.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DirectoryEntry& entry = entries[i];
        if (entry.type != DirectoryEntry::Type::kDirectory || entry.isSymbolicLink) {
            continue;
        }
        WalkKey key = listed->first;
        key.push_back(static_cast<std::uint32_t>(i));
        directories_.emplace_hint(following, std::move(key),
                                  Directory(EntryPath(directory.path, entry.name)));
        ++waiting_;
    }
}

// Keeps one Work queued per waiting directory, within the listings allowed ahead.
void ListingQueue::SubmitWork() {
    // stopping_ first: the destructor empties pool_ while the workers finish.
    if (stopping_ || !pool_) {
        return;
    }
    while (queuedWork_ < waiting_ && queuedWork_ + ahead_ < listingsAhead_) {
        pool_->Submit([this] { Work(); });
        ++queuedWork_;
    }
}

}  // namespace trovine
