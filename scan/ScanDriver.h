// ScanDriver: fills a WordIndex from the source files. It is the index's Scanner: a front
// end creates one, installs it (InstallScanner) and keeps it for as long as databases
// may scan; full and changed-files rescans then come here.
//
// ScanDirectories walks every root of the directory list with the wildcard list and
// scans each selected file whose modification time differs from the recorded one: a
// file scanned before is retired and registered again under a new number, its text is
// read whole and split into words by its language handler, and one item per distinct
// word is added with the OR of the word's flags in the file. Failures never stop a
// scan: each failed file, and each folder that could not be listed, gives one
// "Error: " line in the log. Files are read as their source text (Utils/SourceText.h).
//
// Threads: reading and splitting files may run on worker threads, and the walk lists
// directories ahead on one thread fewer (the walking thread lists too). Threads start
// only when there is work for them, so a rescan that finds nothing changed reads no
// file and starts no file worker. Files are still registered, numbered and entered in
// the walk's order on the calling thread, so the database is byte for byte the one a
// scan on one thread makes. The handler factory must be safe to call from several
// threads at once. Everything else (the index, the observer, the log) is used on the
// calling thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/SourceScanner.h"
#include "index/WordIndex.h"

namespace trovine {

// Makes the language handler of the file at path whose whole content is text, standing
// on its first word (createScanner in the programs; tests pass their own).
using HandlerFactory =
    std::function<std::unique_ptr<SourceScanner>(std::string_view path, std::string_view text)>;

// What a scan has done so far.
struct ScanCounts {
    std::size_t visited = 0;  // files selected by the walk
    std::size_t scanned = 0;  // files read and split into words
    std::size_t failed = 0;   // files whose scan failed (read, handler or table errors)
};

// Told about the progress of a scan, on the scanning thread.
class ScanObserver {
public:
    virtual ~ScanObserver() = default;
    // Called for every directory entered and every file visited; directory is the
    // directory being walked.
    virtual void Progress(const ScanCounts& counts, const std::string& directory) = 0;
};

class ScanDriver final : public Scanner {
public:
    // workerThreads 0 walks and scans on the calling thread alone.
    explicit ScanDriver(HandlerFactory factory, unsigned workerThreads = 0);
    ~ScanDriver() override;
    ScanDriver(const ScanDriver&) = delete;
    ScanDriver& operator=(const ScanDriver&) = delete;

    // Stops at the first empty entry of the directory list; does nothing when either
    // list is empty. The files of index's own database (its folder and master file) are
    // never scanned, even where a root holds them. Logs "Scanning done." at the end.
    // Does not save.
    void ScanDirectories(WordIndex& index, const std::string& directories,
                         const std::string& wildcards) override;
    // Scans one file (on the calling thread); a failure raises its message.
    void ScanFile(WordIndex& index, const std::string& path) override;

    // REQUIRES: observer outlives the scans it watches; nullptr removes it.
    void SetObserver(ScanObserver* observer) { observer_ = observer; }
    // Counts since the driver was made or ResetCounts was called.
    const ScanCounts& Counts() const { return counts_; }
    void ResetCounts() { counts_ = {}; }

    // The number of worker threads that suits this machine.
    static unsigned DefaultWorkerThreads();

private:
    class Session;
    class Visitor;

    HandlerFactory factory_;
    unsigned workerThreads_;
    ScanObserver* observer_ = nullptr;
    ScanCounts counts_;
};

}  // namespace trovine
