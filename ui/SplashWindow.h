// SplashWindow: the window shown while Trovine starts: the program's own 257 x 235
// picture (ui/Images.h), centred on the screen,
// with the text "Loading Trovine...". It goes once the main window is constructed or an
// error is reported.
#pragma once

#include <QSplashScreen>

namespace trovine {

class SplashWindow final : public QSplashScreen {
public:
    SplashWindow();
};

}  // namespace trovine
