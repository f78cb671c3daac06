#include "scan/ScanDriver.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "Utils/ErrorReport.h"
#include "Utils/FileUtil.h"
#include "Utils/Interrupt.h"
#include "Utils/Log.h"
#include "Utils/Message.h"
#include "Utils/ResultSlot.h"
#include "Utils/SourceText.h"
#include "Utils/TitleProgress.h"
#include "analysis/LanguageScanners.h"
#include "index/WordHash.h"
#include "scan/AnalysisHandlers.h"
#include "scan/DirectoryWalker.h"
#include "scan/WorkerPool.h"

namespace trovine {
namespace {

struct CollectedWord {
    HashedWord word;  // into the file's text, then into the scan's copy; hashed once
    CategoryFlags flags;
};

// The distinct words of one file with the OR of their flags, in the order of their
// first occurrence (which fixes the item numbers of a file's words). Words are views
// into the file's text, so collecting allocates nothing per occurrence. One collector
// serves file after file on its thread: its table stays allocated and warm in the
// cache, and only the buckets a file used are cleared for the next one.
class WordCollector final : public WordSink {
public:
    WordCollector() : buckets_(kInitialBuckets) {}

    void addWord(std::string_view word, CategoryFlags flags) override {
        if (words_.size() * 2 >= buckets_.size()) {
            Grow();
        }
        const std::uint64_t fullHash = HashWord(word);
        const auto hash = static_cast<std::uint32_t>(fullHash);
        const std::size_t mask = buckets_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Bucket& bucket = buckets_[i];
            if (bucket.slot == 0) {
                words_.push_back({HashedWord(word, fullHash), flags});
                used_.push_back(static_cast<std::uint32_t>(i));
                bucket = {hash, static_cast<std::uint32_t>(words_.size())};
                return;
            }
            if (bucket.hash == hash) {
                CollectedWord& known = words_[bucket.slot - 1];
                if (SameWord(known.word.text, word)) {
                    known.flags |= flags;
                    return;
                }
            }
        }
    }

    // Forgets the words collected so far.
    void Clear() {
        if (buckets_.size() > kLargestKeptBuckets) {
            buckets_.assign(kInitialBuckets, Bucket{});  // an unusually large file
        } else {
            for (const std::uint32_t i : used_) {
                buckets_[i] = Bucket{};
            }
        }
        used_.clear();
        words_.clear();
    }

    // The words collected since the last Clear, copied into bytes (so that they outlive
    // the text they were found in); the collector is empty afterwards.
    std::vector<CollectedWord> Take(std::unique_ptr<char[]>& bytes) {
        std::size_t size = 0;
        for (const CollectedWord& collected : words_) {
            size += collected.word.text.size();
        }
        bytes = std::make_unique_for_overwrite<char[]>(size);
        char* next = bytes.get();
        std::vector<CollectedWord> words;
        words.reserve(words_.size());
        for (const CollectedWord& collected : words_) {
            const std::string_view text = collected.word.text;
            std::memcpy(next, text.data(), text.size());
            words.push_back(
                {HashedWord({next, text.size()}, collected.word.hash), collected.flags});
            next += text.size();
        }
        Clear();
        return words;
    }

private:
    static constexpr std::size_t kInitialBuckets = 1024;
    static constexpr std::size_t kLargestKeptBuckets = 1 << 16;

    struct Bucket {
        std::uint32_t hash = 0;
        std::uint32_t slot = 0;  // index + 1 in words_; 0 = empty
    };

    void Grow() {
        std::vector<Bucket> buckets(buckets_.size() * 2);
        const std::size_t mask = buckets.size() - 1;
        used_.clear();
        for (const Bucket& bucket : buckets_) {
            if (bucket.slot != 0) {
                std::size_t i = bucket.hash & mask;
                while (buckets[i].slot != 0) {
                    i = (i + 1) & mask;
                }
                buckets[i] = bucket;
                used_.push_back(static_cast<std::uint32_t>(i));
            }
        }
        buckets_.swap(buckets);
    }

