/*
 * Reports an error in a modal Qt box or as text on standard error. The choice is made afresh at
 * each call from environment variables; a build without Qt has only the second way.
 */
#include "editorrelay/ErrorBox.h"

#include <cstdlib>
#include <iostream>
#include <string>

#ifdef EDITORRELAY_WITH_QT
#include <QApplication>
#include <QMessageBox>
#include <QString>
#endif

namespace editorrelay {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayAvailable() {
    // This variable outranks the other two: offscreen with DISPLAY=:0 still gives false. The
    // prefix match also covers options after the platform name.
    if (IsSet("QT_QPA_PLATFORM")) {
        const std::string_view platform = std::getenv("QT_QPA_PLATFORM");
        if (platform.starts_with("offscreen") || platform.starts_with("minimal")) {
            return false;
        }
        return true;
    }
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

void ShowErrorBox(std::string_view caption, std::string_view text) {
#ifdef EDITORRELAY_WITH_QT
    if (DisplayAvailable()) {
        // QApplication keeps referring to argc and argv, so both must outlive it.
        int argc = 1;
        char name[] = "EditorRelay";
        char* argv[] = {name, nullptr};
        QApplication application(argc, argv);
        QMessageBox::critical(
            nullptr, QString::fromLocal8Bit(caption.data(), static_cast<int>(caption.size())),
            QString::fromLocal8Bit(text.data(), static_cast<int>(text.size())));
        return;
    }
#endif
    std::cerr << caption << ": " << text << '\n' << std::flush;
}

}  // namespace editorrelay
