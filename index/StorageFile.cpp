#include "index/StorageFile.h"

#include <cerrno>

#include "Utils/Message.h"

namespace trovine {

LockedStorageFile::LockedStorageFile(File file, std::string path)
    : file_(std::move(file)), path_(std::move(path)) {}

void LockedStorageFile::Read(std::uint64_t offset, void* buffer, std::size_t size) {
    if (!file_.ReadAt(offset, buffer, size)) {
        RaiseFileError(kReadErrorText, path_, errno);
    }
}

void LockedStorageFile::Write(std::uint64_t offset, const void* buffer, std::size_t size) {
    if (!file_.WriteAt(offset, buffer, size)) {
        RaiseFileError(kWriteErrorText, path_, errno);
    }
}

std::uint64_t LockedStorageFile::Length() {
    const std::int64_t length = file_.Length();
    if (length < 0) {
        RaiseFileError(kReadErrorText, path_, errno);
    }
    return static_cast<std::uint64_t>(length);
}

void RaiseFileError(const char* kindText, const std::string& path, int error) {
    const std::string reason = error == 0 ? "The file ends early." : SystemErrorText(error);
    RaiseMessage(FormatText(kindText, path.c_str(), reason.c_str()));
}

void RaiseDamaged(const std::string& path, const char* what) {
    RaiseMessage(FormatText("The database file '%s' is damaged: %s.", path.c_str(), what));
}

}  // namespace trovine
