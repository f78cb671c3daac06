// SplashWindow: the window shown while Trovine starts: the program's own 257 x 235
// picture (painted here, so the program carries no image file), centred on the screen,
// with the text "Loading Trovine...". It goes once the main window is constructed or an
// error is reported.
#pragma once

#include <QSplashScreen>

namespace trovine {

class SplashWindow final : public QSplashScreen {
public:
    SplashWindow();
};

// The splash picture.
QPixmap SplashPicture();

}  // namespace trovine
