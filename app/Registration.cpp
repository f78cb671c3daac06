/*
 * Registers a file type and sound events in the registry, and later looks those events up again to
 * play them. A registration step that reports a failure does not stop the ones after it; the
 * messages are gathered and returned together. Registering and playing build the sound keys with
 * the same helper, so a file name is looked up where it was stored.
 */
#include "app/Registration.h"

#include <atomic>

#include "Utils/FileUtil.h"
#include "Utils/Log.h"
#include "platform/DesktopIntegration.h"
#include "platform/Registry.h"
#include "platform/Sound.h"

namespace trovine {
namespace {

// Success adds nothing, so an empty list at the end means that every step succeeded.
void Note(RegistrationMessages& messages, RegistryStatus status) {
    if (status != RegistryStatus::kOk) {
        messages.emplace_back(RegistryMessage(status));
    }
}

std::string SchemeKey(std::string_view eventName, std::string_view which) {
    return "AppEvents\\Schemes\\Apps\\.Default\\" + std::string(eventName) + "\\" +
           std::string(which);
}

// The command that opens a file: the program in double quotes unless it needs none,
// then the file's placeholder in double quotes.
std::string OpenCommand(std::string_view programPath) {
    // For example, /opt/my tools/trovine is wrapped in quotes because of its blank, while
    // /usr/bin/trovine stays bare.
    const bool needsQuotes = programPath.find_first_of(" \t\"") != std::string_view::npos;
    const std::string program =
        needsQuotes ? "\"" + std::string(programPath) + "\"" : std::string(programPath);
    return program + " \"%1\"";
}

}  // namespace

RegistrationMessages RegisterFileType(const FileType& type, std::string_view programPath,
                                      std::string_view iconPng) {
    RegistrationMessages messages;
    const std::string identifier(type.identifier);
    // The extension's key holds the identifier, and the identifier's own key holds the description
    // and the open command, so the two must use the same identifier.
    Note(messages, SetRegistryValue(kClassesRoot, type.extension, std::nullopt, type.identifier));
    Note(messages, SetRegistryValue(kClassesRoot, identifier, std::nullopt, type.description));
    Note(messages, EnsureRegistryKey(kClassesRoot, identifier + "\\shell", std::nullopt));
    Note(messages, EnsureRegistryKey(kClassesRoot, identifier + "\\shell\\open", std::nullopt));
    Note(messages, SetRegistryValue(kClassesRoot, identifier + "\\shell\\open\\command",
                                    std::nullopt, OpenCommand(programPath)));
    // Reported as a failed registry write, so the caller gets it in the same list and form as the
    // other failures.
    if (!InstallDesktopIntegration({type.extension, type.description, iconPng}, programPath)) {
        Note(messages, RegistryStatus::kWriteFailed);
    }
    return messages;
}

RegistrationMessages RegisterSoundEvent(const SoundEvent& event) {
    RegistrationMessages messages;
    Note(messages,
         EnsureRegistryKey(kCurrentUser, "AppEvents\\EventLabels\\" + std::string(event.name),
                           event.label));
    // Either sound may be absent; its key is then left untouched.
    if (event.defaultSound) {
        Note(messages, EnsureRegistryKey(kCurrentUser, SchemeKey(event.name, ".Default"),
                                         event.defaultSound));
    }
    if (event.currentSound) {
        Note(messages, EnsureRegistryKey(kCurrentUser, SchemeKey(event.name, ".current"),
                                         event.currentSound));
    }
    return messages;
}

std::string SoundEventFile(std::string_view name) {
    const std::string file =
        ReadRegistryValue(kCurrentUser, SchemeKey(name, ".current"), std::nullopt).value_or("");
    // An empty result means that no file is set for the event, and an absolute path is used as it
    // stands. Any other name is taken relative to the program: ding.wav with a directory part of
    // /opt/trovine/ gives /opt/trovine/ding.wav.
    if (file.empty() || file.front() == '/') {
        return file;
    }
    return SplitDirectoryAndName(ModuleShortPath()).first + file;
}

void PlaySoundEvent(std::string_view name) {
    const std::string file = SoundEventFile(name);
    const std::string failure = PlaySoundFile(name, file);
    // Without a sound device every sound fails alike: the first failure is enough.
    static std::atomic<bool> reported = false;
    // The order of the two tests matters: a sound that plays never sets the flag. exchange returns
    // the earlier value, so when several threads fail at once only one of them logs.
    if (!failure.empty() && !reported.exchange(true)) {
        LogError("Cannot play the sound '" + (file.empty() ? std::string(name) : file) +
                 "': " + failure + ". Later sounds that fail are not logged.");
    }
}

}  // namespace trovine
