// ListDirectory: the Linux form of the directory search. It reads a directory once and
// gives its entries with their status, sorted by name byte by byte so that walks are
// reproducible. It never opens the entries themselves, so pipes, sockets and devices
// cannot block it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trovine {

// One entry of a directory as the file system reports it. For a symbolic link the status
// is that of its target; a link whose target cannot be reached has type kOther.
struct DirectoryEntry {
    enum class Type { kFile, kDirectory, kOther };

    std::string name;  // the bytes as stored, without any directory part
    Type type = Type::kOther;
    bool isSymbolicLink = false;
    std::uint64_t size = 0;
    std::uint32_t modificationTime = 0;  // seconds since 1970, as FileModificationTime
    std::uint32_t mode = 0;              // st_mode: file type and permission bits
};

// The entries of directory other than "." and "..", sorted by name. None when the
// directory cannot be read (missing, no directory, no access), or when an entry's status
// cannot be read for any other reason than the entry having vanished meanwhile.
std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory);

}  // namespace trovine
