#include "platform/AppProfile.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

#include "platform/IniFile.h"

namespace trovine {
namespace {

constexpr std::size_t kStringBufferSize = 4096;

// The user's home folder: $HOME, else the password database's entry.
std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is ignored, as the
// freedesktop rules say), else "~/.config".
std::string ConfigHome() {
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    if (configured != nullptr && configured[0] == '/') {
        return configured;
    }
    return HomeDirectory() + "/.config";
}

}  // namespace

std::string AppProfilePath() {
    return ConfigHome() + "/Trovine/Trovine.ini";
}

int GetProfileInt(std::string_view section, std::string_view key, int fallback) {
    return ReadIniInt(AppProfilePath(), section, key, fallback);
}

bool WriteProfileInt(std::string_view section, std::string_view key, int value) {
    return WriteIniString(AppProfilePath(), section, key, std::to_string(value));
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view fallback) {
    return ReadIniString(AppProfilePath(), section, key, fallback, kStringBufferSize).text;
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
    return WriteIniString(AppProfilePath(), section, key, value);
}

}  // namespace trovine
