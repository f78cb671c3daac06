/*
 * Answers questions about paths, partly from their text and partly by asking the file system, and
 * reads whole files into memory. A read opens the file without blocking, accepts it if it is a
 * regular file, takes size and signature from the open descriptor, fills the caller's buffer and
 * may then convert line ends. Read failures go to the calling thread's pending error text, while
 * bad directory text, failed directory creation and the raising open helpers throw. The functions
 * keep no state of their own between calls.
 */
#include "Utils/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "Utils/ErrorReport.h"
#include "Utils/HugePages.h"
#include "Utils/Message.h"

namespace trovine {
namespace {

constexpr const char* kThisFile = "Utils/FileUtil";
constexpr std::size_t kTextProbeLength = 1000;

// The copy supplies the terminating NUL that stat needs and a string_view may lack. stat follows
// symbolic links, so the status is that of the target.
bool StatPath(std::string_view path, struct stat& status) {
    return ::stat(std::string(path).c_str(), &status) == 0;
}

// Changes A to Z alone, whatever the locale, so the bytes of a multi-byte character pass through
// unchanged.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = LowerAscii(c);
    }
    return lowered;
}

// Opens a file for reading without blocking on FIFOs and devices.
bool OpenForReading(File& file, const std::string& path) {
    // O_NOCTTY keeps a terminal device opened here from becoming the controlling terminal of the
    // process.
    return file.Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
}

FileSignature SignatureFrom(const struct stat& status) {
    return {true,
            static_cast<unsigned long long>(status.st_dev),
            static_cast<unsigned long long>(status.st_ino),
            static_cast<long long>(status.st_size),
            static_cast<long long>(status.st_mtim.tv_sec),
            static_cast<long long>(status.st_mtim.tv_nsec)};
}

// The size of an open regular file; none for anything else. signature, when given,
// receives the file's signature.
std::optional<std::uint64_t> RegularFileSize(const File& file, FileSignature* signature = nullptr) {
    struct stat status {};
    // Asking the descriptor instead of the path judges the file that was really opened, even if
    // the path has been given to another file since.
    if (::fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    if (signature != nullptr) {
        *signature = SignatureFrom(status);
    }
    return static_cast<std::uint64_t>(status.st_size);
}

// Converts a text that uses one kind of line end: "a\nb" becomes "a\r\nb". A text with both
// characters, such as one already using "\r\n", and a text with neither are left as they are.
void ConvertLineEnds(std::string& text) {
    const bool hasLf = text.find('\n') != std::string::npos;
    const bool hasCr = text.find('\r') != std::string::npos;
    if (hasLf == hasCr) {
        return;
    }
    const char single = hasLf ? '\n' : '\r';
    std::string converted;
    // Leaves room for one added byte per 32 bytes of text; a text with shorter lines makes the
    // string grow.
    converted.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        if (c == single) {
            converted += "\r\n";
        } else {
            converted += c;
        }
    }
    text.swap(converted);
}

}  // namespace

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool EndsWithSeparator(std::string_view path) {
    return !path.empty() && IsSeparator(path.back());
}

std::string WithTrailingSlash(std::string_view path) {
    std::string result(path);
    if (!result.empty() && !EndsWithSeparator(result)) {
        result += '/';
    }
    return result;
}

void AppendSlash(std::string& path) {
    if (!EndsWithSeparator(path)) {
        path += '/';
    }
}

void StripTrailingSlash(std::string& path) {
    if (EndsWithSeparator(path)) {
        path.pop_back();
    }
}

bool IsValidPathText(std::string_view text) {
    return text.find_first_of("\n\r\t*?<>|") == std::string_view::npos;
}

std::string MakeFileName(std::string_view folder, std::string_view name,
                         std::string_view extension) {
    std::string result = WithTrailingSlash(folder);
    result.append(name);
    // The dot is added even for an empty extension: folder "a" and name "b" then give "a/b.".
    result += '.';
    result.append(extension);
    return result;
}

std::string MasterFilePath(std::string_view databaseFolder) {
    std::string path(databaseFolder);
    // Without this step "/x/db/" would give "/x/db/.trv", a file inside the folder, instead of
    // "/x/db.trv" beside it.
    StripTrailingSlash(path);
    return path + ".trv";
}

