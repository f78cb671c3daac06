/*
 * Fills Qt's splash screen with the program's picture and writes white text centred along its
 * bottom edge.
 */
#include "ui/SplashWindow.h"

#include "ui/Images.h"

namespace trovine {

SplashWindow::SplashWindow() : QSplashScreen(SplashPicture()) {
    setWindowTitle(QStringLiteral("Loading Trovine..."));
    showMessage(QStringLiteral("Loading Trovine..."), Qt::AlignHCenter | Qt::AlignBottom,
                Qt::white);
}

}  // namespace trovine
