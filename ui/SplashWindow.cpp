#include "ui/SplashWindow.h"

#include <QLinearGradient>
#include <QPainter>

namespace trovine {

QPixmap SplashPicture() {
    constexpr int kWidth = 257;
    constexpr int kHeight = 235;
    QPixmap picture(kWidth, kHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    sky.setColorAt(1, QColor(0x3d, 0x7e, 0xa6));
    painter.fillRect(picture.rect(), sky);
    // A magnifying glass over lines of text: searching source code.
    painter.setPen(QPen(QColor(0xcf, 0xe3, 0xf2), 3));
    for (int line = 0; line < 6; ++line) {
        const int y = 40 + line * 16;
        painter.drawLine(30, y, 30 + 60 + (line * 37) % 90, y);
    }
    painter.setPen(QPen(QColor(0xf4, 0xc4, 0x30), 8));
    painter.drawEllipse(QPoint(150, 85), 38, 38);
    painter.drawLine(178, 113, 215, 150);
    QFont title = painter.font();
    title.setPixelSize(34);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 160, kWidth, 44), Qt::AlignCenter, QStringLiteral("Trovine"));
    return picture;
}

SplashWindow::SplashWindow() : QSplashScreen(SplashPicture()) {
    setWindowTitle(QStringLiteral("Loading Trovine..."));
    showMessage(QStringLiteral("Loading Trovine..."), Qt::AlignHCenter | Qt::AlignBottom,
                Qt::white);
}

}  // namespace trovine
