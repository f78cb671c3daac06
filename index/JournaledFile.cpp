#include "index/JournaledFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace trovine {
namespace {

constexpr char kMagic[8] = {'T', 'R', 'V', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kRecordHeaderSize = 24;
constexpr std::uint64_t kKindRanges = 0;
constexpr std::uint64_t kKindStartOver = 1;
// The item data file's header, which every save may rewrite.
constexpr std::uint64_t kDataHeaderSize = 20;
// Records are copied through a buffer of this size.
constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

WriteStepHook writeStepHook = nullptr;

void PutU64(unsigned char* p, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

std::uint64_t GetU64(const unsigned char* p) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

// A check over bytes that a torn or damaged write fails with near certainty.
class Check {
public:
    void Add(const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (; size >= 8; p += 8, size -= 8) {
            Mix(GetU64(p));
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        Mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
    }
    void Add(std::uint64_t value) { Mix(value); }
    std::uint64_t Value() const { return state_ ^ (state_ >> 29); }

private:
    void Mix(std::uint64_t value) {
        state_ = (state_ ^ value) * 0x9E3779B97F4A7C15ull;
        state_ ^= state_ >> 32;
    }
    std::uint64_t state_ = 0x243F6A8885A308D3ull;
};

std::uint64_t HeaderCheck(std::uint64_t committed, std::uint64_t kind) {
    Check check;
    check.Add(kMagic, sizeof kMagic);
    check.Add(committed);
    check.Add(kind);
    return check.Value();
}

// The check of a record, taken over its bytes in pieces of kCopyChunk as they are
// written.
std::uint64_t RecordCheck(std::uint64_t offset, const std::vector<char>& bytes) {
    Check check;
    check.Add(offset);
    check.Add(bytes.size());
    for (std::size_t done = 0; done < bytes.size(); done += kCopyChunk) {
        check.Add(bytes.data() + done, std::min(kCopyChunk, bytes.size() - done));
    }
    return check.Value();
}

[[noreturn]] void RaiseJournalError(const char* kindText, const std::string& path) {
    RaiseFileError(kindText, path, errno);
}

void WriteJournal(File& journal, const std::string& path, std::uint64_t offset, const void* bytes,
                  std::size_t size) {
    WriteStep("journal");
    if (!journal.WriteAt(offset, bytes, size)) {
        RaiseJournalError(kWriteErrorText, path);
    }
}

// Reads exactly size bytes of the journal at offset; false when it ends first.
bool ReadJournal(const File& journal, const std::string& path, std::uint64_t offset, void* buffer,
                 std::size_t size) {
    if (journal.ReadAt(offset, buffer, size)) {
        return true;
    }
    if (errno != 0) {
        RaiseJournalError(kReadErrorText, path);
    }
    return false;
}

// Applies the sound records of the journal to data; returns the committed length and
// kind of a sound header, or false for a journal without one.
bool ApplyJournal(const File& journal, const std::string& path, StorageFile& data,
                  std::uint64_t& committed, std::uint64_t& kind) {
    unsigned char header[kHeaderSize];
    if (!ReadJournal(journal, path, 0, header, sizeof header) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        return false;
    }
    committed = GetU64(header + 8);
    kind = GetU64(header + 16);
    if (GetU64(header + 24) != HeaderCheck(committed, kind)) {
        return false;
    }
    if (kind == kKindStartOver) {
        return true;  // the file is emptied: its old bytes do not matter
    }
    std::vector<char> bytes;
    for (std::uint64_t at = kHeaderSize;;) {
        unsigned char record[kRecordHeaderSize];
        if (!ReadJournal(journal, path, at, record, sizeof record)) {
            break;
        }
        const std::uint64_t offset = GetU64(record);
        const std::uint64_t size = GetU64(record + 8);
        if (size > committed || offset > committed - size) {
            break;
        }
        bytes.resize(static_cast<std::size_t>(size));
        if (!ReadJournal(journal, path, at + kRecordHeaderSize, bytes.data(), bytes.size())) {
            break;
        }
        if (RecordCheck(offset, bytes) != GetU64(record + 16)) {
            break;
        }
        data.Write(offset, bytes.data(), bytes.size());
        at += kRecordHeaderSize + size;
    }
    return true;
}

}  // namespace

void SetWriteStepHook(WriteStepHook hook) {
    writeStepHook = hook;
}

void WriteStep(const char* step) {
    if (writeStepHook != nullptr) {
        writeStepHook(step);
    }
}

bool RecoverJournal(StorageFile& data, const std::string& journalPath) {
    File journal;
    if (!journal.Open(journalPath, O_RDONLY | O_NOCTTY)) {
        if (errno == ENOENT) {
            return false;
        }
        RaiseJournalError(kReadErrorText, journalPath);
    }
    std::uint64_t committed = 0;
    std::uint64_t kind = kKindRanges;
    // A journal without a sound header was cut short before the data it guards was
    // written: there is nothing to undo.
    const bool sound = ApplyJournal(journal, journalPath, data, committed, kind);
    if (sound) {
        data.Truncate(kind == kKindStartOver ? 0 : committed);
        data.Sync();
    }
    journal.Close();
    if (::unlink(journalPath.c_str()) != 0) {
        RaiseJournalError(kWriteErrorText, journalPath);
    }
    SyncFolderOf(journalPath);
    return sound;
}

JournaledFile::JournaledFile(std::unique_ptr<StorageFile> data, std::string journalPath)
    : data_(std::move(data)), journalPath_(std::move(journalPath)), committed_(data_->Length()) {}

JournaledFile::~JournaledFile() = default;

void JournaledFile::Write(std::uint64_t offset, const void* buffer, std::size_t size) {
    Preserve(offset, offset + size);
    WriteStep("data");
    data_->Write(offset, buffer, size);
}

void JournaledFile::Copy(std::uint64_t from, std::uint64_t to, std::uint64_t size) {
    Preserve(to, to + size);
    WriteStep("data");
    data_->Copy(from, to, size);
}

void JournaledFile::Truncate(std::uint64_t length) {
    Preserve(length, UINT64_MAX);
    WriteStep("data");
    data_->Truncate(length);
}

void JournaledFile::StartOver() {
    if (startedOver_) {
        return;
    }
    if (journal_.IsOpen()) {
        WriteHeader(kKindStartOver);  // the records written so far no longer count
    } else {
        OpenJournal(kKindStartOver);
    }
    SyncJournal();
    startedOver_ = true;
}

void JournaledFile::Commit(std::uint64_t length) {
    data_->Sync();
    if (journal_.IsOpen()) {
        WriteStep("commit");
        // Until the journal is gone the save is not complete: on failure it stays open
        // with its records, for a retry or a rollback.
        if (::unlink(journalPath_.c_str()) != 0) {
            RaiseJournalError(kWriteErrorText, journalPath_);
        }
        journal_.Close();
        SyncFolderOf(journalPath_);
    }
    committed_ = length;
    preserved_.clear();
    startedOver_ = false;
}

void JournaledFile::Rollback() {
    if (!journal_.IsOpen()) {
        return;
    }
    journal_.Close();
    RecoverJournal(*data_, journalPath_);
    if (startedOver_) {
        committed_ = 0;
    }
    preserved_.clear();
    startedOver_ = false;
}

void JournaledFile::Preserve(std::uint64_t begin, std::uint64_t end) {
    if (startedOver_) {
        return;
    }
    bool appended = false;
    if (!journal_.IsOpen()) {
        // Every write opens the journal, also one past the committed bytes: its
        // presence tells that a save did not complete.
        OpenJournal(kKindRanges);
        // The first records take the header and the whole tail, where saves write.
        const std::uint64_t tail = std::min({begin, tailStart_, committed_});
        AppendRecord(0, std::min<std::uint64_t>(tail, kDataHeaderSize));
        AppendRecord(tail, committed_);
        appended = true;
    }
    // Each gap of the committed part of [begin, end) not journaled yet.
    end = std::min(end, committed_);
    std::uint64_t at = begin;
    for (const auto& [first, last] : std::vector(preserved_)) {
        if (at >= end) {
            break;
        }
        if (last <= at || first >= end) {
            continue;
        }
        if (first > at) {
            AppendRecord(at, first);
            appended = true;
        }
        at = std::max(at, last);
    }
    if (at < end) {
        AppendRecord(at, end);
        appended = true;
    }
    if (appended) {
        SyncJournal();
    }
}

void JournaledFile::OpenJournal(std::uint64_t kind) {
    if (!journal_.Open(journalPath_, O_RDWR | O_NOCTTY | O_CREAT | O_TRUNC)) {
        RaiseFileError("Cannot open file '%s'\n\n%s", journalPath_, errno);
    }
    try {
        WriteHeader(kind);
    } catch (...) {
        journal_.Close();
        ::unlink(journalPath_.c_str());
        throw;
    }
    journalEnd_ = kHeaderSize;
    SyncFolderOf(journalPath_);
}

void JournaledFile::WriteHeader(std::uint64_t kind) {
    unsigned char header[kHeaderSize];
    std::memcpy(header, kMagic, sizeof kMagic);
    PutU64(header + 8, committed_);
    PutU64(header + 16, kind);
    PutU64(header + 24, HeaderCheck(committed_, kind));
    WriteJournal(journal_, journalPath_, 0, header, sizeof header);
}

void JournaledFile::AppendRecord(std::uint64_t begin, std::uint64_t end) {
    if (begin >= end) {
        return;
    }
    const std::uint64_t size = end - begin;
    std::vector<char> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, kCopyChunk)));
    Check check;
    check.Add(begin);
    check.Add(size);
    // The bytes go first and the record's header last, so that the record is complete
    // only once its header is there.
    const std::uint64_t bytesAt = journalEnd_ + kRecordHeaderSize;
    for (std::uint64_t done = 0; done < size;) {
        const auto part =
            static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), size - done));
        data_->Read(begin + done, bytes.data(), part);
        check.Add(bytes.data(), part);
        WriteJournal(journal_, journalPath_, bytesAt + done, bytes.data(), part);
        done += part;
    }
    unsigned char record[kRecordHeaderSize];
    PutU64(record, begin);
    PutU64(record + 8, size);
    PutU64(record + 16, check.Value());
    WriteJournal(journal_, journalPath_, journalEnd_, record, sizeof record);
    journalEnd_ = bytesAt + size;
    // Keep the list sorted and merged.
    preserved_.emplace_back(begin, end);
    std::sort(preserved_.begin(), preserved_.end());
    std::vector<std::pair<std::uint64_t, std::uint64_t>> merged;
    for (const auto& range : preserved_) {
        if (!merged.empty() && range.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, range.second);
        } else {
            merged.push_back(range);
        }
    }
    preserved_.swap(merged);
}

void JournaledFile::SyncJournal() {
    if (::fdatasync(journal_.Descriptor()) != 0) {
        RaiseJournalError(kWriteErrorText, journalPath_);
    }
}

}  // namespace trovine
