// EditorRelay: opens a file in Neovim at a line and finds a text there.
// usage: EditorRelay <filename> [<line> [<text-to-search>]] [activate]
#include <iostream>
#include <string>
#include <vector>

#include "editorrelay/ErrorBox.h"
#include "editorrelay/NeovimEditor.h"
#include "editorrelay/Relay.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    editorrelay::NeovimHost host;
    return editorrelay::RunRelay(args, host, std::cerr, editorrelay::ShowErrorBox);
}
