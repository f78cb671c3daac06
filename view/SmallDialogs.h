// The rules and texts of the main window's small dialogs, without a window system:
// Rescan (fast or full), Find in Result (a term some line of the item list must
// contain), Open Database (a database from the history), Info (with its way to the
// tips) and Tips (the first steps, shown again on the next start while "ShowTips" is on).
// The dialogs in ui/ show these texts and return these results; the main window owns
// what follows from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trovine {

// --- Rescan ---
enum class RescanChoice {
    kFast,  // scan the files changed since the last scan, keep the rest
    kFull,  // clear the database and scan every file
};

// The explanation above the buttons, from the top.
const std::vector<std::string_view>& RescanTexts();

// --- Find in Result ---
// True when some line's display text contains term, ignoring case (the pattern "*" and
// the term, so a "*" in the term stands for any run of bytes). An empty term accepts
// any list with a line; an empty list refuses every term.
bool FindInResultAccepts(const std::vector<std::string>& lines, std::string_view term);

// The message of a refused term.
std::string TermNotFoundMessage(std::string_view term);

// --- Open Database ---
// The combo box's first text: the newest entry of the history, or "" for none.
std::string InitialDatabaseText(const std::vector<std::string>& history);

inline constexpr std::string_view kDatabaseFileFilter = "Trovine databases (*.trv)";
inline constexpr std::string_view kDatabaseFileSuffix = "trv";

// --- Info ---
enum class InfoChoice {
    kOk,
    kShowTips,  // the main window shows the Tips dialog next
};

inline constexpr std::string_view kInfoTitle = "Info on ' Trovine... '";
inline constexpr std::string_view kInfoProduct = "Trovine...  (Version 3.1)";
inline constexpr std::string_view kInfoSubtitle = "THE Search Utility";
// The warranty disclaimer, the licence note and the maker's notice, one paragraph each.
const std::vector<std::string_view>& InfoNotices();

// --- Tips ---
// The first steps and more tips, lines separated by carriage return and line feed.
std::string_view TipsText();

inline constexpr std::string_view kTipsShowAgain =
    "Show again on next start (Use button 'Info...' to show this dialog again.)";

}  // namespace trovine
