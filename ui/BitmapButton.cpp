/*
 * Draws the face that fits the button's state, unscaled, from the top left corner.
 */
#include "ui/BitmapButton.h"

#include <QPainter>

namespace trovine {

BitmapButton::BitmapButton(QPixmap up, QPixmap down, QPixmap focus, QWidget* parent)
    : QAbstractButton(parent),
      up_(std::move(up)),
      down_(std::move(down)),
      focus_(std::move(focus)) {
    setFocusPolicy(Qt::StrongFocus);
}

void BitmapButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Pressed is tested first, since a click also gives the button the focus.
    const QPixmap& face = isDown() ? down_ : hasFocus() ? focus_ : up_;
    painter.drawPixmap(0, 0, face);
}

}  // namespace trovine