    std::vector<CollectedWord> words_;
    std::vector<Bucket> buckets_;
    std::vector<std::uint32_t> used_;  // the buckets holding a word
};

// The largest text buffer a thread keeps for the next file.
constexpr std::size_t kLargestKeptText = std::size_t{256} << 10;

// What reading and splitting one file gave.
struct FileScan {
    std::unique_ptr<char[]> wordBytes;  // owns the bytes the words point into
    std::vector<CollectedWord> words;
    bool read = false;  // the file was read (its time is then recorded)
    std::string error;  // the failure's message, ending with a line feed; "" for none
    std::string warning;  // why the file was indexed as text; "" when it was not
};

// Reads path whole and collects its words with the file's handler. A handler failure
// keeps the words collected before it, or, with textOnFailure, collects the file's
// words again as text and gives a warning instead of the error.
FileScan ScanText(const std::string& path, const HandlerFactory& factory, bool textOnFailure) {
    // The text of the file being split. Each thread reads file after file into the same
    // buffer, so reading allocates (and touches fresh pages) only for a larger file.
    thread_local std::string text;
    if (text.capacity() > kLargestKeptText) {
        std::string().swap(text);  // the last file was unusually large
    }
    FileScan scan;
    if (!ReadSourceText(text, path)) {
        scan.error = TakePendingErrors();
        return scan;
    }
    scan.read = true;
    thread_local WordCollector collector;
    collector.Clear();  // nothing of a file whose handing over failed stays behind
    std::unique_ptr<SourceScanner> handler;
    std::string failure;  // the handler's message, "" while it has not raised
    try {
        handler = factory(path, text);
    } catch (const MessageException& e) {
        failure = e.text();
        scan.error = failure;
    }
    if (handler) {
        try {
            handler->reset();
            handler->collectWords(collector);
        } catch (const MessageException& e) {
            failure = e.text();
            scan.error = FormatText("%s (%d) : scan error: %s\n", path.c_str(), handler->line(),
                                    failure.c_str());
        }
    }
    if (textOnFailure && !failure.empty()) {
        collector.Clear();
        TextFallbackHandler(text)->collectWords(collector);
        scan.warning = FormatText("%s : scan error: %s; the file is indexed as text", path.c_str(),
                                  failure.c_str());
        scan.error.clear();
    }
    scan.words = collector.Take(scan.wordBytes);
    return scan;
}

// Files in flight per worker thread before the walk waits for the oldest, and files
// handed to a worker at once. Finished files are entered at once, so many files are in
// flight only behind a slow one: then the other workers go on with the files after it.
constexpr std::size_t kFilesInFlightPerWorker = 512;
constexpr std::size_t kFilesPerTask = 4;
// How many files behind the front of the walk's files a wait for a scan waits for.
constexpr std::size_t kWaitedAhead = 32;
// How many words ahead entering a file's words asks for their place in the word table.
constexpr std::size_t kPrefetchDistance = 8;

}  // namespace

// What one scan (every root of a directory list, or one file) learnt about the room in
// the database: the file numbers its files hold and the files it left out for lack of
// room, with their failure messages.
class ScanDriver::Census {
public:
    void Meet(std::uint16_t number) {
        if (!met_[number]) {
            met_[number] = true;
            ++metCount_;
        }
    }
    // changed: the file keeps its old entry, as its new text found no room.
    void LeaveOut(std::string message, bool changed) {
        leftOut_.push_back(std::move(message));
        changedLeftOut_ = changedLeftOut_ || changed;
    }
    const std::vector<std::string>& LeftOut() const { return leftOut_; }
    bool Met(std::uint16_t number) const { return met_[number]; }

    // Whether a full rescan makes room for the files left out: it keeps only the files
    // it meets, so it frees the entries (and the items) of retired files and of files
    // this scan did not meet, and it gives a changed file a new number.
    bool FullRescanHelps(const WordIndex& index) const {
        return !leftOut_.empty() && (changedLeftOut_ || metCount_ < index.FileCount());
    }

private:
    std::vector<bool> met_ = std::vector<bool>(std::size_t{1} << 16);  // by file number
    std::size_t metCount_ = 0;
    std::vector<std::string> leftOut_;
    bool changedLeftOut_ = false;
};

// One scan of one root (or of one file): the files visited but not yet entered into
// the index, in walk order, and the failures met so far.
class ScanDriver::Session {
public:
    Session(ScanDriver& driver, WordIndex& index, unsigned workerThreads, Census& census)
        : driver_(driver),
          index_(index),
          census_(census),
          window_(std::max<std::size_t>(1, workerThreads * kFilesInFlightPerWorker)) {
        if (workerThreads > 0) {
            pool_.emplace(workerThreads);
        }
    }

