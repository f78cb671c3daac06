// Registration: what Trovine records about itself for the desktop, in the registry key
// tree (platform/Registry.h) and the desktop integration (platform/DesktopIntegration.h):
// the database file type, so that opening a ".trv" file starts Trovine with it, and the
// sound event played when the end of the index list is reached.
//
// Failures never raise and never stop the caller: each step that fails gives the text
// of the message box to show ("Unable to access registry", "Unable to write to
// registry"), and the remaining steps still run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trovine {

struct FileType {
    std::string_view extension;  // ".TRV"
    std::string_view identifier;
    std::string_view description;
};

struct SoundEvent {
    std::string_view name;
    std::string_view label;
    std::optional<std::string_view> defaultSound;
    std::optional<std::string_view> currentSound;
};

inline constexpr FileType kDatabaseFileType{".TRV", "Trovine.Database", "Trovine... Database"};
inline constexpr SoundEvent kEndOfListSound{"Trovine_EOL", "Trovine: End of index list reached",
                                            "Ding.wav", "Ding.wav"};

// The messages to show for the steps that failed, in order; empty when all went well.
using RegistrationMessages = std::vector<std::string>;

// Under HKEY_CLASSES_ROOT: extension = identifier, identifier = description,
// identifier\shell and identifier\shell\open created when missing, and
// identifier\shell\open\command = programPath quoted, a blank and "%1" in double quotes.
// Then the desktop integration for programPath; its failure gives the write message.
// Start-up runs it at every start with ModuleShortPath(), so the command always names
// the running program.
// iconPng: the program's icon for the desktop, as PNG bytes (empty: none).
RegistrationMessages RegisterFileType(const FileType& type, std::string_view programPath,
                                      std::string_view iconPng = {});

// Under HKEY_CURRENT_USER\AppEvents, each key only when missing, so a user's own choice
// of sound stays: EventLabels\<name> = label, and when given
// Schemes\Apps\.Default\<name>\.Default = default sound and ...\.current = current sound.
RegistrationMessages RegisterSoundEvent(const SoundEvent& event);

// The file the event's current sound names; a relative name is taken beside the
// running program. "" when the event has no current sound.
std::string SoundEventFile(std::string_view name);
// Plays that file asynchronously. When nothing can be played it makes no sound, and the
// first such failure of the run is logged.
void PlaySoundEvent(std::string_view name);

}  // namespace trovine
