// The start-up bookkeeping in the application profile that Trovine and trv share: the
// first-run defaults, the history of recently used databases and the window titles
// recorded per start-up database.
#pragma once

#include <string>
#include <string_view>

namespace trovine {

// On the first start ("Installation"/"Completed" is 0): writes the profile string list
// "EndContextWords" with "END_MESSAGE_MAP" and "END_DISPATCH_MAP", then "Completed" = 1.
// Later starts change nothing, so the user's own list stays.
void ApplyFirstRunDefaults();

// Moves the master file of databaseFolder to the front of "DatabasePathHistory"
// (duplicates removed by exact comparison), keeping at most 15 entries.
void RecordDatabaseInHistory(std::string_view databaseFolder);

// The title a main window shows for the prefix "AppWndTitle" ("" for none).
std::string MainWindowTitle(std::string_view titlePrefix);

// Records title under "WinTitles"/<startupDatabaseFolder>.
void RecordWindowTitle(std::string_view startupDatabaseFolder, std::string_view title);

}  // namespace trovine
