// Sound: plays a sound file for a named desktop sound event through libcanberra. One
// canberra context serves the whole run; it is made at the first sound. Playing is
// asynchronous: without a sound server, device or file the call makes no sound and
// says why, and the sound libraries' own complaints never reach standard error (ALSA
// would write eight lines there for every sound without a device).
#pragma once

#include <string>
#include <string_view>

namespace trovine {

// Plays file (none when empty: the desktop theme's sound for eventId, if it has one).
// Returns why no sound could be started, or "" when it was.
std::string PlaySoundFile(std::string_view eventId, const std::string& file);

}  // namespace trovine
