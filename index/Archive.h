// The archive forms of the tables stored after the item blocks: little-endian DWORD
// (4 bytes), WORD (2) and BYTE (1); a string is its length and its bytes, the length
// as a BYTE below 255, else BYTE 0xFF and a WORD below 0xFFFE, else BYTE 0xFF, WORD
// 0xFFFF and a DWORD; a string-array count is a WORD below 0xFFFF, else WORD 0xFFFF
// and a DWORD.
//
// ArchiveWriter buffers what it is given and writes it to a StorageFile from a start
// offset on (the file is referenced, not owned); Finish writes the rest. ArchiveReader
// reads from a byte range it does not own and raises a damage message for anything
// that would pass the range's end, so a crafted length or count never reads or
// allocates beyond what the bytes hold.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "index/StorageFile.h"

namespace trovine {

// The bytes the archive forms of a string and of a count take.
std::uint64_t ArchivedStringSize(std::string_view text);
std::uint64_t ArchivedCountSize(std::uint32_t count);

class ArchiveWriter {
public:
    ArchiveWriter(StorageFile& file, std::uint64_t offset, std::size_t bufferSize = 32768);

    void Byte(std::uint8_t value) { Put(&value, 1); }
    void Word(std::uint16_t value) {
        const unsigned char bytes[2] = {static_cast<unsigned char>(value),
                                        static_cast<unsigned char>(value >> 8)};
        Put(bytes, sizeof bytes);
    }
    void Dword(std::uint32_t value) {
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
        Put(bytes, sizeof bytes);
    }
    void String(std::string_view text);
    void Count(std::uint32_t count);
    // Bytes already in the archive form.
    void Bytes(std::string_view bytes) { Put(bytes.data(), bytes.size()); }
    // Writes what is buffered. Raises when the write fails.
    void Finish();
    // Where the next byte goes in the file.
    std::uint64_t Position() const { return offset_ + used_; }

private:
    // Bytes that leave room in the buffer are copied inline: a table is written a few
    // bytes at a time. An empty text may come without bytes (null).
    void Put(const void* bytes, std::size_t size) {
        if (size < bufferSize_ - used_) {
            if (size != 0) {
                std::memcpy(buffer_.get() + used_, bytes, size);
                used_ += size;
            }
        } else {
            PutFilling(bytes, size);
        }
    }
    // Fills the buffer, writing it whenever it is full.
    void PutFilling(const void* bytes, std::size_t size);

    StorageFile& file_;
    std::uint64_t offset_;
    std::size_t bufferSize_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

class ArchiveReader {
public:
    // path names the file in damage messages. REQUIRES: bytes outlive the reader.
    ArchiveReader(std::string_view bytes, std::string path);

    std::uint8_t Byte();
    std::uint16_t Word();
    std::uint32_t Dword();
    // A view into the bytes given to the constructor.
    std::string_view String();
    std::uint32_t Count();
    // Passes size bytes.
    void Pass(std::size_t size) { Take(size); }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    // The bytes not read yet.
    std::string_view Rest() const { return bytes_.substr(position_); }
    // Raises the damage message unless count items of at least itemSize bytes each
    // can still follow.
    void RequireRoomFor(std::uint64_t count, std::size_t itemSize) const;
    [[noreturn]] void RaiseDamaged(const char* what) const;

private:
    const unsigned char* Take(std::size_t size);

    std::string_view bytes_;
    std::size_t position_ = 0;
    std::string path_;
};

// The readers are inline: a lookup reads the word table record by record.
inline const unsigned char* ArchiveReader::Take(std::size_t size) {
    if (size > Remaining()) {
        RaiseDamaged("its tables end before their last entry");
    }
    const auto* start = reinterpret_cast<const unsigned char*>(bytes_.data()) + position_;
    position_ += size;
    return start;
}

inline std::uint8_t ArchiveReader::Byte() {
    return *Take(1);
}

inline std::uint16_t ArchiveReader::Word() {
    const unsigned char* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t ArchiveReader::Dword() {
    const unsigned char* p = Take(4);
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::string_view ArchiveReader::String() {
    std::uint32_t length = Byte();
    if (length == 0xFF) {
        length = Word();
        if (length == 0xFFFF) {
            length = Dword();
        } else if (length == 0xFFFE) {
            RaiseDamaged("a string has an unknown length form");
        }
    }
    const unsigned char* start = Take(length);
    return std::string_view(reinterpret_cast<const char*>(start), length);
}

}  // namespace trovine