    // Registers path when needed and, when its time differs from the recorded one,
    // starts reading it. The path is kept as given: on Linux "\\" is a legal byte of
    // a file name, so the walker's paths are never rewritten. Never raises for a
    // file's own failure: that is kept in order with the other files' failures.
    void Visit(const std::string& path, std::uint32_t time) {
        ++driver_.counts_.visited;
        PendingFile file;
        file.path = path;
        file.time = time;
        try {
            if (!Register(file)) {
                return;
            }
            Start(file);
        } catch (const MessageException& e) {
            file.failure = e.text();
        }
        pending_.push_back(std::move(file));
        EnterFinished();
        EnterUntil(window_);
    }

    // Enters every pending file into the index.
    void Finish() { EnterUntil(0); }

    const std::vector<std::string>& Failures() const { return failures_; }

private:
    struct PendingFile {
        std::string path;
        std::uint16_t number = 0;
        std::uint32_t time = 0;
        std::shared_ptr<ResultSlot<FileScan>> scan;  // null when failure is set
        std::string failure;
    };

    // Gives file its number: the recorded one, or a new one when the file is new or
    // changed (a changed file's old number is retired once a new one is free). False
    // when it is unchanged or left out for want of a number.
    bool Register(PendingFile& file) {
        std::uint16_t number = index_.FileNumber(file.path);
        if (number != 0 && IsPending(number)) {
            // Visited again (two wildcards select it) before its first visit was
            // entered: enter that first, so the time is compared as on one thread.
            EnterUntil(0);
        }
        if (number == 0) {
            if (index_.IsFileTableFull()) {
                LeaveOut(index_.FileTableFullText(file.path), false);
                return false;
            }
            number = index_.RegisterFile(file.path);
        }
        const std::uint32_t recorded = index_.FileTime(number);
        // A racy time may hide a change made within the second the file was read.
        const bool unchanged = file.time == recorded && !index_.IsRacy(recorded);
        if (!unchanged && recorded != 0) {
            if (index_.IsFileTableFull()) {
                census_.Meet(number);
                LeaveOut(index_.FileTableFullText(file.path), true);
                return false;
            }
            index_.RetireFile(number);
            number = index_.RegisterFile(file.path);
        }
        census_.Meet(number);
        file.number = number;
        return !unchanged;
    }

    bool IsPending(std::uint16_t number) const {
        return std::any_of(pending_.begin(), pending_.end(),
                           [number](const PendingFile& file) { return file.number == number; });
    }

    void Start(PendingFile& file) {
        file.scan = std::make_shared<ResultSlot<FileScan>>();
        if (!pool_) {
            file.scan->Fill(
                [&] { return ScanText(file.path, driver_.factory_, driver_.textOnFailure_); });
            return;
        }
        batch_.push_back({file.path, file.scan});
        if (batch_.size() == kFilesPerTask) {
            SubmitBatch();
        }
    }

    // Files go to the workers a few at a time: waking a worker costs more than a
    // small file takes.
    void SubmitBatch() {
        if (batch_.empty()) {
            return;
        }
        pool_->Submit([batch = std::move(batch_), &factory = driver_.factory_,
                       textOnFailure = driver_.textOnFailure_] {
            for (const auto& file : batch) {
                const std::string& path = file.first;
                file.second->Fill([&] { return ScanText(path, factory, textOnFailure); });
            }
        });
        batch_.clear();
    }

    // Enters the files at the front whose scans are over.
    void EnterFinished() {
        while (!pending_.empty() && IsFinished(pending_.front())) {
            EnterFront();
        }
    }

    static bool IsFinished(const PendingFile& file) {
        return !file.failure.empty() || file.scan->Filled();
    }

    void EnterUntil(std::size_t stillPending) {
        while (pending_.size() > stillPending) {
            if (!IsFinished(pending_.front())) {
                AwaitSeveral();
            }
            EnterFront();
        }
    }

