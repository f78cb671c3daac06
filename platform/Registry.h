// Registry: a key tree in the INI file "$XDG_CONFIG_HOME/Trovine/registry.ini", kept for
// the file type and the sound event. Each key is a section named by its full path, the
// root first ("HKEY_CLASSES_ROOT\.TRV"); a key's values are the section's keys, "@" being
// its default value. Key paths match with ASCII case ignored. A key exists when its
// section, or the section of a key below it, does. The functions report failures as a
// status that the caller turns into its message box; they never raise.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trovine {

inline constexpr std::string_view kClassesRoot = "HKEY_CLASSES_ROOT";
inline constexpr std::string_view kCurrentUser = "HKEY_CURRENT_USER";

enum class RegistryStatus {
    kOk,
    kAccessFailed,  // the key could not be opened or created
    kWriteFailed,   // the key is there but the value could not be stored
};

// "Unable to access registry", "Unable to write to registry", or "" for kOk.
std::string_view RegistryMessage(RegistryStatus status);

// The key tree file's path.
std::string RegistryPath();

// Leaves an existing key (and its values) alone. Otherwise creates it and, when
// defaultValue is given, sets the new key's default value to it.
RegistryStatus EnsureRegistryKey(std::string_view root, std::string_view subkey,
                                 std::optional<std::string_view> defaultValue);
// Creates the key when missing and sets the value valueName (none: the default value).
RegistryStatus SetRegistryValue(std::string_view root, std::string_view subkey,
                                std::optional<std::string_view> valueName, std::string_view text);

bool RegistryKeyExists(std::string_view root, std::string_view subkey);
// The value valueName (none: the default value) of the key; none when either is missing.
std::optional<std::string> ReadRegistryValue(std::string_view root, std::string_view subkey,
                                             std::optional<std::string_view> valueName);

}  // namespace trovine
