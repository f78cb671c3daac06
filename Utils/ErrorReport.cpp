/*
 * Gathers error reports in a string kept per thread instead of raising them. A file error is
 * turned into text from its template and passed on to the general report, which adds the source
 * position. Taking the text clears it for the calling thread alone, so a worker's reports reach
 * another thread when the worker takes them and the other thread appends them.
 */
#include "Utils/ErrorReport.h"

#include "Utils/TextUtil.h"

namespace trovine {
namespace {

// One per thread, so that scan workers reading files keep their reports apart.
std::string& PendingErrors() {
    thread_local std::string pending;
    return pending;
}

}  // namespace

const char* FileErrorText(FileErrorKind kind) {
    switch (kind) {
        case FileErrorKind::kOpen:
            return "Cannot open file '^0'";
        case FileErrorKind::kCreate:
            return "Cannot create file '^0'";
        case FileErrorKind::kWrite:
            return "Error when writing to file '^0'";
        case FileErrorKind::kRead:
            return "Error when reading from file '^0'";
        case FileErrorKind::kClose:
            return "Error when closing file '^0'";
        // Leaves the switch for the general text at the end, which also serves a value outside the
        // enumeration.
        case FileErrorKind::kOther:
            break;
    }
    return "Error when working on file '^0'";
}

int ReportFileError(const char* sourceFile, int sourceLine, const std::string& fileName,
                    FileErrorKind kind) {
    return ReportError(sourceFile, sourceLine, ReplaceAll(FileErrorText(kind), "^0", fileName));
}

int ReportError(const char* sourceFile, int sourceLine, const std::string& text) {
    std::string& pending = PendingErrors();
    pending += text;
    pending += "\n(in file '";
    pending += sourceFile;
    pending += "', line ";
    pending += std::to_string(sourceLine);
    pending += ")\n";
    return 0;
}

void AppendPendingErrors(const std::string& reports) {
    PendingErrors() += reports;
}

std::string TakePendingErrors() {
    std::string taken;
    // Swapping with an empty string hands the text over and empties the pending one in one step.
    taken.swap(PendingErrors());
    return taken;
}

}  // namespace trovine
