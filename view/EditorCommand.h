// EditorCommand: opening an occurrence in the outside editor ("O&pen [F6]", Ctrl+double
// click, and after a preview with "UseEditor"). The program is "EditorPath"; its
// arguments come from the template "EditorArgs" (an empty one is "%1"), whose
// placeholders are filled per argument:
//   %1 the file's full path, %2 the 1-based line, %3 the listed word, %4 the activate
//   flag ("0" when the main window is topmost, else "1"), %5 the line's context;
//   %0 and %6 to %9 are empty.
// The template is split into arguments first (Windows C run-time rules, see
// platform/ProcessLaunch.h), and only then filled, each placeholder once: whatever a
// file name, word or context holds (blanks, quotes, ";", "$()", a newline, a leading
// "-", even "%2") reaches the editor inside its one argument, exactly. No shell runs.
// %1 and %3 give their bare values (their quotes in the command text only group); an
// argument that comes out empty is dropped unless it was quoted or held %1 or %3, as
// the command line would have kept "" there.
//
// "EditorOpenedMinimized" asks for a minimised, not activated window; a started
// program here chooses its own window state, so the flag is read but has no effect.
#pragma once

#include <string>
#include <vector>

namespace trovine {

struct EditorSettings {
    std::string path = "Tools/EditorRelay";        // "EditorPath"
    std::string argumentTemplate = "%1 %2 %3 %4";  // "EditorArgs"
    bool openedMinimized = true;                   // "EditorOpenedMinimized" (no effect)
    bool alwaysOnTop = false;                      // "AlwaysOnTop": decides %4
};

// The folder of the running program, ending with "/".
std::string ProgramFolder();

// The editor settings from the application profile, section "Settings".
EditorSettings ReadEditorSettings();

// What to open: the file, its 1-based line, the listed word and the line's context.
struct EditorLocation {
    std::string file;
    int line = 1;
    std::string word;
    std::string context;
};

struct EditorCommand {
    // The program as the editor path gives it, before the lookup of a relative path.
    std::string program;
    // Leading arguments of the editor path, then the template's, filled.
    std::vector<std::string> arguments;
    // For messages: the editor path, a blank and the template with the placeholders
    // replaced as text, %1 and %3 in double quotes.
    std::string commandText;
};

// The program is the editor path ("\\" read as "/") when that names an executable
// file; otherwise the path is split like the template, and its first argument is the
// program and the others come before the template's.
EditorCommand BuildEditorCommand(const EditorSettings& settings, const EditorLocation& location,
                                 const std::string& ownFolder);

enum class EditorLaunch {
    kSkipped,  // the item list is being built: nothing is started
    kStarted,
    kFailed,  // "Cannot start editor.\n(<command text>)" was shown (ShowError)
};

// Opens location in the editor unless itemListBuilding (the item list's build counter
// is not zero). A relative program is looked up in the current directory, then in
// ownFolder; by default the running program's folder. Does not wait for the editor.
EditorLaunch OpenInEditor(const EditorSettings& settings, const EditorLocation& location,
                          bool itemListBuilding, const std::string& ownFolder = ProgramFolder());

}  // namespace trovine
