// FileTable: the file table of a word database: for each file number (1-based) the
// path and the modification time recorded when the file was last scanned; a retired
// entry keeps its number with an empty path. Opening a database reads the table in
// place: for each entry it notes only where its path lies in the mapped tables, which
// the table holds, and the times are read from there until one changes. Opening thus
// touches little fresh memory, which costs more than reading the bytes. Paths
// registered later are copied into an arena. The item data file under the mapping may
// be written over only after KeepInMemory (see Overlaps), and Store must not write
// where the paths are read from.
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

    std::size_t Count() const { return entries_.size(); }
    // The path of number; "" when it is retired or there is no such number.
    std::string_view Path(std::uint16_t number) const;
    // 0 when not scanned yet, or when there is no such number.
    std::uint32_t Time(std::uint16_t number) const;
    // Raises "Index out of range" for a number that is not in the table.
    void SetTime(std::uint16_t number, std::uint32_t time);
    // The number of path, or 0 when it is not registered (or was retired).
    std::uint16_t Find(std::string_view path) const;
    // Whether Register would raise: the table holds MaxFiles() entries.
    bool IsFull() const { return entries_.size() >= maxFiles_; }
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
    // Copies the table out of the mapped tables.
    void KeepInMemory();

private:
    // An entry: the offset in archived_ of its path's archived string, kAddedBit and
    // the index in added_ for a path registered since Load, or kRetired.
    static constexpr std::uint32_t kAddedBit = 0x80000000;
    static constexpr std::uint32_t kRetired = 0xFFFFFFFF;

    FileNumberTable& Numbers() const;
    void RequireNumber(std::uint16_t number) const;
    // Copies the times read from archived_ into times_, before one changes.
    void CopyTimes();

    std::size_t maxFiles_ = kMaxFiles;
    std::vector<std::uint32_t> entries_;
    std::vector<std::string_view> added_;  // in arena_
    // The archived table as Load read it, in region_ or in memory_; its times start at
    // archivedTimes_ and are read from there until CopyTimes (timesArchived_).
    std::string_view archived_;
    std::size_t archivedTimes_ = 0;
    bool timesArchived_ = false;
    std::vector<std::uint32_t> times_;
    std::shared_ptr<const RegionBytes> region_;  // null once the table is in memory
    std::vector<char> memory_;
    std::uint64_t fileBegin_ = 0;
    std::uint64_t fileEnd_ = 0;
    TextArena arena_;
    mutable FileNumberTable numbers_{[this](std::uint16_t number) { return Path(number); }};
    mutable bool numbersBuilt_ = true;
};

}  // namespace trovine
