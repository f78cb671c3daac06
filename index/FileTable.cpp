/*
 * Holds one 32-bit entry per file number that tells where its path lies, in the loaded bytes or in
 * the arena, and decodes the path on request. Times are likewise read from the loaded bytes until
 * SetTime or Register copies them to times_. Find goes through a hash table of numbers built on
 * first use, which Register and Retire keep current from then on.
 */
#include "index/FileTable.h"

#include "Utils/Message.h"

namespace trovine {

void FileTable::Clear() {
    entries_.clear();
    added_.clear();
    archived_ = {};
    archivedTimes_ = 0;
    times_.clear();
    timesArchived_ = false;
    region_.reset();
    memory_.clear();
    arena_.Clear();
    numbers_.Clear();
    // An empty number table already matches an empty file table, so Register can add to it
    // directly.
    numbersBuilt_ = true;
}

void FileTable::Load(ArchiveReader& in, std::shared_ptr<const RegionBytes> region,
                     std::uint64_t fileOffset) {
    Clear();
    // The entries point into the region from the first one on, also when a damaged
    // table stops the reading part way.
    region_ = std::move(region);
    const std::string_view bytes = in.Rest();
    archived_ = bytes;
    const auto offset = [&] { return bytes.size() - in.Remaining(); };
    const std::uint32_t count = in.Count();
    if (count > kMaxFiles) {
        in.RaiseDamaged("its file table has more than 65534 entries");
    }
    in.RequireRoomFor(count, 1);
    entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Offsets must leave the top bit free, since Path takes an entry with that bit as an index
        // into added_.
        if (offset() >= kAddedBit) {
            in.RaiseDamaged("its file table is too large");
        }
        entries_.push_back(static_cast<std::uint32_t>(offset()));
        in.String();
    }
    if (in.Dword() != count) {
        in.RaiseDamaged("its file times do not match its file names");
    }
    in.RequireRoomFor(count, 4);
    archivedTimes_ = offset();
    in.Pass(4 * std::size_t{count});
    timesArchived_ = true;
    // Cutting off the bytes after the last time keeps them out of Overlaps and KeepInMemory.
    archived_ = bytes.substr(0, offset());
    fileBegin_ = fileOffset;
    fileEnd_ = fileOffset + archived_.size();
    numbersBuilt_ = false;
}

void FileTable::Store(ArchiveWriter& out) const {
    const auto count = static_cast<std::uint32_t>(Count());
    out.Count(count);
    for (std::uint32_t n = 1; n <= count; ++n) {
        out.String(Path(static_cast<std::uint16_t>(n)));
    }
    out.Dword(count);
    for (std::uint32_t n = 1; n <= count; ++n) {
        out.Dword(Time(static_cast<std::uint16_t>(n)));
    }
}

// Must add up the same fields as Store: for 3 files the count and three strings, then 4 bytes for
// the repeated count and 12 for the times.
std::uint64_t FileTable::ArchivedSize() const {
    std::uint64_t size = ArchivedCountSize(static_cast<std::uint32_t>(Count()));
    for (std::size_t n = 1; n <= Count(); ++n) {
        size += ArchivedStringSize(Path(static_cast<std::uint16_t>(n)));
    }
    return size + 4 + 4 * static_cast<std::uint64_t>(Count());
}

std::string_view FileTable::Path(std::uint16_t number) const {
    if (number == 0 || number > entries_.size()) {
        return {};
    }
    const std::uint32_t entry = entries_[number - 1];
    // Tested before kAddedBit because kRetired has that bit set too.
    if (entry == kRetired) {
        return {};
    }
    if ((entry & kAddedBit) != 0) {
        return added_[entry & ~kAddedBit];
    }
    ArchiveReader in(archived_.substr(entry), {});  // Load read it once: it is sound
    return in.String();
}

std::uint32_t FileTable::Time(std::uint16_t number) const {
    if (number == 0 || number > entries_.size()) {
        return 0;
    }
    if (timesArchived_) {
        ArchiveReader in(archived_.substr(archivedTimes_ + 4 * std::size_t{number - 1u}, 4), {});
        return in.Dword();
    }
    return times_[number - 1];
}

void FileTable::CopyTimes() {
    if (!timesArchived_) {
        return;
    }
    times_.resize(entries_.size());
    // Time still reads the archived bytes here, so the flag may change only after the loop.
    for (std::size_t n = 1; n <= entries_.size(); ++n) {
        times_[n - 1] = Time(static_cast<std::uint16_t>(n));
    }
    timesArchived_ = false;
}

void FileTable::RequireNumber(std::uint16_t number) const {
    if (number == 0 || number > entries_.size()) {
        RaiseMessage("Index out of range");
    }
}

void FileTable::SetTime(std::uint16_t number, std::uint32_t time) {
    RequireNumber(number);
    CopyTimes();
    times_[number - 1] = time;
}

FileNumberTable& FileTable::Numbers() const {
    if (!numbersBuilt_) {
        numbers_.Rebuild(entries_.size());
        numbersBuilt_ = true;
    }
    return numbers_;
}

std::uint16_t FileTable::Find(std::string_view path) const {
    return Numbers().Find(path);
}

std::string FileTable::FullText(std::string_view path) const {
    return FormatText("Cannot add the file '%s' to the database: it holds at most %d files.",
                      std::string(path).c_str(), static_cast<int>(maxFiles_));
}

std::uint16_t FileTable::Register(std::string_view path) {
    if (IsFull()) {
        RaiseMessage(FullText(path));
    }
    // The archived times have no slot for a new number, so they move to times_ first.
    CopyTimes();
    // The third path added gets 0x80000002, which Path turns back into index 2.
    entries_.push_back(kAddedBit | static_cast<std::uint32_t>(added_.size()));
    added_.push_back(arena_.Copy(path));
    times_.push_back(0);
    const auto number = static_cast<std::uint16_t>(entries_.size());
    // Add hashes the name through Path, so the entry must be in place by now. A table not built
    // yet picks the number up in Rebuild.
    if (numbersBuilt_) {
        numbers_.Add(number);
    }
    return number;
}

void FileTable::Retire(std::uint16_t number) {
    RequireNumber(number);
    // Remove finds the bucket by hashing the path, so the entry is emptied only afterwards.
    if (numbersBuilt_) {
        numbers_.Remove(number);
    }
    entries_[number - 1] = kRetired;
}

std::vector<std::string> FileTable::Paths() const {
    std::vector<std::string> paths;
    paths.reserve(Count());
    for (std::size_t n = 1; n <= Count(); ++n) {
        paths.emplace_back(Path(static_cast<std::uint16_t>(n)));
    }
    return paths;
}

bool FileTable::Overlaps(std::uint64_t begin, std::uint64_t end) const {
    return region_ != nullptr && begin < fileEnd_ && fileBegin_ < end;
}

void FileTable::KeepInMemory() {
    if (region_ == nullptr) {
        return;
    }
    // Entries are offsets into archived_, not pointers, so they stay valid when it moves to
    // memory_. The region is released only after the copy, and from then on Overlaps is false.
    memory_.assign(archived_.begin(), archived_.end());
    archived_ = std::string_view(memory_.data(), memory_.size());
    region_.reset();
}

}  // namespace trovine
