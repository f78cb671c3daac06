/*
 * Holds the process-wide pointer to the installed interface and passes error texts to it, dropping
 * them while none is installed.
 */
#include "Utils/UserInterface.h"

namespace trovine {
namespace {
UserInterface* installed = nullptr;
}

void InstallUserInterface(UserInterface* ui) { installed = ui; }
UserInterface* InstalledUserInterface() { return installed; }

void ShowError(const std::string& text) {
    if (installed != nullptr) {
        installed->ShowError(text);
    }
}

}  // namespace trovine
