#include "index/FileTable.h"

#include "Utils/Message.h"

namespace trovine {

void FileTable::Clear() {
    paths_.clear();
    times_.clear();
    region_.reset();
    arena_.Clear();
    numbers_.Clear();
    numbersBuilt_ = true;
}

void FileTable::Load(ArchiveReader& in, std::shared_ptr<const RegionBytes> region,
                     std::uint64_t fileOffset) {
    Clear();
    const std::size_t start = in.Remaining();
    const std::uint32_t count = in.Count();
    if (count > kMaxFiles) {
        in.RaiseDamaged("its file table has more than 65534 entries");
    }
    in.RequireRoomFor(count, 1);
    paths_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        paths_.push_back(in.String());
    }
    if (in.Dword() != count) {
        in.RaiseDamaged("its file times do not match its file names");
    }
    in.RequireRoomFor(count, 4);
    times_.resize(count);
    for (std::uint32_t& time : times_) {
        time = in.Dword();
    }
    region_ = std::move(region);
    fileBegin_ = fileOffset;
    fileEnd_ = fileOffset + (start - in.Remaining());
    numbersBuilt_ = false;
}

void FileTable::Store(ArchiveWriter& out) const {
    out.Count(static_cast<std::uint32_t>(paths_.size()));
    for (const std::string_view path : paths_) {
        out.String(path);
    }
    out.Dword(static_cast<std::uint32_t>(times_.size()));
    for (const std::uint32_t time : times_) {
        out.Dword(time);
    }
}

std::uint64_t FileTable::ArchivedSize() const {
    std::uint64_t size = ArchivedCountSize(static_cast<std::uint32_t>(paths_.size()));
    for (const std::string_view path : paths_) {
        size += ArchivedStringSize(path);
    }
    return size + 4 + 4 * static_cast<std::uint64_t>(times_.size());
}

std::string_view FileTable::Path(std::uint16_t number) const {
    return (number == 0 || number > paths_.size()) ? std::string_view() : paths_[number - 1];
}

std::uint32_t FileTable::Time(std::uint16_t number) const {
    return (number == 0 || number > times_.size()) ? 0 : times_[number - 1];
}

void FileTable::RequireNumber(std::uint16_t number) const {
    if (number == 0 || number > paths_.size()) {
        RaiseMessage("Index out of range");
    }
}

void FileTable::SetTime(std::uint16_t number, std::uint32_t time) {
    RequireNumber(number);
    times_[number - 1] = time;
}

FileNumberTable& FileTable::Numbers() const {
    if (!numbersBuilt_) {
        numbers_.Rebuild();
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
    paths_.push_back(arena_.Copy(path));
    times_.push_back(0);
    const auto number = static_cast<std::uint16_t>(paths_.size());
    if (numbersBuilt_) {
        numbers_.Add(number);
    }
    return number;
}

void FileTable::Retire(std::uint16_t number) {
    RequireNumber(number);
    if (numbersBuilt_) {
        numbers_.Remove(number);
    }
    paths_[number - 1] = {};
}

std::vector<std::string> FileTable::Paths() const {
    return std::vector<std::string>(paths_.begin(), paths_.end());
}

bool FileTable::Overlaps(std::uint64_t begin, std::uint64_t end) const {
    return region_ != nullptr && begin < fileEnd_ && fileBegin_ < end;
}

void FileTable::KeepInMemory() {
    if (region_ == nullptr) {
        return;
    }
    for (std::string_view& path : paths_) {
        path = arena_.Copy(path);
    }
    region_.reset();
}

}  // namespace trovine
