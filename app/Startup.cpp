/*
 * Prepares the profile-dependent state once, then opens databases that share one scan driver.
 */
#include "app/Startup.h"

#include "Utils/FileUtil.h"
#include "Utils/Log.h"
#include "analysis/EndContextWords.h"
#include "app/DatabaseAnalysis.h"
#include "app/ProfileDefaults.h"
#include "app/Settings.h"
#include "platform/AppProfile.h"

namespace trovine {
namespace {

// Runs the profile's start-up steps before the members that depend on them.
ScanDriver MakeDriver() {
    // The defaults come first because the next two steps read the profile.
    ApplyFirstRunDefaults();
    SetLogLevel(GetProfileInt("Settings", "LogLevel", 1));
    LoadEndContextWords();
    return ScanDriver([](const WordIndex& index) { return AnalysisOf(index); },
                      ScanDriver::DefaultWorkerThreads());
}

}  // namespace

Startup::Startup() : driver_(MakeDriver()) {}

std::unique_ptr<WordIndex> Startup::OpenDatabase(const std::string& folderPath) {
    // This must be tested before Open, which creates a missing database.
    const bool created = !FileExists(MakeFileName(folderPath, "Symbols", "Idx"));
    std::unique_ptr<WordIndex> index = WordIndex::Open(folderPath, &driver_);
    const DatabaseParameters parameters(index->GetDatabasePath());
    // The empty fallback shows whether a name is stored; kAnalysis's own fallback, "classic",
    // would hide that.
    if (created && parameters.Read(setting::kAnalysis.key, "").empty()) {
        WriteParameter(parameters, setting::kAnalysis, AnalysisName(Analysis::Modern));
    }
    return index;
}

}  // namespace trovine
