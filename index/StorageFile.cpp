/*
 * Turns failed and short file operations into exceptions and hands out file regions as objects
 * that own their bytes. The base class builds region reads and copies from the virtual Read and
 * Write alone; the locked file replaces both with a mapping and an in-kernel copy, and falls back
 * to the base versions when the system declines. Errors travel in errno to RaiseFileError, so no
 * other system call may come between a failed operation and the raise.
 */
#include "index/StorageFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "Utils/Message.h"

namespace trovine {
namespace {

// The region as a heap copy, independent of the file once filled; Data gives
// StorageFile::ReadRegion the place to read into.
class ReadBytes final : public RegionBytes {
public:
    explicit ReadBytes(std::size_t size) : bytes_(size) {}
    std::string_view Bytes() const override { return {bytes_.data(), bytes_.size()}; }
    char* Data() { return bytes_.data(); }

private:
    std::vector<char> bytes_;
};

// Keeps a descriptor of its own for CopyOut, so that it may outlive the file's.
class MappedBytes final : public RegionBytes {
public:
    // skip is the distance from the page-aligned start of the mapping to the first byte asked for.
    // Bytes() leaves it out, but the destructor must unmap the whole length, skip included.
    MappedBytes(void* mapping, std::size_t mappedSize, std::size_t skip, std::size_t size,
                int descriptor, std::uint64_t offset)
        : mapping_(mapping),
          mappedSize_(mappedSize),
          bytes_(static_cast<char*>(mapping) + skip, size),
          descriptor_(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0)),
          offset_(offset) {}
    ~MappedBytes() override {
        ::munmap(mapping_, mappedSize_);
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    // A copy would unmap the same pages and close the same descriptor a second time.
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;
    std::string_view Bytes() const override { return bytes_; }
    void CopyOut(std::string_view part, char* to) const override;

private:
    void* mapping_;
    std::size_t mappedSize_;
    std::string_view bytes_;
    int descriptor_;        // -1 when it could not be duplicated
    std::uint64_t offset_;  // of the bytes in the file
};

void MappedBytes::CopyOut(std::string_view part, char* to) const {
    // part must be a view into Bytes(): its distance from the start is added to the region's place
    // in the file. With offset_ 5000 and a part that begins 100 bytes in, reading starts at 5100.
    const auto at = offset_ + static_cast<std::uint64_t>(part.data() - bytes_.data());
    std::size_t done = 0;
    while (descriptor_ >= 0 && done < part.size()) {
        const ssize_t got =
            ::pread(descriptor_, to + done, part.size() - done, static_cast<off_t>(at + done));
        // An interrupted read is tried again; the end of the file or another error leaves the rest
        // to the mapping.
        if (got <= 0 && !(got < 0 && errno == EINTR)) {
            break;
        }
        // After an interruption got is -1, which must count as no progress rather than wrap to a
        // huge size.
        done += static_cast<std::size_t>(std::max<ssize_t>(got, 0));
    }
    // What could not be read comes from the mapping, which holds the same bytes.
    std::copy(part.begin() + static_cast<std::ptrdiff_t>(done), part.end(), to + done);
}

}  // namespace

void RegionBytes::CopyOut(std::string_view part, char* to) const {
    std::copy(part.begin(), part.end(), to);
}

std::unique_ptr<RegionBytes> StorageFile::ReadRegion(std::uint64_t offset, std::size_t size) {
    auto bytes = std::make_unique<ReadBytes>(size);
    Read(offset, bytes->Data(), size);
    return bytes;
}

void StorageFile::Copy(std::uint64_t from, std::uint64_t to, std::uint64_t size) {
    // At most 64 KiB is held at a time: 150000 bytes go as 65536, 65536 and 18928. A size of 0
    // gives an empty buffer, and the loop does not run.
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 16)));
    for (std::uint64_t done = 0; done < size;) {
        const std::size_t part =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - done));
        Read(from + done, buffer.data(), part);
        Write(to + done, buffer.data(), part);
        done += part;
    }
}

LockedStorageFile::LockedStorageFile(File file, std::string path)
    : file_(std::move(file)), path_(std::move(path)) {}