    // Waits until the scan of the file kWaitedAhead places behind the front is over (or
    // of the last one), so that the files before it, taken in order by the workers, are
    // mostly over too and are entered without waiting: a wait for every file costs a
    // wake-up of this thread for every file.
    void AwaitSeveral() {
        SubmitBatch();  // the files may still wait in the batch
        const std::size_t last = std::min(kWaitedAhead, pending_.size() - 1);
        for (std::size_t i = last + 1; i-- > 0;) {
            if (pending_[i].scan) {
                pending_[i].scan->Wait();
                return;
            }
        }
    }

    void EnterFront() {
        PendingFile file = std::move(pending_.front());
        pending_.pop_front();
        Enter(file);
    }

    void Enter(PendingFile& file) {
        if (!file.failure.empty()) {
            Fail(file.failure);
            return;
        }
        FileScan scan = file.scan->Take();
        if (scan.read) {
            ++driver_.counts_.scanned;
            if (!index_.HasRoomForItems(scan.words.size())) {
                // Left unscanned (time 0), so that a later rescan tries it again.
                LeaveOut(FormatText("Cannot add the file '%s' to the database: File size "
                                    "limit exceeded",
                                    file.path.c_str()),
                         false);
                return;
            }
            try {
                index_.SetFileTime(file.number, file.time);
                index_.SetModified();
                const std::vector<CollectedWord>& words = scan.words;
                for (std::size_t i = 0; i < words.size(); ++i) {
                    if (i + kPrefetchDistance < words.size()) {
                        index_.PrefetchWord(words[i + kPrefetchDistance].word);
                    }
                    index_.AddItem(words[i].word, ItemRecord{file.number, 1, 0, words[i].flags});
                }
            } catch (const MessageException& e) {
                Fail(e.text());
            }
        }
        if (!scan.error.empty()) {
            Fail(scan.error);
        }
        if (!scan.warning.empty()) {
            LogWarning(scan.warning, true);
        }
    }

    void Fail(const std::string& message) {
        ++driver_.counts_.failed;
        failures_.push_back(message);
    }

    void LeaveOut(std::string message, bool changed) {
        ++driver_.counts_.failed;
        ++driver_.counts_.leftOut;
        census_.LeaveOut(std::move(message), changed);
    }

    ScanDriver& driver_;
    WordIndex& index_;
    Census& census_;
    std::size_t window_;
    std::deque<PendingFile> pending_;
    // The files not submitted yet, with the slots of their scans.
    std::vector<std::pair<std::string, std::shared_ptr<ResultSlot<FileScan>>>> batch_;
    std::vector<std::string> failures_;
    std::optional<WorkerPool> pool_;  // last, so it stops before the files it works on go
};

// The walk of one root: every selected file goes to the session.
class ScanDriver::Visitor final : public DirectoryWalker {
public:
    // The walking thread lists directories too, so one listing thread fewer than file
    // workers keeps every core busy in a rescan that reads nothing: more threads than
    // cores were measured to slow it down.
    Visitor(ScanDriver& driver, Session& session)
        : DirectoryWalker(driver.workerThreads_ > 0 ? driver.workerThreads_ - 1 : 0),
          driver_(driver),
          session_(session) {}

protected:
    int EnterDirectory(const std::string& directory) override {
        RaiseIfInterrupted();
        directory_ = directory;
        Notify();
        return 0;
    }
    int VisitFile(const std::string& path, const DirectoryEntry& entry) override {
        RaiseIfInterrupted();
        TitleProgressTick();
        session_.Visit(path, entry.modificationTime);
        Notify();
        return 0;
    }

private:
    void Notify() {
        if (driver_.observer_ != nullptr) {
            driver_.observer_->Progress(driver_.counts_, directory_);
        }
    }

    ScanDriver& driver_;
    Session& session_;
    std::string directory_;
};

ScanDriver::ScanDriver(HandlerFactory factory, unsigned workerThreads)
    : factory_(std::move(factory)), workerThreads_(workerThreads) {}

ScanDriver::ScanDriver(AnalysisChoice choice, unsigned workerThreads)
    : choice_(std::move(choice)), workerThreads_(workerThreads) {}

void ScanDriver::Choose(const WordIndex& index) {
    if (choice_) {
        const Analysis analysis = choice_(index);
        factory_ = HandlerFactoryFor(analysis);
        textOnFailure_ = analysis == Analysis::Modern;
    }
}

ScanDriver::~ScanDriver() = default;

unsigned ScanDriver::DefaultWorkerThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores < 2 ? 0 : std::min(cores, 8u);
}

