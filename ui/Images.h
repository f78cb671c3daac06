// The window's pictures, drawn at build time and linked in as the resource "/images":
// the splash picture, the window icons a database chooses with "AppIcon", and the
// faces of the SEARCH button.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace trovine {

QPixmap SplashPicture();

// The window icon for an "AppIcon" value as ReadAppIcon gives it: 1 to 5 the Red,
// Green, Pink, Yellow and Gray icons, anything else the normal one.
QIcon AppIcon(int appIcon);

// The faces of the SEARCH button: up, down (pressed) and with the keyboard focus.
enum class ButtonFace { kUp, kDown, kFocus };
QPixmap SearchButtonFace(ButtonFace face);

}  // namespace trovine