std::string TempDirectory(std::string_view fallback) {
    std::string result(fallback);
    for (const char* variable : {"TMPDIR", "temp", "tmp"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (value != nullptr && *value != '\0') {
            result = value;
            break;
        }
    }
    AppendSlash(result);
    return result;
}

bool IsDirectory(std::string_view path) {
    std::string stripped(path);
    if (stripped.size() > 1) {  // "/" itself keeps its slash
        StripTrailingSlash(stripped);
    }
    struct stat status {};
    return StatPath(stripped, status) && S_ISDIR(status.st_mode);
}

// True for folders too, and false for a symbolic link whose target is missing, because access
// follows links.
bool FileExists(std::string_view path) {
    return ::access(std::string(path).c_str(), F_OK) == 0;
}

std::uint32_t FileModificationTime(std::string_view path) {
    struct stat status {};
    if (!StatPath(path, status)) {
        return 0;
    }
    return static_cast<std::uint32_t>(status.st_mtime);
}

std::pair<std::string, std::string> SplitDirectoryAndName(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string_view::npos) {
        return {std::string(), std::string(path)};
    }
    return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

std::string_view FileExtension(std::string_view path) {
    // Backwards from the end to the last dot of the last name: listings ask this of
    // every file they give.
    for (std::size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        // A name that starts with its only dot is all extension: "/home/.profile" gives
        // ".profile".
        if (c == '.') {
            return path.substr(i - 1);
        }
        // The name part ends here, so a dot in a folder name does not count: "dir.d/file" has no
        // extension.
        if (c == '/' || c == '\\') {
            break;
        }
    }
    return {};
}

// For the file "/a/b/c.txt" the first split gives "/a/b/", which the second leaves alone since it
// already ends at its last separator. The folder "/a/b/" is stripped to "/a/b", so the second
// split gives "/a/". A path that does not exist is treated as a file, and "/" or a bare file name
// gives "".
std::string ParentDirectory(std::string_view path) {
    std::string result(path);
    StripTrailingSlash(result);
    if (!IsDirectory(result)) {
        // A file: its folder (with its separator) is reduced no further below.
        result = SplitDirectoryAndName(result).first;
    }
    return WithTrailingSlash(SplitDirectoryAndName(result).first);
}

std::string DirectoryPartChecked(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/:");
    const std::string directory(cut == std::string_view::npos ? std::string_view()
                                                              : path.substr(0, cut + 1));
    if (!IsValidPathText(directory)) {
        RaiseMessage(FormatText("'%s' is not a valid directory path.\n", directory.c_str()));
    }
    return directory;
}

void CreateDirectories(std::string_view path) {
    std::string directory = DirectoryPartChecked(path);
    for (std::size_t i = 0; i < directory.size(); ++i) {
        if (!IsSeparator(directory[i])) {
            continue;
        }
        // Ends the string at this separator so that the prefix can be used in place. For
        // "/a/b/c.txt" the prefixes are "", which is skipped, then "/a" and "/a/b", so parents are
        // made before their children.
        directory[i] = '\0';
        const char* prefix = directory.c_str();
        // EEXIST is accepted because another thread or process may create the directory between
        // the check and mkdir.
        if (*prefix != '\0' && !IsDirectory(prefix) && ::mkdir(prefix, 0777) != 0 &&
            errno != EEXIST) {
            RaiseMessage(FormatText("Cannot create directory '%s'\n", prefix));
        }
        // Puts the separator back, without which the next prefix would still end here; a "\\"
        // comes back as "/".
        directory[i] = '/';
    }
}

std::string NormalizePath(std::string_view path) {
    std::string result = ToForwardSlashes(path);
    if (IsDirectory(result)) {
        AppendSlash(result);
    }
    return result;
}

// Compares normalized text, so links and ".." are not resolved. "a" and "a/" are the same while
// "a" is an existing directory, and differ otherwise.
bool SamePath(std::string_view a, std::string_view b) {
    return NormalizePath(a) == NormalizePath(b);
}

std::string ToForwardSlashes(std::string_view path) {
    std::string result(path);
    for (char& c : result) {
        if (c == '\\') {
            c = '/';
        }
    }
    return result;
}

bool IsCppFile(std::string_view path) {
    const std::string extension = LowerAscii(FileExtension(path));
    // The empty entry accepts names without an extension, as many standard C++ headers have.
    for (const char* known : {"", ".c", ".cpp", ".cxx", ".h", ".hpp", ".inl", ".inc"}) {
        if (extension == known) {
            return true;
        }
    }
    return false;
}

bool IsJavaFile(std::string_view path) {
    return LowerAscii(FileExtension(path)) == ".java";
}

bool LooksLikeText(std::string_view head, std::size_t length) {
    head = head.substr(0, std::min(length, kTextProbeLength));
    if (head.empty() || head.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t high = 0;
    for (char c : head) {
        if (static_cast<unsigned char>(c) & 0x80) {
            ++high;
        }
    }
    // The division drops the fraction: of 1000 bytes, 109 high ones give 10 and pass, while 110
    // give 11 and fail.
    return high * 100 / head.size() <= 10;
}

bool LooksLikeText(std::string_view path) {
    File file;
    if (!OpenForReading(file, std::string(path)) || !RegularFileSize(file)) {
        return false;
    }
    char head[kTextProbeLength];
    std::size_t got = 0;
    file.ReadAt(0, head, sizeof head, &got);
    return LooksLikeText(std::string_view(head, got), got);
}

namespace {

// The outermost folder on the way to path that does not exist, without its final "/";
// "" when path's folder exists.
std::string FirstMissingFolder(std::string_view path) {
    std::string missing;
    // Climbs from the innermost folder outwards, each missing one replacing the last. When just
    // "/a" exists, "/a/b/c/f" tries "/a/b/c", then "/a/b", stops at "/a" and returns "/a/b".
    for (std::size_t cut = path.find_last_of('/'); cut != std::string_view::npos && cut > 0;
         cut = path.find_last_of('/', cut - 1)) {
        const std::string folder(path.substr(0, cut));
        if (FileExists(folder)) {
            break;
        }
        missing = folder;
    }
    return missing;
}

}  // namespace

void OpenOrRaise(File& file, const std::string& path, int flags, File::Lock lock) {
    if (!file.Open(path, flags, lock)) {
        // Saved first, since building the message makes other calls that may change errno.
        const int error = errno;
        std::string reason = SystemErrorText(error);
        if (error == ENOENT) {
            if (const std::string missing = FirstMissingFolder(path); !missing.empty()) {
                reason += FormatText(": the folder '%s' does not exist", missing.c_str());
            }
        }
        RaiseMessage(FormatText("Cannot open file '%s'\n\n%s", path.c_str(), reason.c_str()));
    }
}

void RaiseCannotOpen(std::string_view path) {
    RaiseMessage(FormatText("Cannot open file '%s'", std::string(path).c_str()));
}

namespace {

// Makes out hold size bytes for a read to overwrite; a new large buffer is offered for
// huge pages before it is filled.
void SizeForReading(std::string& out, std::size_t size) {
    // Buffers below 4 MiB and those already large enough skip the offer. Clearing first spares
    // reserve from copying old bytes that the read would overwrite anyway.
    if (size >= 2 * kHugePage && out.capacity() < size) {
        out.clear();
        out.reserve(size);
        OfferHugePages(out.data(), out.capacity());
    }
    // resize writes zeros to the bytes it adds and so touches their pages, which is why the offer
    // comes before it.
    out.resize(size);
}

}  // namespace

// Two paths without status give equal signatures, so check exists before taking equality to mean
// the same file.
FileSignature SignatureOf(const std::string& path) {
    struct stat status {};
    return StatPath(path, status) ? SignatureFrom(status) : FileSignature{};
}

bool ReadWholeFile(std::string& out, const std::string& path, bool convertLineEnds,
                   FileSignature* signature) {
    File file;
    if (!OpenForReading(file, path)) {
        ReportFileError(kThisFile, __LINE__, path, FileErrorKind::kOpen);
        return false;
    }
    const std::optional<std::uint64_t> size = RegularFileSize(file, signature);
    if (!size) {
        // Folders, pipes and devices are not files that can be read whole.
        ReportFileError(kThisFile, __LINE__, path, FileErrorKind::kOpen);
        return false;
    }
    SizeForReading(out, static_cast<std::size_t>(*size));
    std::size_t got = 0;
    if (!file.ReadAt(0, out.data(), out.size(), &got)) {
        // A file that shrank while being read keeps what was there; an error is reported.
        out.resize(got);
        // An errno of 0 is taken as an early end of the file: the shortened text counts as a
        // success and goes on to the conversion.
        if (errno != 0) {
            ReportFileError(kThisFile, __LINE__, path, FileErrorKind::kRead);
            return false;
        }
    }
    // The length argument selects the overload that judges text in memory; the one-argument form
    // would take the content for a path.
    if (convertLineEnds && LooksLikeText(out, out.size())) {
        ConvertLineEnds(out);
    }
    return true;
}

std::string ModuleShortPath() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink writes no terminating NUL, so its count sets the length. A failure gives "", and a
    // path longer than the buffer is cut.
    path.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return path;
}

}  // namespace trovine
