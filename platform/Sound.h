// Sound: plays a sound file for a named desktop sound event through libcanberra. One
// canberra context serves the whole run; it is made at the first sound. Playing is
// asynchronous and never reports a failure: without a sound server, device or file the
// call simply makes no sound.
#pragma once

#include <string>
#include <string_view>

namespace trovine {

// Plays file (none when empty: the desktop theme's sound for eventId, if it has one).
void PlaySoundFile(std::string_view eventId, const std::string& file);

}  // namespace trovine
