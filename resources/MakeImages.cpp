// Draws Trovine's pictures into PNG files at build time: the splash picture, the six
// window icons a database can choose (Normal, Red, Green, Pink, Yellow, Gray) and the
// three faces of the main window's SEARCH button (up, down, focus). The program links
// them as a Qt resource, so it ships no image file of its own.
//
// Usage: trovine_make_images OUTPUT_FOLDER
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <array>
#include <cstdio>

namespace {

QImage NewImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A magnifying glass whose lens has its centre at (x, y) and the given radius.
void DrawMagnifier(QPainter& painter, QPointF centre, qreal radius, const QColor& color,
                   qreal width) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(centre, radius, radius);
    const qreal reach = radius * 0.72;
    painter.drawLine(centre + QPointF(reach, reach), centre + QPointF(radius * 1.8, radius * 1.8));
}

// Lines of text: what the magnifier searches.
void DrawTextLines(QPainter& painter, QRectF area, int lines, const QColor& color, qreal width) {
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    const qreal step = area.height() / lines;
    for (int line = 0; line < lines; ++line) {
        const qreal y = area.top() + step * (line + 0.5);
        const qreal length = area.width() * (0.45 + 0.55 * ((line * 37) % 10) / 10.0);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.left() + length, y));
    }
}

QImage Splash() {
    constexpr int kWidth = 257;
    constexpr int kHeight = 235;
    QImage image = NewImage(kWidth, kHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    sky.setColorAt(1, QColor(0x3d, 0x7e, 0xa6));
    painter.fillRect(image.rect(), sky);
    DrawTextLines(painter, QRectF(30, 32, 150, 100), 6, QColor(0xcf, 0xe3, 0xf2), 3);
    DrawMagnifier(painter, QPointF(150, 85), 38, QColor(0xf4, 0xc4, 0x30), 8);
    QFont title = painter.font();
    title.setPixelSize(34);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 160, kWidth, 44), Qt::AlignCenter, QStringLiteral("Trovine"));
    return image;
}

// The window icon on a rounded tile of the given colour.
QImage Icon(const QColor& tile) {
    constexpr int kSize = 64;
    QImage image = NewImage(kSize, kSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, kSize);
    shade.setColorAt(0, tile.lighter(125));
    shade.setColorAt(1, tile.darker(125));
    painter.setPen(QPen(tile.darker(160), 2));
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(2, 2, kSize - 4, kSize - 4), 12, 12);
    DrawTextLines(painter, QRectF(11, 12, 34, 30), 4, QColor(255, 255, 255, 170), 3.5);
    DrawMagnifier(painter, QPointF(34, 30), 13, Qt::white, 5.5);
    return image;
}

enum class ButtonFace { kUp, kDown, kFocus };

// A 22 x 22 push button face with a magnifier on it.
QImage SearchButton(ButtonFace face) {
    constexpr int kSize = 22;
    QImage image = NewImage(kSize, kSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool down = face == ButtonFace::kDown;
    QLinearGradient shade(0, 0, 0, kSize);
    shade.setColorAt(0, down ? QColor(0xc8, 0xc8, 0xc8) : QColor(0xfa, 0xfa, 0xfa));
    shade.setColorAt(1, down ? QColor(0xe0, 0xe0, 0xe0) : QColor(0xd8, 0xd8, 0xd8));
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 3, 3);
    if (face == ButtonFace::kFocus) {
        painter.setPen(QPen(QColor(0x30, 0x78, 0xd0), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(2, 2, kSize - 4, kSize - 4), 2, 2);
    }
    const qreal shift = down ? 1 : 0;
    DrawMagnifier(painter, QPointF(9.5 + shift, 9.5 + shift), 4.5, QColor(0x20, 0x40, 0x70), 2);
    return image;
}

struct NamedIcon {
    const char* name;
    QColor tile;
};

bool Save(const QImage& image, const QString& folder, const char* name) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "trovine_make_images: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trovine_make_images OUTPUT_FOLDER\n");
        return 2;
    }
    QGuiApplication application(argc, argv);  // fonts for the splash title
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const std::array<NamedIcon, 6> icons{{
        {"Icon107.png", QColor(0x2f, 0x6f, 0xa8)},  // Normal
        {"Icon108.png", QColor(0xc0, 0x39, 0x2b)},  // Red
        {"Icon109.png", QColor(0x2e, 0x8b, 0x57)},  // Green
        {"Icon110.png", QColor(0xd3, 0x5d, 0x9c)},  // Pink
        {"Icon111.png", QColor(0xd9, 0xa4, 0x1c)},  // Yellow
        {"Icon112.png", QColor(0x7f, 0x8c, 0x8d)},  // Gray
    }};
    bool ok = Save(Splash(), folder, "Splash.png");
    for (const NamedIcon& icon : icons)
        ok = Save(Icon(icon.tile), folder, icon.name) && ok;
    ok = Save(SearchButton(ButtonFace::kUp), folder, "SEARCHU.png") && ok;
    ok = Save(SearchButton(ButtonFace::kDown), folder, "SEARCHD.png") && ok;
    ok = Save(SearchButton(ButtonFace::kFocus), folder, "SEARCHF.png") && ok;
    return ok ? 0 : 1;
}
