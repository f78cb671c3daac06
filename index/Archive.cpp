/*
 * Turns table values into archived bytes through one buffer, and stops a reader when a count
 * cannot fit in the bytes left. The two size functions must choose the same length forms as String
 * and Count, whose output they measure. A writer's last bytes reach the file only through Finish.
 */
#include "index/Archive.h"

#include <algorithm>

namespace trovine {

std::uint64_t ArchivedStringSize(std::string_view text) {
    const std::size_t length = text.size();
    // A 254-byte text takes 1 + 254 = 255 bytes, a 255-byte one 3 + 255 = 258.
    return (length < 0xFF ? 1 : length < 0xFFFE ? 3 : 7) + static_cast<std::uint64_t>(length);
}

std::uint64_t ArchivedCountSize(std::uint32_t count) {
    return count < 0xFFFF ? 2 : 6;
}

ArchiveWriter::ArchiveWriter(StorageFile& file, std::uint64_t offset, std::size_t bufferSize)
    : file_(file),
      offset_(offset),
      bufferSize_(bufferSize),
      buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)) {}

void ArchiveWriter::PutFilling(const void* bytes, std::size_t size) {
    const auto* in = static_cast<const char*>(bytes);
    while (size > 0) {
        const std::size_t take = std::min(size, bufferSize_ - used_);
        std::memcpy(buffer_.get() + used_, in, take);
        used_ += take;
        in += take;
        size -= take;
        // Flushing as soon as the buffer is full keeps used_ below bufferSize_, so the next pass
        // always has room to copy.
        if (used_ == bufferSize_) {
            Finish();
        }
    }
}

void ArchiveWriter::Finish() {
    if (used_ == 0) {
        return;
    }
    file_.Write(offset_, buffer_.get(), used_);
    offset_ += used_;
    used_ = 0;
}

void ArchiveWriter::String(std::string_view text) {
    const std::size_t length = text.size();
    if (length < 0xFF) {
        Byte(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        Byte(0xFF);
        Word(static_cast<std::uint16_t>(length));
    } else {
        // Length 0xFFFE also takes this form, because the reader rejects that value as a WORD
        // length.
        Byte(0xFF);
        Word(0xFFFF);
        Dword(static_cast<std::uint32_t>(length));
    }
    Put(text.data(), length);
}

void ArchiveWriter::Count(std::uint32_t count) {
    if (count < 0xFFFF) {
        Word(static_cast<std::uint16_t>(count));
    } else {
        Word(0xFFFF);
        Dword(count);
    }
}

ArchiveReader::ArchiveReader(std::string_view bytes, std::string path)
    : bytes_(bytes), path_(std::move(path)) {}

void ArchiveReader::RaiseDamaged(const char* what) const {
    trovine::RaiseDamaged(path_, what);
}

void ArchiveReader::RequireRoomFor(std::uint64_t count, std::size_t itemSize) const {
    // Dividing avoids the overflow a product could have; itemSize must not be zero.
    if (count > Remaining() / itemSize) {
        RaiseDamaged("its tables end before their last entry");
    }
}

std::uint32_t ArchiveReader::Count() {
    const std::uint32_t count = Word();
    return count == 0xFFFF ? Dword() : count;
}

}  // namespace trovine
