// ScanNotice: what the main window says after a scan it started (the Settings dialog's
// OK, a rescan, another database opened). A scan that indexed files, or a database that
// names no directory to scan, needs no word; a scan whose directories held no file that
// the wildcards select would otherwise leave just an empty index list.
#pragma once

#include <optional>
#include <string>

#include "index/WordDatabase.h"

namespace trovine {

// The notice after a scan of database: none when its file table holds a file or it has
// no directories; else that nothing was scanned, with its directories and wildcards and
// where to change them.
std::optional<std::string> EmptyScanNotice(WordDatabase& database);

}  // namespace trovine
