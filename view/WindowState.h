// What the main window does with its stored place at start: the rectangle of the last
// session ("WindowRect") when it still lies on the desktop, then the placement kept for
// this database and screen size (maximised, or a rectangle). The window reads and writes
// the values through app/Settings.h; this is the decision between them.
#pragma once

#include <optional>

#include "app/Settings.h"

namespace trovine {

struct InitialPlacement {
    std::optional<WindowRect> restored;  // "WindowRect", when it is to be restored
    bool maximize = true;
    std::optional<WindowRect> moved;  // the placement's rectangle, when not maximised
};

// windowRect: the stored "WindowRect"; desktop: the desktop's rectangle; placement: the
// database's placement for the screen size. An empty rectangle, or one reaching past the
// desktop, is not restored; a placement rectangle without width or height is not used.
InitialPlacement ChooseInitialPlacement(const WindowRect& windowRect, const WindowRect& desktop,
                                        const WindowPlacement& placement);

}  // namespace trovine
