/*
 * Keeps a tree of keys and values in one INI file. Every operation loads the file afresh, builds
 * the key's full path, and looks up or edits the in-memory document; the two that change it then
 * save it whole. No tree is held between calls, so an edit lasts only once SaveIniFile succeeds.
 */
#include "platform/Registry.h"

#include <algorithm>

#include "platform/IniFile.h"
#include "platform/XdgPaths.h"

namespace trovine {
namespace {

constexpr std::string_view kDefaultValueName = "@";

std::string KeyPath(std::string_view root, std::string_view subkey) {
    std::string path(root);
    // An empty subkey names the root itself, so no trailing backslash is added.
    if (!subkey.empty()) {
        path.append("\\").append(subkey);
    }
    return path;
}

// Only an absent name selects the default value; an empty one is passed on as given.
std::string_view ValueName(std::optional<std::string_view> valueName) {
    return valueName.value_or(kDefaultValueName);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

// True when the document has the key's section or one of a key below it.
bool HasKey(const IniDocument& tree, std::string_view keyPath) {
    return std::ranges::any_of(tree.SectionNames(), [&](std::string_view name) {
        // substr stops at the end of a shorter name, so SameText fails on length before the index
        // below could run past it. The backslash test keeps whole path parts:
        // "HKEY_CLASSES_ROOT\.TRV" is found through "HKEY_CLASSES_ROOT\.TRV\x" but not through
        // "HKEY_CLASSES_ROOT\.TRVX".
        return SameText(name.substr(0, keyPath.size()), keyPath) &&
               (name.size() == keyPath.size() || name[keyPath.size()] == '\\');
    });
}

}  // namespace

std::string_view RegistryMessage(RegistryStatus status) {
    switch (status) {
        case RegistryStatus::kOk:
            return "";
        case RegistryStatus::kAccessFailed:
            return "Unable to access registry";
        case RegistryStatus::kWriteFailed:
            return "Unable to write to registry";
    }
    return "";
}

std::string RegistryPath() {
    return ConfigHome() + "/Trovine/registry.ini";
}

RegistryStatus EnsureRegistryKey(std::string_view root, std::string_view subkey,
                                 std::optional<std::string_view> defaultValue) {
    std::optional<IniDocument> tree = LoadIniFile(RegistryPath());
    if (!tree) {
        return RegistryStatus::kAccessFailed;
    }
    const std::string keyPath = KeyPath(root, subkey);
    // Also true when only a key below has a section; then nothing is added and defaultValue goes
    // unused.
    if (HasKey(*tree, keyPath)) {
        return RegistryStatus::kOk;
    }
    if (!tree->AddSection(keyPath)) {
        return RegistryStatus::kAccessFailed;
    }
    // A refused default value does not stop the save: the key is still stored, and kWriteFailed is
    // reported only after that. A failed save takes precedence.
    const bool valueStored = !defaultValue || tree->Set(keyPath, kDefaultValueName, *defaultValue);
    if (!SaveIniFile(RegistryPath(), *tree)) {
        return RegistryStatus::kAccessFailed;
    }
    return valueStored ? RegistryStatus::kOk : RegistryStatus::kWriteFailed;
}

RegistryStatus SetRegistryValue(std::string_view root, std::string_view subkey,
                                std::optional<std::string_view> valueName, std::string_view text) {
    std::optional<IniDocument> tree = LoadIniFile(RegistryPath());
    const std::string keyPath = KeyPath(root, subkey);
    if (!tree) {
        return RegistryStatus::kAccessFailed;
    }
    // Must be asked before AddSection, which would make the answer true every time. It picks the
    // status for a failed save: kWriteFailed for an old key, kAccessFailed for one that could not
    // be created.
    const bool existed = HasKey(*tree, keyPath);
    const std::string before = tree->bytes();
    if (!tree->AddSection(keyPath)) {
        return RegistryStatus::kAccessFailed;
    }
    if (!tree->Set(keyPath, ValueName(valueName), text)) {
        return RegistryStatus::kWriteFailed;
    }
    // Storing what is already there leaves the bytes equal, so the file is not rewritten.
    if (tree->bytes() != before && !SaveIniFile(RegistryPath(), *tree)) {
        return existed ? RegistryStatus::kWriteFailed : RegistryStatus::kAccessFailed;
    }
    return RegistryStatus::kOk;
}

bool RegistryKeyExists(std::string_view root, std::string_view subkey) {
    const std::optional<IniDocument> tree = LoadIniFile(RegistryPath());
    return tree && HasKey(*tree, KeyPath(root, subkey));
}

std::optional<std::string> ReadRegistryValue(std::string_view root, std::string_view subkey,
                                             std::optional<std::string_view> valueName) {
    const std::optional<IniDocument> tree = LoadIniFile(RegistryPath());
    if (!tree) {
        return std::nullopt;
    }
    const std::optional<std::string_view> value =
        tree->Find(KeyPath(root, subkey), ValueName(valueName));
    // Copied into a string because tree, which the view may point into, ends with this call.
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

}  // namespace trovine
