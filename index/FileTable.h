// FileTable: the file table of a word database: for each file number (1-based) the
// path and the modification time recorded when the file was last scanned; a retired
// entry keeps its number with an empty path. Opening a database reads the table in
// place: the paths are views into the mapped tables, which the table holds, not
// copies; paths registered later are copied into an arena. The item data file under
// the mapping may be written over only after KeepInMemory (see Overlaps), and Store
// must not write where the paths are read from.
// The number of a path is found through a FileNumberTable, built when first asked for:
// only scans need it, so a lookup never pays for hashing every path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "index/Archive.h"
#include "index/FileNumberTable.h"
#include "index/StorageFile.h"
#include "index/TextArena.h"

namespace trovine {

class FileTable {
public:
    // At most this many entries (retired ones included): file numbers are 16 bits and
    // 0 is no file.
    static constexpr std::size_t kMaxFiles = 65534;

    FileTable() = default;
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    void Clear();
    // Reads the archived table from in, whose bytes region holds and which starts at
    // fileOffset in the item data file. Raises the damage message for a table that
    // cannot be right.
    void Load(ArchiveReader& in, std::shared_ptr<const RegionBytes> region,
              std::uint64_t fileOffset);
    void Store(ArchiveWriter& out) const;
    // The bytes Store writes.
    std::uint64_t ArchivedSize() const;

    std::size_t Count() const { return paths_.size(); }
    // The path of number; "" when it is retired or there is no such number.
    std::string_view Path(std::uint16_t number) const;
    // 0 when not scanned yet, or when there is no such number.
    std::uint32_t Time(std::uint16_t number) const;
    // Raises "Index out of range" for a number that is not in the table.
    void SetTime(std::uint16_t number, std::uint32_t time);
    // The number of path, or 0 when it is not registered (or was retired).
    std::uint16_t Find(std::string_view path) const;
    // Whether Register would raise: the table holds MaxFiles() entries.
    bool IsFull() const { return paths_.size() >= maxFiles_; }
    std::size_t MaxFiles() const { return maxFiles_; }
    // Tests lower the limit (at most kMaxFiles), so that a small tree reaches it.
    void SetMaxFiles(std::size_t maxFiles) { maxFiles_ = maxFiles; }
    // The failure of registering path in a full table.
    std::string FullText(std::string_view path) const;
    // Appends path with time 0 and returns its number. REQUIRES: Find(path) == 0.
    // Raises FullText when the table is full.
    std::uint16_t Register(std::string_view path);
    // Empties the path of number; raises "Index out of range" for a number not in the
    // table.
    void Retire(std::uint16_t number);
    std::vector<std::string> Paths() const;

    // Whether writing [begin, end) of the item data file would change paths read.
    bool Overlaps(std::uint64_t begin, std::uint64_t end) const;
    // Copies the paths out of the mapped tables.
    void KeepInMemory();

private:
    FileNumberTable& Numbers() const;
    void RequireNumber(std::uint16_t number) const;

    std::size_t maxFiles_ = kMaxFiles;
    std::vector<std::string_view> paths_;
    std::vector<std::uint32_t> times_;
    std::shared_ptr<const RegionBytes> region_;  // null once the paths are in memory
    std::uint64_t fileBegin_ = 0;
    std::uint64_t fileEnd_ = 0;
    TextArena arena_;
    mutable FileNumberTable numbers_{paths_};
    mutable bool numbersBuilt_ = true;
};

}  // namespace trovine
