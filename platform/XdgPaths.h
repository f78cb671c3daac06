// XdgPaths: the user's folders as the freedesktop base-directory rules name them. Each
// is worked out at every call, so a changed environment takes effect at once.
#pragma once

#include <string>

namespace trovine {

// $HOME, else the password database's entry for the user ("" when neither is known).
std::string HomeDirectory();
// $XDG_CONFIG_HOME when it is an absolute path (a relative one is ignored, as the rules
// say), else "~/.config". No trailing "/".
std::string ConfigHome();
// $XDG_DATA_HOME when it is an absolute path, else "~/.local/share". No trailing "/".
std::string DataHome();
// $XDG_STATE_HOME when it is an absolute path, else "~/.local/state". No trailing "/".
std::string StateHome();

}  // namespace trovine
