// BitmapButton: a push button drawn entirely as one of three pictures of its own size:
// up, down while pressed, and the focus face while it has the keyboard focus. Its text
// is not drawn; it names the button for screen readers and shortcuts.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace trovine {

class BitmapButton final : public QAbstractButton {
public:
    BitmapButton(QPixmap up, QPixmap down, QPixmap focus, QWidget* parent = nullptr);

    QSize sizeHint() const override { return up_.deviceIndependentSize().toSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap up_;
    QPixmap down_;
    QPixmap focus_;
};

}  // namespace trovine
