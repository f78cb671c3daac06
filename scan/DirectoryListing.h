// ListDirectory: the Linux form of the directory search. It reads a directory once and
// gives its entries sorted by name byte by byte, so that walks are reproducible. The
// type the directory records for an entry saves a status call wherever it is enough:
// only the names the caller needs the status of, and the entries whose kind cannot be
// told otherwise, cost one. It never opens the entries themselves, so pipes, sockets and
// devices cannot block it. Safe to call from several threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trovine {

// One entry of a directory as the file system reports it. name, type and isSymbolicLink
// are always filled. size, modificationTime and mode come from the entry's status and
// stay 0 where the listing did not read it; it reads it for:
//   - every symbolic link: type, size, time and mode are then those of its target; a
//     link whose target cannot be reached keeps its own status, with type kOther;
//   - every entry whose kind the directory does not record;
//   - the regular files whose names the caller's filter selects.
// Directories, the other regular files, pipes, sockets and devices carry no status.
struct DirectoryEntry {
    enum class Type { kFile, kDirectory, kOther };

    std::string name;  // the bytes as stored, without any directory part
    Type type = Type::kOther;
    bool isSymbolicLink = false;
    std::uint64_t size = 0;
    std::uint32_t modificationTime = 0;  // seconds since 1970, as FileModificationTime
    std::uint32_t mode = 0;              // st_mode: file type and permission bits
};

// Whether the regular file of this name needs its status. Called on the listing's thread.
using StatusFilter = std::function<bool(std::string_view name)>;

// The entries of directory other than "." and "..", sorted by name. None when the
// directory cannot be read (missing, no directory, no access), or when a status it needs
// cannot be read for any other reason than the entry having vanished meanwhile.
std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory,
                                                         const StatusFilter& needsStatus);

// The path of the entry name inside directory: joined with one "/".
std::string EntryPath(const std::string& directory, std::string_view name);

}  // namespace trovine
