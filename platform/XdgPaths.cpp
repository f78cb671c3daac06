/*
 * Works out the user's base folders from the environment, with the home folder as the root of each
 * fallback.
 */
#include "platform/XdgPaths.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

namespace trovine {
namespace {

// The variable's value when it is an absolute path, else HomeDirectory() + fallback.
std::string BaseDirectory(const char* variable, const char* fallback) {
    const char* configured = std::getenv(variable);
    // An empty value fails this test too. With HOME=/home/u, XDG_CONFIG_HOME=conf gives
    // "/home/u/.config".
    if (configured != nullptr && configured[0] == '/') {
        return configured;
    }
    return HomeDirectory() + fallback;
}

}  // namespace

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    // Reached when HOME is unset or empty; getpwuid returns null when it finds no entry.
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

std::string ConfigHome() {
    return BaseDirectory("XDG_CONFIG_HOME", "/.config");
}

std::string DataHome() {
    return BaseDirectory("XDG_DATA_HOME", "/.local/share");
}

std::string StateHome() {
    return BaseDirectory("XDG_STATE_HOME", "/.local/state");
}

}  // namespace trovine
