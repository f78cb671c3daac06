// Helpers shared by the index tests: little-endian byte builders for hand-made files
// and a StorageFile that fails its writes while told to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Utils/Message.h"
#include "index/StorageFile.h"

namespace trovine::testing {

// Appends little-endian values to a byte string: Bytes().U32(1).U16(2).Text("ab").
class Bytes {
public:
    Bytes& U8(std::uint8_t v) { return Put(v, 1); }
    Bytes& U16(std::uint16_t v) { return Put(v, 2); }
    Bytes& U32(std::uint32_t v) { return Put(v, 4); }
    Bytes& Text(const std::string& text) {
        bytes_ += text;
        return *this;
    }
    Bytes& Zeros(std::size_t count) {
        bytes_.append(count, '\0');
        return *this;
    }
    const std::string& str() const { return bytes_; }
    operator const std::string&() const { return bytes_; }

private:
    Bytes& Put(std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i) {
            bytes_ += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
        return *this;
    }
    std::string bytes_;
};

// Passes everything to the real file, except that a write (or truncation) raises
// "No space left on device" when failWrite, asked before each one, says so. A copy
// within the file goes through Read and Write.
class FaultyStorageFile final : public StorageFile {
public:
    FaultyStorageFile(std::unique_ptr<StorageFile> real, std::function<bool()> failWrite)
        : real_(std::move(real)), failWrite_(std::move(failWrite)) {}
    const std::string& Path() const override { return real_->Path(); }
    void Read(std::uint64_t offset, void* buffer, std::size_t size) override {
        real_->Read(offset, buffer, size);
    }
    void Write(std::uint64_t offset, const void* buffer, std::size_t size) override {
        CheckWrite();
        real_->Write(offset, buffer, size);
    }
    std::uint64_t Length() override { return real_->Length(); }
    std::unique_ptr<RegionBytes> ReadRegion(std::uint64_t offset, std::size_t size) override {
        return real_->ReadRegion(offset, size);  // mapped, as the database sees it
    }
    void Truncate(std::uint64_t length) override {
        CheckWrite();
        real_->Truncate(length);
    }

private:
    void CheckWrite() {
        if (failWrite_()) {
            RaiseMessage("Error when writing to file '" + Path() + "'\n\nNo space left on device");
        }
    }
    std::unique_ptr<StorageFile> real_;
    std::function<bool()> failWrite_;
};

// A StorageFile held in memory; counts the writes and can fail them.
class MemoryStorageFile final : public StorageFile {
public:
    explicit MemoryStorageFile(std::string initial = {}) : bytes(std::move(initial)) {}
    const std::string& Path() const override { return path_; }
    void Read(std::uint64_t offset, void* buffer, std::size_t size) override {
        if (offset > bytes.size() || size > bytes.size() - offset) {
            RaiseFileError(kReadErrorText, path_, 0);
        }
        bytes.copy(static_cast<char*>(buffer), size, offset);
        ++reads;
    }
    void Write(std::uint64_t offset, const void* buffer, std::size_t size) override {
        if (failWrites) {
            RaiseFileError(kWriteErrorText, path_, 28);
        }
        if (bytes.size() < offset + size) {
            bytes.resize(offset + size);
        }
        bytes.replace(offset, size, static_cast<const char*>(buffer), size);
        ++writes;
    }
    std::uint64_t Length() override { return bytes.size(); }
    void Truncate(std::uint64_t length) override {
        if (failWrites) {
            RaiseFileError(kWriteErrorText, path_, 28);
        }
        bytes.resize(length);
    }

    std::string bytes;
    bool failWrites = false;
    int writes = 0;
    int reads = 0;

private:
    std::string path_ = "memory";
};

}  // namespace trovine::testing
