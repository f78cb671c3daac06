/*
 * Wraps descriptor calls and builds crash-proof file replacement on them. WriteFileAtomic resolves
 * the file to replace, creates a temporary file beside it, writes and flushes that through a File
 * object, renames it into place and finally flushes the folder. Failures travel through errno, so
 * cleanup steps that could change it save and restore it first.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace trovine {
namespace {

// The file that a write to path replaces: the target of a symbolic link, else path.
std::string ReplacedFile(const std::string& path) {
    // lstat looks at the link itself; stat would follow it, and S_ISLNK would not hold. A path
    // that does not exist yet comes back unchanged, so a first write creates it there.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// Creates a new file beside target whose name no other file has. The mode 0666 lets the
// umask decide the permissions of a file that did not exist before.
bool CreateTemporaryBeside(const std::string& target, File& file, std::string& name) {
    static std::atomic<unsigned> counter{0};
    // The process id keeps processes apart, the counter the threads and writes within one: process
    // 812 tries "a.ini.tmp812.0", then "a.ini.tmp812.1". Staying in the target's folder matters
    // because rename cannot cross file systems.
    const std::string stem = target + ".tmp" + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + std::to_string(counter++);
        if (file.Open(name, O_WRONLY | O_CREAT | O_EXCL, File::Lock::kNone, 0666)) {
            return true;
        }
        // A taken name is worth another number; another error, such as a missing folder, would
        // only repeat.
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

}  // namespace

File::~File() {
    Close();
}

File::File(File&& other) noexcept : fd_(other.fd_) {
    // Without this both destructors would close the same descriptor number, which may belong to
    // another file by then.
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool File::Open(const std::string& path, int flags, Lock lock, unsigned mode) {
    // Reopening an object releases its old descriptor and lock first, so after a failed Open it is
    // closed.
    Close();
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return false;
    }
    if (lock == Lock::kExclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    fd_ = fd;
    return true;
}

void File::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool File::ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* got) const {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // errno 0 tells the end of the file from a read error; LoadIniFile relies on it.
            if (n == 0) {
                errno = 0;
            }
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (got != nullptr) {
        *got = done;
    }
    return done == size;
}

bool File::WriteAt(std::uint64_t offset, const void* buffer, std::size_t size) const {
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void WritebackPacer::Wrote(const File& file, std::size_t size) {
    pending_ += size;
    // Offset 0 with length 0 covers the file to its end. Two writes of 600 KiB reach 1200 KiB,
    // which starts the writeback and resets the count to 0.
    if (pending_ >= kStep) {
        ::sync_file_range(file.Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
        pending_ = 0;
    }
}

std::int64_t File::Length() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(status.st_size);
}

void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The slash is kept so that "/b" gives "/" and not an empty name; "a/b" gives "a/" and "b"
    // gives ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    File directory;
    if (directory.Open(folder, O_RDONLY | O_DIRECTORY)) {
        ::fsync(directory.Descriptor());
    }
}

bool IsSharingViolation(int error) {
    return error == EWOULDBLOCK || error == EAGAIN;
}

std::string SystemErrorText(int error, std::size_t maxLength) {
    std::string text = std::strerror(error);
    if (text.size() > maxLength) {
        text.resize(maxLength);
    }
    return text;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    const std::string target = ReplacedFile(path);
    struct stat existing {};
    const bool keepMode = ::stat(target.c_str(), &existing) == 0;
    File file;
    std::string temporary;
    if (!CreateTemporaryBeside(target, file, temporary)) {
        return false;
    }
    // The chain stops at the first failure, and the flush comes before the rename so that the new
    // name cannot point at bytes still missing from the disk. The mask 07777 drops the file type
    // bits of st_mode.
    bool written = (!keepMode || ::fchmod(file.Descriptor(), existing.st_mode & 07777) == 0) &&
                   file.WriteAt(0, bytes.data(), bytes.size()) && ::fsync(file.Descriptor()) == 0;
    file.Close();
    written = written && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    SyncFolderOf(target);
    return true;
}

}  // namespace trovine
