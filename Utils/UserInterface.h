// UserInterface: the few services the engine asks of a window system: the main
// window's title (for progress), the wait cursor and the error box. The engine has
// no window; a front end installs its implementation with InstallUserInterface and
// keeps ownership of it. Without one installed, all of these do nothing visible.
#pragma once

#include <string>

namespace trovine {

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // True when there is a main window whose title can show progress.
    virtual bool HasMainWindow() const = 0;
    virtual std::string WindowTitle() const = 0;
    virtual void SetWindowTitle(const std::string& title) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // A modal box with the caption "Error" and the error icon.
    virtual void ShowError(const std::string& text) = 0;
};

// Installs ui as the process-wide user interface (nullptr removes it).
// REQUIRES: ui outlives its installation.
void InstallUserInterface(UserInterface* ui);
UserInterface* InstalledUserInterface();

// Shows text in the installed interface's error box; without one, does nothing.
void ShowError(const std::string& text);

}  // namespace trovine
