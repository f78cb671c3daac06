// WindowInterface: the engine's user interface (Utils/UserInterface.h) over the main
// window: progress in its title, the wait cursor, and errors in a box over it. Creating
// one installs it; it is removed when it goes. REQUIRES: window outlives it.
#pragma once

#include "Utils/UserInterface.h"

class QWidget;

namespace trovine {

class WindowInterface final : public UserInterface {
public:
    explicit WindowInterface(QWidget& window);
    ~WindowInterface() override;
    WindowInterface(const WindowInterface&) = delete;
    WindowInterface& operator=(const WindowInterface&) = delete;

    bool HasMainWindow() const override { return true; }
    std::string WindowTitle() const override;
    void SetWindowTitle(const std::string& title) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ShowError(const std::string& text) override;

private:
    QWidget& window_;
};

}  // namespace trovine
