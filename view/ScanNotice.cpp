/*
 * Builds an optional message from a database's file table, directories and wildcards, reading the
 * files first.
 */
#include "view/ScanNotice.h"

#include <algorithm>
#include <vector>

#include "app/EmptyScan.h"

namespace trovine {

std::optional<std::string> EmptyScanNotice(WordDatabase& database) {
    std::vector<std::string> files;
    database.GetFiles(files);
    // A file table that holds just empty names counts as holding no file, so the notice can still
    // appear.
    const bool anyFile = std::any_of(files.begin(), files.end(),
                                     [](const std::string& file) { return !file.empty(); });
    if (anyFile || database.GetDirectories().empty()) {
        return std::nullopt;
    }
    return NothingScannedText(database.GetDirectories(), database.GetWildcards()) +
           "\nSettings... sets the directories and the wildcards of the files to index "
           "(\"*.*\" selects every file).";
}

}  // namespace trovine
