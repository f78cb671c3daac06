// The pending error text: one string per thread to which low-level file code appends
// its reports instead of raising. The caller decides whether to raise what was taken
// (as a MessageException). Each thread sees only the reports made on it, so scan
// workers that read files do not mix their reports.
#pragma once

#include <string>

namespace trovine {

// The kinds of file error; each has its text with the placeholder "^0" for the file name.
enum class FileErrorKind { kOpen = 0, kCreate = 1, kWrite = 2, kRead = 3, kClose = 4, kOther = 5 };

// The text of a kind, for example "Cannot open file '^0'".
const char* FileErrorText(FileErrorKind kind);

// Appends the text of kind, with "^0" replaced by fileName, as a report. Returns 0.
int ReportFileError(const char* sourceFile, int sourceLine, const std::string& fileName,
                    FileErrorKind kind);

// Appends text, "\n(in file '<sourceFile>', line <sourceLine>)\n". Never raises. Returns 0.
int ReportError(const char* sourceFile, int sourceLine, const std::string& text);

// Returns the pending error text and empties it.
std::string TakePendingErrors();

// Appends reports taken on another thread (TakePendingErrors there) to this thread's.
void AppendPendingErrors(const std::string& reports);

}  // namespace trovine
