/*
 * Keeps the profile entries that start-up reads and updates, and builds the main window's title
 * from an optional prefix.
 */
#include "app/ProfileDefaults.h"

#include <algorithm>
#include <vector>

#include "app/DatabaseLocation.h"
#include "app/Settings.h"
#include "platform/AppProfile.h"

namespace trovine {
namespace {
constexpr std::size_t kMaxHistoryEntries = 15;
constexpr const char* kProgramTitle = "Trovine... (The Search Utility)";
}  // namespace

void ApplyFirstRunDefaults() {
    if (ReadSetting(setting::kInstallationCompleted) != 0) {
        return;
    }
    WriteSetting(setting::kEndContextWords, {"END_MESSAGE_MAP", "END_DISPATCH_MAP"});
    // Written last: if storing the list raises, the mark stays unset and the next start tries
    // again.
    WriteSetting(setting::kInstallationCompleted, 1);
}

void RecordDatabaseInHistory(std::string_view databaseFolder) {
    const std::string entry = MasterFilePath(databaseFolder);
    std::vector<std::string> history = ReadSetting(setting::kDatabasePathHistory);
    // Removing the entry before inserting it keeps it in the list once: reopening c in "a, b, c"
    // gives "c, a, b". A new entry on a full list makes 16, and the resize drops the last one.
    std::erase(history, entry);
    history.insert(history.begin(), entry);
    if (history.size() > kMaxHistoryEntries) {
        history.resize(kMaxHistoryEntries);
    }
    WriteSetting(setting::kDatabasePathHistory, history);
}

std::string MainWindowTitle(std::string_view titlePrefix) {
    if (titlePrefix.empty()) {
        return kProgramTitle;
    }
    return std::string(titlePrefix) + ", inspected by " + kProgramTitle;
}

void RecordWindowTitle(std::string_view startupDatabaseFolder, std::string_view title) {
    WriteProfileString(setting::kWinTitlesSection, startupDatabaseFolder, title);
}

}  // namespace trovine