void ScanDriver::ScanDirectories(WordIndex& index, const std::string& directories,
                                 const std::string& wildcards) {
    if (directories.empty() || wildcards.empty()) {
        return;
    }
    struct TellFinished {
        ScanObserver* observer;
        ~TellFinished() {
            if (observer != nullptr) {
                observer->ScanFinished();
            }
        }
    } tellFinished{observer_};
    Choose(index);
    const ScanCounts before = counts_;
    const std::uint32_t start = Now();
    Census census;
    ScanRoots(index, directories, wildcards, census);
    // Only a scan of the database's own directories may turn into a full rescan: one of
    // other directories would drop the files of the database's own.
    if (census.FullRescanHelps(index) && directories == index.GetDirectories() &&
        wildcards == index.GetWildcards()) {
        census = RescanAll(index, directories, wildcards, census, before);
    }
    EndScan(index, start, census);
    Finish(census);
}

void ScanDriver::ScanRoots(WordIndex& index, const std::string& directories,
                           const std::string& wildcards, Census& census) {
    if (directories.empty() || wildcards.empty()) {
        return;
    }
    for (const std::string& root : SplitDirectoryList(directories)) {
        LogInfo(FormatText("Scanning '%s' for '%s'...", root.c_str(), wildcards.c_str()), true);
        Session session(*this, index, workerThreads_, census);
        Visitor visitor(*this, session);
        // A database kept inside the tree it indexes is no source: its files change at
        // every save and hold the index's own paths and settings.
        visitor.LeaveOut(index.GetDatabasePath());
        visitor.LeaveOut(MasterFilePath(index.GetDatabasePath()));
        int result = 0;
        {
            TitleProgress progress("Scanning ");
            result = visitor.Walk(root, wildcards);
            session.Finish();
        }
        if (result != 0) {
            // One line per folder that could not be listed.
            std::string_view lines = visitor.ErrorText();
            while (!lines.empty()) {
                const std::size_t end = lines.find('\n');
                const std::string line(lines.substr(0, end));
                lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
                LogError(
                    FormatText("%s\n(when scanning directory '%s')", line.c_str(), root.c_str()),
                    true);
            }
        }
        for (const std::string& failure : session.Failures()) {
            LogError(failure, true);
        }
    }
}

ScanDriver::Census ScanDriver::RescanAll(WordIndex& index, const std::string& directories,
                                         const std::string& wildcards, const Census& stopped,
                                         const ScanCounts& before) {
    LogInfo(FormatText("The database '%s' has no room left for all its files (%zu did not "
                       "fit): all files are scanned again and numbered anew.",
                       index.GetDatabasePath().c_str(), stopped.LeftOut().size()),
            true);
    counts_ = before;
    index.Clear();
    Census census;
    ScanRoots(index, directories, wildcards, census);
    return census;
}

std::uint32_t ScanDriver::Now() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

void ScanDriver::EndScan(WordIndex& index, std::uint32_t start, const Census& census) {
    index.EndScan(start, [&census](std::uint16_t number) { return census.Met(number); });
}

void ScanDriver::Finish(const Census& census) {
    for (const std::string& message : census.LeftOut()) {
        LogError(message, true);
    }
    LogInfo("Scanning done.", true);
}

std::vector<std::string> ScanDriver::ScanOne(WordIndex& index, const std::string& path,
                                             Census& census) {
    Session session(*this, index, 0, census);
    session.Visit(path, FileModificationTime(path));
    session.Finish();
    return session.Failures();
}

void ScanDriver::ScanFile(WordIndex& index, const std::string& path) {
    // A path from outside may use "\\" as separator.
    const std::string file = ToForwardSlashes(path);
    Choose(index);
    const ScanCounts before = counts_;
    const std::uint32_t start = Now();
    Census census;
    std::vector<std::string> failures = ScanOne(index, file, census);
    if (census.FullRescanHelps(index)) {
        Finish(RescanAll(index, index.GetDirectories(), index.GetWildcards(), census, before));
        census = Census();
        failures = ScanOne(index, file, census);
    }
    EndScan(index, start, census);
    if (!failures.empty()) {
        RaiseMessage(failures.front());
    }
    if (!census.LeftOut().empty()) {
        RaiseMessage(census.LeftOut().front());
    }
}

}  // namespace trovine
