// ScanDriver: fills a WordIndex from the source files. It is the index's Scanner: a front
// end creates one, opens its databases with it and keeps it for as long as they may
// scan; full and changed-files rescans then come here.
//
// ScanDirectories walks every root of the directory list with the wildcard list and
// scans each selected file whose modification time differs from the recorded one (or
// whose recorded time is racy: not older than the scan that recorded it): a
// file scanned before is retired and registered again under a new number, its text is
// read whole and split into words by its language handler, and one item per distinct
// word is added with the OR of the word's flags in the file. Failures never stop a
// scan: each failed file, and each folder that could not be listed, gives one
// "Error: " line in the log, except in the modern analysis, where a file whose handler
// raises is indexed as text (TextFallbackHandler) with one "Warning: " line. Files are read as
// their source text (Utils/SourceText.h). A requested interrupt (Utils/Interrupt.h) stops the walk
// before its next folder or file and raises Interrupted; the caller abandons the scan.
//
// Room: the file table and the item store of a database are bounded, and every changed
// file takes a new number and new items. A changed file's number is retired only when a
// new one is free, so a full table never loses a file. A file that finds no room is
// left out: its old entry stays as it was, and a new one stays unscanned, so a later
// rescan tries it again. When a scan of the database's own directories leaves files out
// and a full rescan would make room for them (it frees the entries of changed and
// removed files), the scan turns into one: the index is cleared and every root scanned
// again, numbering the files from 1. Files that do not fit even then are logged and
// counted in ScanCounts::leftOut.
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
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/SourceScanner.h"
#include "index/WordIndex.h"

namespace trovine {

// What a scan has done so far.
struct ScanCounts {
    std::size_t visited = 0;  // files selected by the walk
    std::size_t scanned = 0;  // files read and split into words
    std::size_t failed = 0;   // files whose scan failed (read, handler or table errors)
    // Files of failed that are not in the index, or only with their old text, because
    // the database had no room for them.
    std::size_t leftOut = 0;
};

// Told about the progress of a scan, on the scanning thread.
class ScanObserver {
public:
    virtual ~ScanObserver() = default;
    // Called for every directory entered and every file visited; directory is the
    // directory being walked.
    virtual void Progress(const ScanCounts& counts, const std::string& directory) = 0;
    // Called when ScanDirectories ends, also when it fails or is interrupted.
    virtual void ScanFinished() {}
};

// Which analysis reads the files of a database.
using AnalysisChoice = std::function<Analysis(const WordIndex& index)>;

class ScanDriver final : public Scanner {
public:
    // Every database is read with factory. workerThreads 0 walks and scans on the
    // calling thread alone.
    explicit ScanDriver(HandlerFactory factory, unsigned workerThreads = 0);
    // Each database is read with the handlers of the analysis that choice gives it when
    // a scan starts (HandlerFactoryFor); in the modern analysis a file whose handler
    // raises is indexed as text and counts as scanned.
    ScanDriver(AnalysisChoice choice, unsigned workerThreads);
    ~ScanDriver() override;
    ScanDriver(const ScanDriver&) = delete;
    ScanDriver& operator=(const ScanDriver&) = delete;

    // Stops at the first empty entry of the directory list; does nothing when either
    // list is empty. The files of index's own database (its folder and master file) are
    // never scanned, even where a root holds them. Logs "Scanning done." at the end.
    // Does not save. A scan of the database's own directories and wildcards turns into a
    // full rescan when that makes room for files left out.
    void ScanDirectories(WordIndex& index, const std::string& directories,
                         const std::string& wildcards) override;
    // Scans one file (on the calling thread); a failure raises its message. When the
    // file finds no room and a full rescan of the database's directories makes room,
    // that rescan runs first.
    void ScanFile(WordIndex& index, const std::string& path) override;

    // REQUIRES: observer outlives the scans it watches; nullptr removes it.
    void SetObserver(ScanObserver* observer) { observer_ = observer; }
    // Counts since the driver was made or ResetCounts was called.
    const ScanCounts& Counts() const { return counts_; }
    void ResetCounts() { counts_ = {}; }

    // The number of worker threads that suits this machine.
    static unsigned DefaultWorkerThreads();

private:
    class Census;
    class Session;
    class Visitor;

    // Scans every root of directories into index and logs their failures, except the
    // files left out, which census keeps.
    void ScanRoots(WordIndex& index, const std::string& directories, const std::string& wildcards,
                   Census& census);
    // Logs why, clears index and scans the directories again; the counts restart from
    // before. Returns what the new scan left out.
    Census RescanAll(WordIndex& index, const std::string& directories, const std::string& wildcards,
                     const Census& stopped, const ScanCounts& before);
    // Logs the files left out, then "Scanning done.".
    static void Finish(const Census& census);
    // The time in seconds since 1970, as file times are recorded.
    static std::uint32_t Now();
    // Tells index that the scan that started at start and met census's files is over.
    static void EndScan(WordIndex& index, std::uint32_t start, const Census& census);
    // Visits the one file path; returns its failures.
    std::vector<std::string> ScanOne(WordIndex& index, const std::string& path, Census& census);

    // Reads index's analysis, when the driver has a choice, into factory_ and
    // textOnFailure_.
    void Choose(const WordIndex& index);

    AnalysisChoice choice_;
    HandlerFactory factory_;
    bool textOnFailure_ = false;  // a file whose handler raises is indexed as text
    unsigned workerThreads_;
    ScanObserver* observer_ = nullptr;
    ScanCounts counts_;
};

}  // namespace trovine