void LockedStorageFile::Read(std::uint64_t offset, void* buffer, std::size_t size) {
    if (!file_.ReadAt(offset, buffer, size)) {
        RaiseFileError(kReadErrorText, path_, errno);
    }
}

void LockedStorageFile::Write(std::uint64_t offset, const void* buffer, std::size_t size) {
    if (!file_.WriteAt(offset, buffer, size)) {
        RaiseFileError(kWriteErrorText, path_, errno);
    }
    writeback_.Wrote(file_, size);
}

std::uint64_t LockedStorageFile::Length() {
    const std::int64_t length = file_.Length();
    if (length < 0) {
        RaiseFileError(kReadErrorText, path_, errno);
    }
    return static_cast<std::uint64_t>(length);
}

std::unique_ptr<RegionBytes> LockedStorageFile::Map(std::uint64_t offset, std::size_t size) {
    // A mapping past the end of the file would fault when touched: only whole regions
    // of the file are mapped.
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // mmap takes only page-aligned file offsets. With pages of 4096 bytes, offset 10000 gives
    // start 8192 and skip 1808.
    const std::uint64_t start = offset - offset % page;
    const std::size_t skip = static_cast<std::size_t>(offset - start);
    // Null sends ReadRegion to the base version, whose Read raises if the file is too short.
    if (size == 0 || offset + size > Length()) {
        return nullptr;
    }
    void* mapping = ::mmap(nullptr, skip + size, PROT_READ, MAP_PRIVATE, file_.Descriptor(),
                           static_cast<off_t>(start));
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    return std::make_unique<MappedBytes>(mapping, skip + size, skip, size, file_.Descriptor(),
                                         offset);
}

std::unique_ptr<RegionBytes> LockedStorageFile::ReadRegion(std::uint64_t offset, std::size_t size) {
    if (std::unique_ptr<RegionBytes> mapped = Map(offset, size)) {
        return mapped;
    }
    return StorageFile::ReadRegion(offset, size);
}

void LockedStorageFile::Copy(std::uint64_t from, std::uint64_t to, std::uint64_t size) {
    auto in = static_cast<off_t>(from);
    auto out = static_cast<off_t>(to);
    std::uint64_t left = size;
    while (left > 0) {
        // The kernel advances in and out by what it copied, so only left is counted here and a
        // partial copy simply goes on.
        const ssize_t copied = ::copy_file_range(file_.Descriptor(), &in, file_.Descriptor(), &out,
                                                 static_cast<std::size_t>(left), 0);
        if (copied > 0) {
            left -= static_cast<std::uint64_t>(copied);
            continue;
        }
        if (copied == 0) {
            RaiseFileError(kReadErrorText, path_, 0);  // the file ended first
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
            // The file system cannot: copy the rest through memory.
            const std::uint64_t done = size - left;
            StorageFile::Copy(from + done, to + done, left);
            return;
        }
        RaiseFileError(kWriteErrorText, path_, errno);
    }
}

void LockedStorageFile::Truncate(std::uint64_t length) {
    if (::ftruncate(file_.Descriptor(), static_cast<off_t>(length)) != 0) {
        RaiseFileError(kWriteErrorText, path_, errno);
    }
}

void LockedStorageFile::Sync() {
    // fdatasync skips metadata such as the modification time, but still flushes a changed file
    // length, which reading the data back needs.
    if (::fdatasync(file_.Descriptor()) != 0) {
        RaiseFileError(kWriteErrorText, path_, errno);
    }
}

void RaiseFileError(const char* kindText, const std::string& path, int error) {
    const std::string reason = error == 0 ? "The file ends early." : SystemErrorText(error);
    std::string text = FormatText(kindText, path.c_str(), reason.c_str());
    if (error == ENOSPC || error == EDQUOT) {
        throw DiskFull(std::move(text));
    }
    RaiseMessage(std::move(text));
}

void RaiseDamaged(const std::string& path, const char* what) {
    throw DatabaseDamage(FormatText("The database file '%s' is damaged: %s.", path.c_str(), what));
}

}  // namespace trovine
