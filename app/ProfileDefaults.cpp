#include "app/ProfileDefaults.h"

#include <algorithm>
#include <vector>

#include "Utils/TextUtil.h"
#include "app/DatabaseLocation.h"
#include "platform/AppProfile.h"

namespace trovine {
namespace {
constexpr std::size_t kMaxHistoryEntries = 15;
constexpr const char* kProgramTitle = "Trovine... (The Search Utility)";
}  // namespace

void ApplyFirstRunDefaults() {
    if (GetProfileInt("Installation", "Completed", 0) != 0) {
        return;
    }
    WriteStringList("EndContextWords", {"END_MESSAGE_MAP", "END_DISPATCH_MAP"});
    WriteProfileInt("Installation", "Completed", 1);
}

void RecordDatabaseInHistory(std::string_view databaseFolder) {
    const std::string entry = MasterFilePath(databaseFolder);
    std::vector<std::string> history = ReadStringList("DatabasePathHistory");
    std::erase(history, entry);
    history.insert(history.begin(), entry);
    if (history.size() > kMaxHistoryEntries) {
        history.resize(kMaxHistoryEntries);
    }
    WriteStringList("DatabasePathHistory", history);
}

std::string MainWindowTitle(std::string_view titlePrefix) {
    if (titlePrefix.empty()) {
        return kProgramTitle;
    }
    return std::string(titlePrefix) + ", inspected by " + kProgramTitle;
}

void RecordWindowTitle(std::string_view startupDatabaseFolder, std::string_view title) {
    WriteProfileString("WinTitles", startupDatabaseFolder, title);
}

std::string RecordedWindowTitle(std::string_view startupDatabaseFolder) {
    return GetProfileString("WinTitles", startupDatabaseFolder, "");
}

}  // namespace trovine
