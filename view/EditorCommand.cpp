/*
 * Turns an occurrence and the editor settings into a program with an argument list, and starts it.
 * OpenInEditor has BuildEditorCommand choose the program from the editor path and fill the
 * template, then locates and starts the result. The command text is put together separately and
 * appears only in the error message, so its quoting has no effect on what is started.
 */
#include "view/EditorCommand.h"

#include <array>
#include <string_view>

#include "Utils/FileUtil.h"
#include "Utils/Message.h"
#include "Utils/TextUtil.h"
#include "Utils/UserInterface.h"
#include "app/Settings.h"
#include "platform/ProcessLaunch.h"

namespace trovine {
namespace {

// The values of %0 to %9, bare.
using PlaceholderValues = std::array<std::string, 10>;

PlaceholderValues ValuesOf(const EditorSettings& settings, const EditorLocation& location) {
    // The array index is the placeholder's digit, so the order matters, also for the command text
    // below. Only six values are given; the slots for %6 to %9 become empty strings.
    return {"",
            location.file,
            IntToText(location.line),
            location.word,
            settings.alwaysOnTop ? "0" : "1",
            location.context};
}

std::string_view TemplateOf(const EditorSettings& settings) {
    return settings.argumentTemplate.empty() ? std::string_view("%1")
                                             : std::string_view(settings.argumentTemplate);
}

// One argument of the template filled in one pass, so that a value holding "%" is
// never filled again.
std::string Fill(std::string_view argument, const PlaceholderValues& values) {
    std::string out;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        const char next = i + 1 < argument.size() ? argument[i + 1] : '\0';
        if (argument[i] == '%' && next >= '0' && next <= '9') {
            out += values[static_cast<std::size_t>(next - '0')];
            ++i;
        } else {
            out += argument[i];
        }
    }
    return out;
}

// True when the argument holds %1 or %3, whose values the command line quotes.
bool HoldsQuotedPlaceholder(std::string_view argument) {
    return argument.find("%1") != std::string_view::npos ||
           argument.find("%3") != std::string_view::npos;
}

}  // namespace

std::string ProgramFolder() {
    return SplitDirectoryAndName(ModuleShortPath()).first;
}

EditorSettings ReadEditorSettings() {
    EditorSettings settings;
    settings.path = ReadSetting(setting::kEditorPath);
    settings.argumentTemplate = ReadSetting(setting::kEditorArgs);
    settings.openedMinimized = ReadSetting(setting::kEditorOpenedMinimized);
    settings.alwaysOnTop = ReadSetting(setting::kAlwaysOnTop);
    return settings;
}

EditorCommand BuildEditorCommand(const EditorSettings& settings, const EditorLocation& location,
                                 const std::string& ownFolder) {
    EditorCommand command;
    const std::string wholePath = ToForwardSlashes(settings.path);
    // The whole path is tried first so that an unquoted program path with blanks is not cut at the
    // first blank. If it names no executable, "ed -n" gives the program "ed" and the leading
    // argument "-n".
    if (IsExecutableFile(LocateProgram(wholePath, ownFolder))) {
        command.program = wholePath;
    } else {
        std::vector<CommandLineArgument> pieces = SplitCommandLine(settings.path);
        // When the split yields nothing, program stays empty, and OpenInEditor reports a failure
        // without trying a start.
        if (!pieces.empty()) {
            command.program = ToForwardSlashes(pieces.front().text);
            for (std::size_t i = 1; i < pieces.size(); ++i) {
                command.arguments.push_back(std::move(pieces[i].text));
            }
        }
    }
    const PlaceholderValues values = ValuesOf(settings, location);
    for (const CommandLineArgument& argument : SplitCommandLine(TemplateOf(settings))) {
        std::string filled = Fill(argument.text, values);
        // The test looks at the unfilled argument, because an empty value leaves no trace once
        // filled. With an empty word and context, %3 stays as an empty argument and keeps the
        // later ones in position, while an unquoted %5 is dropped.
        if (!filled.empty() || argument.quoted || HoldsQuotedPlaceholder(argument.text)) {
            command.arguments.push_back(std::move(filled));
        }
    }
    command.commandText =
        settings.path + " " +
        SubstitutePlaceholders(TemplateOf(settings), {values[0], Quote(values[1]), values[2],
                                                      Quote(values[3]), values[4], values[5]});
    return command;
}

EditorLaunch OpenInEditor(const EditorSettings& settings, const EditorLocation& location,
                          bool itemListBuilding, const std::string& ownFolder) {
    if (itemListBuilding) {
        return EditorLaunch::kSkipped;
    }
    const EditorCommand command = BuildEditorCommand(settings, location, ownFolder);
    // An empty program name short-circuits the start; any result of StartProgram other than 0
    // counts as a failure.
    if (command.program.empty() ||
        StartProgram(LocateProgram(command.program, ownFolder), command.arguments) != 0) {
        ShowError("Cannot start editor.\n(" + command.commandText + ")");
        return EditorLaunch::kFailed;
    }
    return EditorLaunch::kStarted;
}

}  // namespace trovine
