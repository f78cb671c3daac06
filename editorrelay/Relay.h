// The EditorRelay program without its editor: the command line (file name, line, text
// to search, activate flag), the usage text, and the automation sequence that opens
// the file in the editor, moves the caret to the line and finds the text, reporting
// the first step that fails.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "editorrelay/Automation.h"

namespace editorrelay {

struct Request {
    std::string fileName;
    long line = 1;                          // below 1: only open the file
    std::optional<std::string> searchText;  // searched for after the caret has moved
    bool activate = true;                   // false: make the editor visible, keep the focus
};

// The request of a command line (args[0] is the program name); nullopt without a file
// name. The line is read as the C library reads an integer: leading blanks, a sign and
// the digits that follow, anything else giving 0. Arguments past the fourth are ignored.
std::optional<Request> ParseCommandLine(const std::vector<std::string>& args);

// Runs the automation sequence; the message of the step that failed (each ends with a
// newline), or nullopt when every step succeeded.
std::optional<std::string_view> Automate(AutomationObject& editor, const Request& request);

inline constexpr std::string_view kErrorBoxCaption = "EditorRelay Error";

// Shows an error message box with a caption and a text.
using ErrorBox = std::function<void(std::string_view caption, std::string_view text)>;

// The whole program: writes the usage line to err and returns 1 without a file name;
// otherwise reaches the editor through host (attach, else start; when neither works it
// shows the error box with the host's FailureText), runs the sequence, writes "Error: "
// and the failed step's message to err, and returns 0.
int RunRelay(const std::vector<std::string>& args, EditorHost& host, std::ostream& err,
             const ErrorBox& showErrorBox);

}  // namespace editorrelay
