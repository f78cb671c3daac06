/*
 * Words the message for a scan that selected no file, leaving out the wildcards when there are no
 * directories to match.
 */
#include "app/EmptyScan.h"

namespace trovine {

std::string NothingScannedText(std::string_view directories, std::string_view wildcards) {
    if (directories.empty()) {
        return "Nothing was scanned: the database has no directories.";
    }
    return "No file in " + std::string(directories) + " matches the wildcards \"" +
           std::string(wildcards) + "\": nothing was scanned.";
}

}  // namespace trovine
