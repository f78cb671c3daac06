// The application profile: the settings shared by all databases, kept in the INI file
// "$XDG_CONFIG_HOME/Trovine/Trovine.ini" (XDG_CONFIG_HOME defaults to "~/.config").
// The path is worked out at every call, so a changed environment takes effect at once.
// Access never fails visibly: a missing value gives its default, and a failed write
// returns false, which callers may ignore. Strings are read through a 4096-byte buffer,
// so at most 4095 bytes of a value come back.
#pragma once

#include <string>
#include <string_view>

namespace trovine {

// The profile file's path.
std::string AppProfilePath();

int GetProfileInt(std::string_view section, std::string_view key, int fallback);
// Stores value as decimal text.
bool WriteProfileInt(std::string_view section, std::string_view key, int value);
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view fallback);
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

}  // namespace trovine
