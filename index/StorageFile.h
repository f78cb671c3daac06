// StorageFile: the item data file as the item store and the table archive see it:
// positioned reads and writes that either complete or raise a MessageException. It is
// the seam through which tests put a file that fails on command under a database.
// LockedStorageFile is the real one: a platform File held with an exclusive lock,
// owned by the StorageFile; it maps regions read-only instead of copying them, copies
// within the file without passing the bytes through memory, and has what it writes go
// to the disk as it goes (WritebackPacer), so that Sync waits for little. A
// StorageFileWrapper receives the real file when a database opens and may return it
// wrapped (or as it is).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Utils/Message.h"
#include "platform/File.h"

namespace trovine {

// Read-only bytes of a file region, held for as long as the object lives.
class RegionBytes {
public:
    virtual ~RegionBytes() = default;
    virtual std::string_view Bytes() const = 0;
    // Copies part, a view into Bytes(), to to. A mapped region reads the bytes from its
    // file instead: on some machines the first touch of each page of a large mapping
    // costs more than copying its bytes.
    virtual void CopyOut(std::string_view part, char* to) const;
};

class StorageFile {
public:
    virtual ~StorageFile() = default;

    virtual const std::string& Path() const = 0;
    // Reads exactly size bytes at offset; raises "Error when reading from file ..."
    // on a failure or when the file ends first.
    virtual void Read(std::uint64_t offset, void* buffer, std::size_t size) = 0;
    // Writes all size bytes at offset; raises "Error when writing to file ..." on failure.
    virtual void Write(std::uint64_t offset, const void* buffer, std::size_t size) = 0;
    virtual std::uint64_t Length() = 0;
    // The size bytes at offset, read into memory; raises as Read. REQUIRES: nothing
    // writes to the region while the result lives (a mapping would see the writes).
    virtual std::unique_ptr<RegionBytes> ReadRegion(std::uint64_t offset, std::size_t size);
    // Copies the size bytes at from to to; raises as Read or Write. REQUIRES: the two
    // ranges do not overlap.
    virtual void Copy(std::uint64_t from, std::uint64_t to, std::uint64_t size);
    // Cuts the file (or extends it with zeros) to length; raises as Write.
    virtual void Truncate(std::uint64_t length) = 0;
    // Flushes what was written to the disk; raises as Write. Files that are not on a
    // disk have nothing to flush.
    virtual void Sync() {}
};

class LockedStorageFile final : public StorageFile {
public:
    // REQUIRES: file is open for reading and writing.
    LockedStorageFile(File file, std::string path);

    const std::string& Path() const override { return path_; }
    void Read(std::uint64_t offset, void* buffer, std::size_t size) override;
    void Write(std::uint64_t offset, const void* buffer, std::size_t size) override;
    std::uint64_t Length() override;
    // Maps the region, whose pages are read when first touched: a lookup touches few of
    // them. Reads the region when it cannot be mapped.
    std::unique_ptr<RegionBytes> ReadRegion(std::uint64_t offset, std::size_t size) override;
    // Copies inside the kernel when the file system can.
    void Copy(std::uint64_t from, std::uint64_t to, std::uint64_t size) override;
    void Truncate(std::uint64_t length) override;
    void Sync() override;

private:
    // A private read-only mmap of the region; null when it fails or the file is shorter.
    std::unique_ptr<RegionBytes> Map(std::uint64_t offset, std::size_t size);

    File file_;
    std::string path_;
    WritebackPacer writeback_;
};

using StorageFileWrapper =
    std::function<std::unique_ptr<StorageFile>(std::unique_ptr<StorageFile> file)>;

// Raises "<kind text>\n\n<system description>" for a failed file operation, as
// DiskFull when the disk (or the quota) had no room; error 0 (a file that ended early)
// gets a description of its own.
[[noreturn]] void RaiseFileError(const char* kindText, const std::string& path, int error);
inline constexpr const char* kReadErrorText = "Error when reading from file '%s'\n\n%s";
inline constexpr const char* kWriteErrorText = "Error when writing to file '%s'\n\n%s";

// The failure raised for database files whose content cannot be right (a disk fault,
// a damaged or crafted file): the database is then rebuilt rather than refused.
class DatabaseDamage : public MessageException {
public:
    using MessageException::MessageException;
};

// Raises DatabaseDamage "The database file '<path>' is damaged: <what>.".
[[noreturn]] void RaiseDamaged(const std::string& path, const char* what);

// The failure raised for a write that found no room on the disk (or over the user's
// quota): the front end can say what to do about it.
class DiskFull : public MessageException {
public:
    using MessageException::MessageException;
};

}  // namespace trovine
