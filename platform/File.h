// File: an owned POSIX file descriptor with the few operations the engine needs:
// opening (optionally held with an exclusive flock, the Linux form of an exclusive
// share mode), positioned reads and writes that loop until done, and the length.
// Failures return false and leave errno set; callers build their own messages.
// Move-only; the destructor closes the descriptor (and so drops the lock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trovine {

class File {
public:
    enum class Lock { kNone, kExclusive };

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens path with the open(2) flags (O_CLOEXEC is added). With kExclusive the file
    // is locked with flock(LOCK_EX | LOCK_NB); when another holder has it, the open
    // fails with errno EWOULDBLOCK (see IsSharingViolation).
    bool Open(const std::string& path, int flags, Lock lock = Lock::kNone, unsigned mode = 0644);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

    // Reads exactly size bytes at offset; false on an error or when the file ends first
    // (then errno is 0 and *got, when given, holds the bytes read).
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size,
                std::size_t* got = nullptr) const;
    // Writes all size bytes at offset.
    bool WriteAt(std::uint64_t offset, const void* buffer, std::size_t size) const;
    // Current length in bytes, or -1 on failure.
    std::int64_t Length() const;

private:
    int fd_ = -1;
};

// Starts writing a file's changed pages to the disk each time another MiB was written
// to it, without waiting for the disk (sync_file_range): the disk then works while the
// writer goes on, and a final flush (fdatasync) waits for the last part only. The flush
// still decides what is on the disk; a failure here is left for it to report.
class WritebackPacer {
public:
    // Notes size more bytes written to file.
    void Wrote(const File& file, std::size_t size);

private:
    static constexpr std::size_t kStep = std::size_t{1} << 20;
    std::size_t pending_ = 0;  // bytes written since the last writeback started
};

// True when errno describes a file held by someone else (the flock refusal).
bool IsSharingViolation(int error);

// The system's description of an errno value (strerror), at most maxLength bytes.
std::string SystemErrorText(int error, std::size_t maxLength = 500);

// Flushes the folder holding path, so that a file created, renamed or deleted in it
// stays so after a crash. Best effort: failures are ignored.
void SyncFolderOf(const std::string& path);

// Replaces the file at path with bytes so that a crash or a full disk never leaves a
// half-written file: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over path. An existing file keeps its permission
// bits; a symbolic link keeps pointing at its target, which is the file replaced.
// The folder must exist. On failure path is left as it was, the temporary file is
// removed, false is returned and errno tells why.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

}  // namespace trovine
