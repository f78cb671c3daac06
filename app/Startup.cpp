#include "app/Startup.h"

#include "Utils/Log.h"
#include "analysis/EndContextWords.h"
#include "analysis/LanguageScanners.h"
#include "app/ProfileDefaults.h"
#include "platform/AppProfile.h"

namespace trovine {
namespace {

// Runs the profile's start-up steps before the members that depend on them.
ScanDriver MakeDriver() {
    ApplyFirstRunDefaults();
    SetLogLevel(GetProfileInt("Settings", "LogLevel", 1));
    LoadEndContextWords();
    return ScanDriver(createScanner, ScanDriver::DefaultWorkerThreads());
}

}  // namespace

Startup::Startup() : driver_(MakeDriver()) {}

std::unique_ptr<WordIndex> Startup::OpenDatabase(const std::string& folderPath) {
    return WordIndex::Open(folderPath, &driver_);
}

}  // namespace trovine
