// JournaledFile: the item data file with a rollback journal, so that a save is all or
// nothing. The bytes [0, committed length) hold the state of the last completed save.
// Before anything writes into them for the first time, their original bytes go to the
// journal file beside the data file, and the journal is flushed to disk; writes past
// the committed length need no journal, since a rollback cuts the file back. Commit
// makes what was written the committed state and deletes the journal; Rollback puts
// the original bytes back. A journal found when a database is opened belongs to a
// save that never completed: RecoverJournal rolls it back.
//
// Journal layout (little-endian): the header, "TRVJRNL1", the committed length
// (8 bytes), the kind (8 bytes: 0 = byte ranges follow, 1 = start over) and a check
// of these three (8 bytes); then records: offset (8), size (8), a check of offset,
// size and bytes (8), and the bytes. A rollback applies the records in order up to the
// first incomplete or unsound one (a record is flushed before the data it guards is
// written, so a torn record guards nothing) and cuts the file to the committed
// length. "Start over" journals a file that is being rebuilt from scratch while a full
// rescan is marked due: its rollback empties the file, which then opens as a new
// database with its settings.
//
// The JournaledFile owns the data file it wraps; it is used from one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "index/StorageFile.h"
#include "platform/File.h"

namespace trovine {

class JournaledFile final : public StorageFile {
public:
    // REQUIRES: no journal is pending at journalPath (RecoverJournal ran).
    JournaledFile(std::unique_ptr<StorageFile> data, std::string journalPath);
    ~JournaledFile() override;
    JournaledFile(const JournaledFile&) = delete;
    JournaledFile& operator=(const JournaledFile&) = delete;

    // The first journal record takes the committed bytes from offset to their end
    // (and the header) at once, so that a save that appends flushes the journal once.
    void SetTailStart(std::uint64_t offset) { tailStart_ = offset; }
    // The file is about to be written anew from its start: a rollback empties it.
    void StartOver();
    // The file is about to be written anew from its start: the journal takes all its
    // committed bytes now, with one flush.
    void PreserveAll() { Preserve(0, committed_); }
    // Flushes the data file to disk, deletes the journal, and takes [0, length) as the
    // committed state.
    void Commit(std::uint64_t length);
    // Restores the committed state and deletes the journal.
    void Rollback();
    // Whether a journal is open (something was written since the last commit).
    bool InTransaction() const { return journal_.IsOpen(); }
    std::uint64_t CommittedLength() const { return committed_; }

    // StorageFile
    const std::string& Path() const override { return data_->Path(); }
    void Read(std::uint64_t offset, void* buffer, std::size_t size) override {
        data_->Read(offset, buffer, size);
    }
    void Write(std::uint64_t offset, const void* buffer, std::size_t size) override;
    std::uint64_t Length() override { return data_->Length(); }
    std::unique_ptr<RegionBytes> ReadRegion(std::uint64_t offset, std::size_t size) override {
        return data_->ReadRegion(offset, size);
    }
    void Copy(std::uint64_t from, std::uint64_t to, std::uint64_t size) override;
    void Truncate(std::uint64_t length) override;
    void Sync() override { data_->Sync(); }

private:
    // Opens the journal when it is not open, and journals the committed bytes of
    // [begin, end) not journaled yet.
    void Preserve(std::uint64_t begin, std::uint64_t end);
    void OpenJournal(std::uint64_t kind);
    void WriteHeader(std::uint64_t kind);
    void AppendRecord(std::uint64_t begin, std::uint64_t end);
    void SyncJournal();

    std::unique_ptr<StorageFile> data_;
    std::string journalPath_;
    File journal_;
    std::uint64_t journalEnd_ = 0;
    std::uint64_t committed_ = 0;
    std::uint64_t tailStart_ = 0;
    bool startedOver_ = false;
    // Journaled ranges of the committed bytes, sorted and disjoint.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> preserved_;
};

// Rolls data back with the journal at journalPath when there is one, then deletes it.
// Returns true when a rollback took place. Raises the file layer's errors.
bool RecoverJournal(StorageFile& data, const std::string& journalPath);

// A process-wide observer of the steps that write database files, for tests that stop
// a process at each of them. REQUIRES: set before the database is used.
using WriteStepHook = void (*)(const char* step);
void SetWriteStepHook(WriteStepHook hook);
// Tells the hook, if any, that step is about to write.
void WriteStep(const char* step);

}  // namespace trovine
