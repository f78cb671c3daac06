// NeovimHost: the editor behind EditorRelay's automation objects is Neovim, driven
// through its remote API. Attach connects to the first server that answers at
// $NVIM, $NVIM_LISTEN_ADDRESS or the default address; Start launches a Neovim that
// listens at the default address (nvim-qt, else nvim in x-terminal-emulator) and waits
// for it. File names and search texts reach Neovim only as values of remote calls,
// never inside command text, so any name opens exactly that file.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "editorrelay/Automation.h"

namespace editorrelay {

// $XDG_RUNTIME_DIR/trovine/editor.sock; without XDG_RUNTIME_DIR the temporary folder
// ($TMPDIR, else $temp, else $tmp, else /tmp) + "trovine-" + the user id + "/editor.sock".
std::string DefaultServerAddress();

// The addresses Attach tries, in order: $NVIM, $NVIM_LISTEN_ADDRESS (each when set and
// not empty), then the default address.
std::vector<std::string> ServerAddresses();

class NeovimHost : public EditorHost {
public:
    // callTimeout bounds each remote call; startTimeout bounds the wait for a started
    // Neovim to answer.
    explicit NeovimHost(std::chrono::milliseconds callTimeout = std::chrono::seconds(5),
                        std::chrono::milliseconds startTimeout = std::chrono::seconds(5));

    std::unique_ptr<AutomationObject> Attach() override;
    std::unique_ptr<AutomationObject> Start() override;
    // "Could not start Neovim.", then a line for each of Attach and Start that failed:
    // the addresses where no Neovim answered, and what starting one came to.
    std::string FailureText() const override;

private:
    std::unique_ptr<AutomationObject> AttachTo(const std::string& address) const;

    std::chrono::milliseconds callTimeout_;
    std::chrono::milliseconds startTimeout_;
    std::string attachFailure_;
    std::string startFailure_;
};

}  // namespace editorrelay
