// Startup: what both programs (the window and trv) do before they use a database, and
// what they keep while they run: the first-run defaults in the application profile, the
// log level, the end-context words read once from the profile, and the scan driver that
// serves every database they open. Create one per process before any database; the
// databases it opens must be destroyed before it.
#pragma once

#include <memory>
#include <string>

#include "index/WordIndex.h"
#include "scan/ScanDriver.h"

namespace trovine {

class Startup {
public:
    Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Opens (or creates) the database in folderPath (as ResolveDatabasePath gives it for a
    // command-line argument). A database created here gets the modern analysis unless
    // its master file names one already. Raises the messages of WordIndex::Open.
    std::unique_ptr<WordIndex> OpenDatabase(const std::string& folderPath);

    // The driver that scans the databases opened here (for its progress and counts),
    // each with its own analysis.
    ScanDriver& Scanner() { return driver_; }

private:
    ScanDriver driver_;
};

}  // namespace trovine
