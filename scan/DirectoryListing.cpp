#include "scan/DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace trovine {

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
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

}  // namespace

std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory) {
    const std::unique_ptr<DIR, DirectoryCloser> handle(::opendir(directory.c_str()));
    if (handle == nullptr) {
        return std::nullopt;
    }
    std::vector<DirectoryEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* raw = ::readdir(handle.get());
        if (raw == nullptr) {
            if (errno != 0) {
                return std::nullopt;
            }
            break;
        }
        DirectoryEntry entry;
        entry.name = raw->d_name;
        if (entry.name == "." || entry.name == "..") {
            continue;
        }
        switch (ReadStatus(::dirfd(handle.get()), entry)) {
            case StatusResult::kRead:
                entries.push_back(std::move(entry));
                break;
            case StatusResult::kVanished:
                break;
            case StatusResult::kFailed:
                return std::nullopt;
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

}  // namespace trovine
