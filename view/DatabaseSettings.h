// The rules of the database Settings dialog, without a window system: the values it
// edits (what a database scans and with which analysis, the window's title prefix and icon, the
// editor command), where they are loaded from, the checks on OK, the history of directory lists,
// and the order in which the main window stores them. ui/SettingsDlg shows them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "index/WordDatabase.h"

namespace trovine {

struct DatabaseSettingsValues {
    std::string databaseFolder;  // for the title only, without its trailing "/"
    std::string directories;
    std::string wildcards;
    std::string altWildcards;
    bool classicAnalysis = false;  // the database reads its files with the classic analysis
    std::string titlePrefix;
    int iconIndex = 0;  // 0 Normal, 1 Red, 2 Green, 3 Pink, 4 Yellow, 5 Gray
    std::string editorPath;
    std::string editorArgs;
    bool openMinimized = true;
    bool operator==(const DatabaseSettingsValues&) const = default;
};

inline constexpr std::size_t kMaxTitlePrefix = 50;
inline constexpr std::size_t kMaxDirectoryHistory = 10;

// The icon list's entries and the nine fixed entries of both wildcard lists, in order.
const std::vector<std::string_view>& IconNames();
const std::vector<std::string_view>& WildcardChoices();

// "Settings", followed by "  (Database: <folder>)" when there is a folder.
std::string SettingsDialogTitle(std::string_view databaseFolder);

// The values of database and its master file (its analysis included), and the editor
// settings of the profile
// (an empty argument template shows as "%1").
DatabaseSettingsValues LoadDatabaseSettings(const WordDatabase& database);

// The directory-list history after OK with text: text moves (or goes) to the front, at
// most kMaxDirectoryHistory entries stay. An empty text changes nothing.
std::vector<std::string> RememberDirectories(std::vector<std::string> history,
                                             const std::string& text);

// The database's wildcards after OK: the union of both lists (items separated by ";",
// "," or '"'), sorted and joined by ";", or "*.*" when either list has that item.
std::string CombinedWildcards(std::string_view wildcards, std::string_view altWildcards);

// The values as OK stores them, or a raised message that keeps the dialog open: a title
// prefix past kMaxTitlePrefix characters, or a directory of the list (entries separated
// by ";" or ",", blanks around them dropped) that is not one. Each directory comes back
// absolute, as trv stores it.
DatabaseSettingsValues CheckedDatabaseSettings(DatabaseSettingsValues values);

// Stores values after OK, in this order: the database's wildcards, "AltWildCards", the
// editor keys, "AppWndTitle" when it changed (then titleChanged runs), the directories,
// the combined wildcards, "AppIcon", the analysis (a change marks a full rescan). The caller then
// sets the window icon and refreshes the index list, which runs the rescan a change requested.
void StoreDatabaseSettings(const DatabaseSettingsValues& values, WordDatabase& database,
                           const std::function<void()>& titleChanged);

}  // namespace trovine
