/*
 * Loads, checks and stores what the Settings dialog edits, and supplies its fixed lists and title.
 * The values come from three places: the database object, the parameters opened from its path, and
 * the profile settings. CheckedDatabaseSettings has to run before StoreDatabaseSettings, which
 * writes what it is given without checking the prefix length or the directories itself.
 */
#include "view/DatabaseSettings.h"

#include <algorithm>
#include <set>

#include "Utils/FileUtil.h"
#include "Utils/Message.h"
#include "Utils/TextUtil.h"
#include "app/DatabaseAnalysis.h"
#include "app/DatabaseParameters.h"
#include "app/DirectoryList.h"
#include "app/Settings.h"

namespace trovine {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // The text holds a non-blank here, so the backward search succeeds too. Both positions are
    // inclusive, hence the + 1: "  a b " has first 2 and last 4, which gives length 3.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string JoinedBySemicolons(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) {
        if (!joined.empty()) {
            joined += ';';
        }
        joined += item;
    }
    return joined;
}

std::string CheckedDirectories(std::string_view directories) {
    std::vector<std::string> entries;
    for (const std::string_view piece : SplitAt(directories, ";,")) {
        const std::string_view entry = TrimBlanks(piece);
        // A piece that is empty or only blanks, as between the separators of "a; ;b", is skipped,
        // so a stray separator is not taken for a wrong directory.
        if (!entry.empty()) {
            entries.push_back(DirectoryListEntry(std::string(entry)));
        }
    }
    return JoinedBySemicolons(entries);
}

}  // namespace

const std::vector<std::string_view>& IconNames() {
    // The position of a name is its iconIndex, so a name inserted in the middle would make icon
    // numbers already stored stand for other icons.
    static const std::vector<std::string_view> names{"Normal", "Red",    "Green",
                                                     "Pink",   "Yellow", "Gray"};
    return names;
}

const std::vector<std::string_view>& WildcardChoices() {
    static const std::vector<std::string_view> choices{
        "*.bas;*.frm;*.cls",
        "*.cs",
        "*.c;*.cpp;*.cxx;*.tli",
        "*.c;*.cpp;*.cxx;*.h;*.hpp",
        "*.c;*.cpp;*.cxx;*.tli;*.h;*.hpp;*.tlh;*.inl;*.rc;*.inc",
        "*.c;*.cpp;*.cxx;*.tli;*.h;*.hpp;*.tlh;*.inl;*.rc;*.inc;*.bas;*.frm;*.cls",
        "*.h;*.hpp;*.hxx;*.inl;*.tlh",
        "*.java",
        "*.*",
    };
    return choices;
}

std::string SettingsDialogTitle(std::string_view databaseFolder) {
    std::string title = "Settings";
    if (!databaseFolder.empty()) {
        title += "  (Database: " + std::string(databaseFolder) + ")";
    }
    return title;
}

DatabaseSettingsValues LoadDatabaseSettings(const WordDatabase& database) {
    const DatabaseParameters parameters(database.GetDatabasePath());
    DatabaseSettingsValues values;
    values.databaseFolder = database.GetDatabasePath();
    if (EndsWithSeparator(values.databaseFolder)) {
        values.databaseFolder.pop_back();
    }
    values.directories = database.GetDirectories();
    values.wildcards = database.GetWildcards();
    values.altWildcards = ReadParameter(parameters, setting::kAltWildCards);
    values.classicAnalysis = ReadAnalysis(parameters) == Analysis::Classic;
    values.titlePrefix = ReadParameter(parameters, setting::kAppWndTitle);
    values.iconIndex = ReadAppIcon(parameters);
    values.editorPath = ReadSetting(setting::kEditorPath);
    values.editorArgs = ReadSetting(setting::kEditorArgs);
    // Because the default is put into the values themselves, an OK without changes writes "%1" to
    // the profile where the setting was empty.
    if (values.editorArgs.empty()) {
        values.editorArgs = "%1";
    }
    values.openMinimized = ReadSetting(setting::kEditorOpenedMinimized);
    return values;
}

std::vector<std::string> RememberDirectories(std::vector<std::string> history,
                                             const std::string& text) {
    if (text.empty()) {
        return history;
    }
    // Erasing first makes a known list move to the front instead of appearing twice. The
    // comparison is exact, so "a;b" and "b;a" are separate entries. When ten entries are kept and
    // a new text comes in, the last one drops off.
    std::erase(history, text);
    history.insert(history.begin(), text);
    if (history.size() > kMaxDirectoryHistory) {
        history.resize(kMaxDirectoryHistory);
    }
    return history;
}

std::string CombinedWildcards(std::string_view wildcards, std::string_view altWildcards) {
    // The ";" between the lists keeps the last item of one apart from the first item of the other.
    // The set then removes duplicates and sorts: "*.h;*.cpp" with "*.cpp;*.c" gives
    // "*.c;*.cpp;*.h".
    const std::string joined = std::string(wildcards) + ";" + std::string(altWildcards);
    std::set<std::string> items;
    for (const std::string_view item : SplitAt(joined, ";,\"")) {
        if (item == "*.*") {
            return std::string(item);
        }
        if (!item.empty()) {
            items.emplace(item);
        }
    }
    return JoinedBySemicolons(std::vector<std::string>(items.begin(), items.end()));
}

DatabaseSettingsValues CheckedDatabaseSettings(DatabaseSettingsValues values) {
    // The limit itself is allowed: 50 passes and 51 raises the message.
    if (values.titlePrefix.size() > kMaxTitlePrefix) {
        RaiseMessage(FormatText("Enter no more than %d characters in Title Prefix.",
                                static_cast<int>(kMaxTitlePrefix)));
    }
    values.directories = CheckedDirectories(values.directories);
    return values;
}

void StoreDatabaseSettings(const DatabaseSettingsValues& values, WordDatabase& database,
                           const std::function<void()>& titleChanged) {
    const DatabaseParameters parameters(database.GetDatabasePath());
    // This value does not last: the second SetWildcards call below replaces it with the combined
    // list.
    database.SetWildcards(values.wildcards);
    WriteParameter(parameters, setting::kAltWildCards, values.altWildcards);
    WriteSetting(setting::kEditorPath, values.editorPath);
    WriteSetting(setting::kEditorArgs, values.editorArgs);
    WriteSetting(setting::kEditorOpenedMinimized, values.openMinimized);
    // The comparison is with the stored prefix, so an unchanged one causes no callback. The write
    // comes before titleChanged so that a callback reading the parameter finds the new prefix; the
    // directories, combined wildcards, icon and analysis are not yet stored when it runs.
    if (values.titlePrefix != ReadParameter(parameters, setting::kAppWndTitle)) {
        WriteParameter(parameters, setting::kAppWndTitle, values.titlePrefix);
        titleChanged();
    }
    database.SetDirectories(values.directories);
    database.SetWildcards(CombinedWildcards(values.wildcards, values.altWildcards));
    WriteAppIcon(parameters, values.iconIndex);
    SetAnalysis(database, values.classicAnalysis ? Analysis::Classic : Analysis::Modern);
}

}  // namespace trovine
