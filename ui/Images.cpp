/*
 * Builds each picture from the linked-in resources anew on every call.
 */
#include "ui/Images.h"

namespace trovine {

QPixmap SplashPicture() {
    return QPixmap(QStringLiteral(":/images/Splash.png"));
}

QIcon AppIcon(int appIcon) {
    constexpr int kNormalIcon = 107;
    // 3 gives 107 + 3, so Icon110.png; 0, 6 or a negative value gives Icon107.png.
    const int resource = appIcon >= 1 && appIcon <= 5 ? kNormalIcon + appIcon : kNormalIcon;
    return QIcon(QStringLiteral(":/images/Icon%1.png").arg(resource));
}

QPixmap SearchButtonFace(ButtonFace face) {
    switch (face) {
        case ButtonFace::kDown:
            return QPixmap(QStringLiteral(":/images/SEARCHD.png"));
        case ButtonFace::kFocus:
            return QPixmap(QStringLiteral(":/images/SEARCHF.png"));
        // Shares the return after the switch, which also serves as the fallback.
        case ButtonFace::kUp:
            break;
    }
    return QPixmap(QStringLiteral(":/images/SEARCHU.png"));
}

}  // namespace trovine
