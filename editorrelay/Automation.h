// The editor's automation objects as EditorRelay sees them: an application, its
// documents, a text document and its selection, with just the members the relay uses.
// Every object handed out is an AutomationObject that is asked for the interface the
// next step needs, as an automation client asks a dispatch object; an answer of
// nullptr means the object does not offer it. Objects returned by a member belong to
// the caller; the interfaces a query returns live as long as the object queried.
#pragma once

#include <memory>
#include <string>

namespace editorrelay {

class Application;
class Documents;
class TextDocument;
class TextSelection;

class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    virtual Application* AsApplication() { return nullptr; }
    virtual Documents* AsDocuments() { return nullptr; }
    virtual TextDocument* AsTextDocument() { return nullptr; }
    virtual TextSelection* AsTextSelection() { return nullptr; }
};

// The editor program. The members return false (or nullptr) when the call failed.
class Application : public virtual AutomationObject {
public:
    virtual bool PutVisible(bool visible) = 0;
    // Brings the editor to the front (true) or leaves the focus where it is (false).
    virtual bool PutActive(bool active) = 0;
    virtual std::unique_ptr<AutomationObject> GetDocuments() = 0;
};

class Documents : public virtual AutomationObject {
public:
    // Opens exactly the named file and shows it; nullptr when the editor refuses
    // (for example because the file does not exist).
    virtual std::unique_ptr<AutomationObject> Open(const std::string& fileName) = 0;
};

class TextDocument : public virtual AutomationObject {
public:
    virtual std::unique_ptr<AutomationObject> GetSelection() = 0;
};

class TextSelection : public virtual AutomationObject {
public:
    // Moves the caret to the start of a 1-based line (a line past the end goes to the last).
    virtual bool GoToLine(long line) = 0;
    // Searches the text literally from the caret; a text that is not found is no failure.
    virtual bool FindText(const std::string& text) = 0;
};

// Reaches the editor: attaches to a running one or starts one. Both return the
// editor's application object, or nullptr when that was not possible.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    virtual std::unique_ptr<AutomationObject> Attach() = 0;
    virtual std::unique_ptr<AutomationObject> Start() = 0;
    // After Attach and Start gave nothing: the message for the user, which names the
    // editor and says what was tried.
    virtual std::string FailureText() const = 0;
};

}  // namespace editorrelay
