/*
 * Passes the engine's title, wait-cursor and error calls on to Qt, converting between UTF-8
 * std::string and QString.
 */
#include "ui/WindowInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace trovine {

WindowInterface::WindowInterface(QWidget& window) : window_(window) {
    InstallUserInterface(this);
}

WindowInterface::~WindowInterface() {
    InstallUserInterface(nullptr);
}

std::string WindowInterface::WindowTitle() const {
    return window_.windowTitle().toStdString();
}

void WindowInterface::SetWindowTitle(const std::string& title) {
    window_.setWindowTitle(QString::fromStdString(title));
}

void WindowInterface::BeginWaitCursor() {
    // Qt stacks override cursors, so each call needs a matching EndWaitCursor; with nested pairs
    // the wait cursor stays until the outermost one ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WindowInterface::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void WindowInterface::ShowError(const std::string& text) {
    QMessageBox::critical(&window_, QStringLiteral("Error"), QString::fromStdString(text));
}

}  // namespace trovine
