// The one message box of EditorRelay: a Qt box when the program was built with Qt and
// a display is available, otherwise "caption: text" and a newline on standard error.
#pragma once

#include <string_view>

namespace editorrelay {

// True when $DISPLAY or $WAYLAND_DISPLAY is set, or $QT_QPA_PLATFORM names a platform
// that shows windows; never for the offscreen and minimal platforms, whose boxes
// nobody could see or close.
bool DisplayAvailable();

void ShowErrorBox(std::string_view caption, std::string_view text);

}  // namespace editorrelay
