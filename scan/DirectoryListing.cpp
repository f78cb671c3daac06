#include "scan/DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace trovine {

namespace {

// Bytes of directory entries read at once: a few hundred names.
constexpr std::size_t kReadSize = 32 * 1024;

struct DescriptorCloser {
    int fd;
    ~DescriptorCloser() { ::close(fd); }
};

DirectoryEntry::Type TypeOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return DirectoryEntry::Type::kFile;
    }
    return S_ISDIR(mode) ? DirectoryEntry::Type::kDirectory : DirectoryEntry::Type::kOther;
}

void TakeStatus(DirectoryEntry& entry, const struct stat& status) {
    entry.type = TypeOf(status.st_mode);
    entry.size = static_cast<std::uint64_t>(status.st_size);
    entry.modificationTime = static_cast<std::uint32_t>(status.st_mtime);
    entry.mode = status.st_mode;
}

enum class StatusResult { kRead, kVanished, kFailed };

// Fills entry from the status of its name inside the open directory; a link is followed
// once more to its target, and an unreachable target leaves the entry kOther.
StatusResult ReadStatus(int directoryFd, DirectoryEntry& entry) {
    struct stat status {};
    if (::fstatat(directoryFd, entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? StatusResult::kVanished : StatusResult::kFailed;
    }
    TakeStatus(entry, status);
    if (S_ISLNK(status.st_mode)) {
        entry.isSymbolicLink = true;
        entry.type = DirectoryEntry::Type::kOther;
        if (::fstatat(directoryFd, entry.name.c_str(), &status, 0) == 0) {
            TakeStatus(entry, status);
        }
    }
    return StatusResult::kRead;
}

// Types entry from what the directory records of it; true when that is not enough and
// its status must be read.
bool NeedsStatusCall(unsigned char recordedType, DirectoryEntry& entry,
                     const StatusFilter& needsStatus) {
    switch (recordedType) {
        case DT_DIR:
            entry.type = DirectoryEntry::Type::kDirectory;
            return false;
        case DT_REG:
            entry.type = DirectoryEntry::Type::kFile;
            return needsStatus(entry.name);
        case DT_LNK:
        case DT_UNKNOWN:
            return true;
        default:  // pipes, sockets, devices
            entry.type = DirectoryEntry::Type::kOther;
            return false;
    }
}

}  // namespace

std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory,
                                                         const StatusFilter& needsStatus) {
    // Read with getdents64 rather than readdir: opendir spends a status call on the
    // directory itself. O_DIRECTORY refuses pipes before they could be opened.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    const DescriptorCloser closer{fd};
    std::vector<DirectoryEntry> entries;
    alignas(dirent64) char buffer[kReadSize];
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        for (ssize_t offset = 0; offset < got;) {
            const auto* raw = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += raw->d_reclen;
            DirectoryEntry entry;
            entry.name = raw->d_name;
            if (entry.name == "." || entry.name == "..") {
                continue;
            }
            if (NeedsStatusCall(raw->d_type, entry, needsStatus)) {
                switch (ReadStatus(fd, entry)) {
                    case StatusResult::kRead:
                        break;
                    case StatusResult::kVanished:
                        continue;
                    case StatusResult::kFailed:
                        return std::nullopt;
                }
            }
            entries.push_back(std::move(entry));
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

std::string EntryPath(const std::string& directory, std::string_view name) {
    std::string path = directory;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

}  // namespace trovine
