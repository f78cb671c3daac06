/*
 * Maps the profile calls onto the INI functions, building the path for each call and keeping no
 * state in between.
 */
#include "platform/AppProfile.h"

#include "platform/IniFile.h"
#include "platform/XdgPaths.h"

namespace trovine {
namespace {

constexpr std::size_t kStringBufferSize = 4096;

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
    // Only the text is handed on, so a stored value equal to fallback cannot be told from a
    // missing one.
    return ReadIniString(AppProfilePath(), section, key, fallback, kStringBufferSize).text;
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
    return WriteIniString(AppProfilePath(), section, key, value);
}

}  // namespace trovine
