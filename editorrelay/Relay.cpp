/*
 * Turns the arguments into a Request, gets an editor from the host and walks its automation
 * objects down to the caret. Each step needs the object the previous one gave, so the walk ends at
 * the first refusal and returns that step's message. RunRelay alone writes output; parsing and
 * automation only return values.
 */
#include "editorrelay/Relay.h"

#include <cstdlib>

namespace editorrelay {

namespace {

// strtol reads like atoi, but saturates instead of overflowing on a huge number.
long ToLine(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

std::optional<Request> ParseCommandLine(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        return std::nullopt;
    }
    Request request;
    request.fileName = args[1];
    // A missing line keeps the default 1, so the caret still moves; a given "0" or "abc" becomes 0
    // and only opens the file.
    if (args.size() > 2) {
        request.line = ToLine(args[2]);
    }
    if (args.size() > 3) {
        request.searchText = args[3];
    }
    // Only an exact "0" keeps the focus where it is; "00" or an empty argument activates.
    request.activate = args.size() <= 4 || args[4] != "0";
    return request;
}

// The messages are string literals, so the returned view stays valid after the automation objects
// are gone.
std::optional<std::string_view> Automate(AutomationObject& editor, const Request& request) {
    Application* application = editor.AsApplication();
    if (application == nullptr) {
        return "no IApplication interface\n";
    }
    if (!application->PutVisible(true)) {
        return "put_Visible failed\n";
    }
    if (!application->PutActive(request.activate)) {
        return "put_Active failed\n";
    }
    // Held until the function returns, because the interface queried from it lives only as long as
    // this object.
    const std::unique_ptr<AutomationObject> documentsObject = application->GetDocuments();
    if (documentsObject == nullptr) {
        return "Documents not found\n";
    }
    Documents* documents = documentsObject->AsDocuments();
    if (documents == nullptr) {
        return "no IDocuments interface\n";
    }
    const std::unique_ptr<AutomationObject> document = documents->Open(request.fileName);
    if (document == nullptr) {
        return "Open failed\n";
    }
    // Ends before the search too, so a search text has no effect with a line below 1.
    if (request.line < 1) {
        return std::nullopt;
    }
    TextDocument* textDocument = document->AsTextDocument();
    if (textDocument == nullptr) {
        return "no ITextDocument interface\n";
    }
    const std::unique_ptr<AutomationObject> selectionObject = textDocument->GetSelection();
    if (selectionObject == nullptr) {
        return "get_Selection failed\n";
    }
    TextSelection* selection = selectionObject->AsTextSelection();
    if (selection == nullptr) {
        return "no ITextSelection interface\n";
    }
    if (!selection->GoToLine(request.line)) {
        return "GoToLine failed\n";
    }
    if (request.searchText && !selection->FindText(*request.searchText)) {
        return "FindText failed\n";
    }
    return std::nullopt;
}

int RunRelay(const std::vector<std::string>& args, EditorHost& host, std::ostream& err,
             const ErrorBox& showErrorBox) {
    const std::optional<Request> request = ParseCommandLine(args);
    if (!request) {
        // An empty args also fails to parse, so args[0] may not exist here.
        err << "usage: " << (args.empty() ? "" : args[0])
            << " <filename> [<line> [<text-to-search>]]\n"
            << std::flush;
        return 1;
    }
    std::unique_ptr<AutomationObject> editor = host.Attach();
    if (editor == nullptr) {
        editor = host.Start();
    }
    if (editor == nullptr) {
        showErrorBox(kErrorBoxCaption, host.FailureText());
        return 0;
    }
    if (const std::optional<std::string_view> failure = Automate(*editor, *request)) {
        err << "Error: " << *failure << std::flush;
    }
    return 0;
}

}  // namespace editorrelay
