// FileUtil: stateless path and whole-file helpers. Paths are byte strings; both "/" and
// "\\" separate, and the functions that add a separator add "/". Files are opened per
// call and closed at once. ReadWholeFile reports failures through the pending error
// text (Utils/ErrorReport.h) instead of raising; the *Raise* functions and
// DirectoryPartChecked/CreateDirectories raise MessageException.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/File.h"

namespace trovine {

bool IsSeparator(char c);
bool EndsWithSeparator(std::string_view path);

// A copy with "/" appended unless it ends with a separator; "" stays "".
std::string WithTrailingSlash(std::string_view path);
// Appends "/" unless the path ends with a separator; "" becomes "/".
void AppendSlash(std::string& path);
// Removes one final separator, if any.
void StripTrailingSlash(std::string& path);

// False for a text holding any of "\n\r\t*?<>|".
bool IsValidPathText(std::string_view text);

// WithTrailingSlash(folder) + name + "." + extension.
std::string MakeFileName(std::string_view folder, std::string_view name,
                         std::string_view extension);

// The master file of the database in databaseFolder: the folder path without its final
// separator, plus ".trv".
std::string MasterFilePath(std::string_view databaseFolder);

// $TMPDIR, else $temp, else $tmp, else fallback; then AppendSlash.
std::string TempDirectory(std::string_view fallback = "/tmp");

bool IsDirectory(std::string_view path);
bool FileExists(std::string_view path);
// Seconds since 1970 (st_mtime as unsigned 32 bits); 0 when the status call fails.
std::uint32_t FileModificationTime(std::string_view path);

// The extension with its dot, taken from the last "." of the name part; "" when none.
// A view into path.
std::string_view FileExtension(std::string_view path);
// (directory with its final separator, name with extension).
std::pair<std::string, std::string> SplitDirectoryAndName(std::string_view path);
// A file path gives its folder, a directory path its parent (both with "/").
std::string ParentDirectory(std::string_view path);
// The text up to and including the last "\\", "/" or ":"; "" when none. Raises
// "'%s' is not a valid directory path.\n" when that part fails IsValidPathText.
std::string DirectoryPartChecked(std::string_view path);
// Creates every missing directory of DirectoryPartChecked(path); the part after the
// last separator is a file name and is not created. Raises "Cannot create directory '%s'\n".
void CreateDirectories(std::string_view path);

// "\\" becomes "/", and "/" is appended when the path names an existing directory.
// File systems here are case-sensitive, so the case is kept.
std::string NormalizePath(std::string_view path);
bool SamePath(std::string_view a, std::string_view b);
std::string ToForwardSlashes(std::string_view path);

// By lower-cased extension: ".c .cpp .cxx .h .hpp .inl .inc" or none.
bool IsCppFile(std::string_view path);
bool IsJavaFile(std::string_view path);
// Judges the first 1000 bytes: not empty, no NUL, at most 10% bytes above 0x7F.
bool LooksLikeText(std::string_view path);
bool LooksLikeText(std::string_view head, std::size_t length);

// Opens path with open(2) flags; raises "Cannot open file '%s'\n\n%s" on failure, the
// reason naming the outermost missing folder when the path's folder does not exist.
void OpenOrRaise(File& file, const std::string& path, int flags,
                 File::Lock lock = File::Lock::kNone);
// Raises "Cannot open file '%s'".
[[noreturn]] void RaiseCannotOpen(std::string_view path);

// What a file's status says of it: which file it is, its size and when it last changed.
// Equal signatures mean an unchanged file; exists is false for a path without status.
struct FileSignature {
    bool exists = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;

    bool operator==(const FileSignature&) const = default;
};

// The signature of the file at path now.
FileSignature SignatureOf(const std::string& path);

// Reads the whole file into out. With convertLineEnds and a text file, a text with only
// "\n" (or only "\r") line ends gets "\r\n" ones. Special files (pipes, devices,
// directories) are refused without blocking. Failures append a report to the pending
// error text and return false; out is then unchanged or partly filled. signature, when
// given, receives the signature of the file opened, taken before its bytes are read
// (so a file that changes while it is read looks changed the next time); it is left as
// it was when the file cannot be opened as a regular file.
bool ReadWholeFile(std::string& out, const std::string& path, bool convertLineEnds,
                   FileSignature* signature = nullptr);

// The running program's path (/proc/self/exe); there are no short names here.
std::string ModuleShortPath();

}  // namespace trovine
