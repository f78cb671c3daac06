#include "ui/EditEx.h"

#include <QApplication>
#include <QFontMetrics>
#include <cstdlib>

namespace trovine {
namespace {

constexpr uint8_t kPitchMask = 0x03;
constexpr uint8_t kFixedPitch = 0x01;

}  // namespace

QFont EditFont(const QFont& applicationFont, int32_t height, uint8_t pitchAndFamily,
               const QString& faceName) {
    if (faceName == QStringLiteral("MS Sans Serif")) {
        return applicationFont;
    }
    QFont font(faceName);
    if (height != 0) {
        font.setPixelSize(std::abs(height));
    }
    font.setWeight(QFont::Normal);
    if ((pitchAndFamily & kPitchMask) == kFixedPitch) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    return font;
}

void CEditEx::SetFont(int32_t height, uint8_t pitchAndFamily, const QString& faceName) {
    setFont(EditFont(QApplication::font(), height, pitchAndFamily, faceName));
    // One tab stop of 16 dialog units: four average character widths.
    setTabStopDistance(4 * fontMetrics().averageCharWidth());
}

}  // namespace trovine
