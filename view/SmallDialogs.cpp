/*
 * Supplies fixed texts and small decisions to dialogs without touching a window. The fixed texts
 * have static storage, so callers get a reference or a view and need no copy of their own. The
 * other functions compute a fresh result from their arguments alone. No call changes what a later
 * one returns, so they can be used in any order.
 */
#include "view/SmallDialogs.h"

#include <algorithm>

#include "index/WordMatch.h"

namespace trovine {

const std::vector<std::string_view>& RescanTexts() {
    // The vector is built on the first call and shared by later ones. A comma ends a paragraph,
    // while neighbouring literals without one join into a single paragraph. A dropped comma would
    // therefore still compile and silently merge two of the five.
    static const std::vector<std::string_view> texts = {
        "Rescan can be done in two ways:",
        "'Full Rescan' clears the database and scans all files, adding their words to the "
        "database. Typically 'Full Rescan' will take a while.",
        "'Fast Rescan' scans all files that have been changed since the last scan and adds "
        "their words to the database. Typically 'Fast Rescan' is faster than 'Full Rescan'.",
        "(Because the database is not cleared when using 'Fast Rescan' it may contain "
        "words/files that are no longer used. So 'Fast Rescan' may lead to a growing "
        "database. To shrink the database use 'Full Rescan' from time to time.)",
        "Please choose the desired rescan version.",
    };
    return texts;
}

bool FindInResultAccepts(const std::vector<std::string>& lines, std::string_view term) {
    // The leading star lets the term begin anywhere in a line: "foo" becomes "*foo". No star is
    // added at the end, so finding a term in mid-line relies on MatchesPattern leaving the text
    // after the pattern unchecked.
    const std::string pattern = "*" + std::string(term);
    // The search stops at the first matching line, and over no lines any_of yields false.
    return std::ranges::any_of(
        lines, [&](const std::string& line) { return MatchesPattern(line, pattern); });
}

std::string TermNotFoundMessage(std::string_view term) {
    // The view is copied into a string because + cannot join a literal and a view. The term goes
    // in unescaped, so a*b gives: Term 'a*b' not found in result.
    return "Term '" + std::string(term) + "' not found in result.";
}

std::string InitialDatabaseText(const std::vector<std::string>& history) {
    // The emptiness test must stay, since front() on an empty vector is undefined behaviour.
    return history.empty() ? std::string() : history.front();
}

const std::vector<std::string_view>& InfoNotices() {
    static const std::vector<std::string_view> notices = {
        "This software is provided 'as is', without warranty of any kind, express or "
        "implied. In no event shall the authors be liable for any damages arising from its "
        "use.",
        "Trovine is open-source software; the licence under which it is published is "
        "described in the licence file distributed with it.",
        "Made by the Trovine developers.",
    };
    return notices;
}

std::string_view TipsText() {
    // All the pieces form one literal, so source line ends add no break and each one must be
    // written as \r\n. A piece holding just \r\n makes a blank line, and the last line ends
    // without a break.
    static constexpr std::string_view text =
        "'Trovine...' is best suited when repeatively searching words in (C/C++/Java source) "
        "files. It will do this very fast.\r\n"
        "\r\n"
        "First steps:\r\n"
        "0. Choose the files to search with the 'Settings...' button. Trovine then scans "
        "them and puts their words into a database. Scanning a large source tree once takes "
        "a while; afterwards every search is answered from the database.\r\n"
        "1. Type the first letters of a word in the upper left combo box. The list below it "
        "shows the words of the database that begin with them. A '*' in the text stands for "
        "any letters, so '*_type' lists every word ending in '_type'.\r\n"
        "2. Select an entry of that index list and click 'List Items', or double-click it. "
        "The item list shows the files and lines where the word was found.\r\n"
        "3. Double-click a file line (it starts with '+' or '-') to show or hide the "
        "findings in that file. The '+' and '-' keys do the same for the selected file "
        "line.\r\n"
        "4. Select a finding and click 'Preview', or double-click it, to see the finding in "
        "its file. With 'Open in Editor' in 'Preferences' the finding opens in your "
        "editor instead.\r\n"
        "\r\n"
        "More tips:\r\n"
        "- The check boxes below the index list restrict the findings to code, to strings or "
        "to comments.\r\n"
        "- The 'To Next' button moves to the next finding, so you can step through all of "
        "them without leaving the keyboard.\r\n"
        "- 'Rescan' scans only the files that changed since the last scan and never removes "
        "old information; 'Rescan all...' scans every file again and compacts the "
        "database.\r\n"
        "\r\n"
        "The database is stored in the folder 'SymDB' under the temporary folder ($TMPDIR, "
        "else /tmp, so by default '/tmp/SymDB'). Give another folder, or a '.trv' database "
        "file, as start parameter to use another database, for example 'Trovine "
        "~/projects/db'.";
    return text;
}

}  // namespace trovine
