/*
 * Turns mouse and key input into new widths for the column left of the border. Drags and arrow
 * keys go through SetWidth, while a double click and Home restore the width; both ways end in
 * relayout_, which makes the change visible. A drag depends on the position and width that the
 * press recorded.
 */
#include "ui/ColumnBorder.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace trovine {

// columns is kept by reference, so it must outlive the border.
ColumnBorder::ColumnBorder(QWidget* parent, ColumnWidths& columns, Column column,
                           std::function<void()> relayout)
    : QWidget(parent), columns_(columns), column_(column), relayout_(std::move(relayout)) {
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::TabFocus);  // a click to drag it leaves the focus where it was
    setAccessibleName(column == Column::kIndex
                          ? QStringLiteral("Border between index list and item list")
                          : QStringLiteral("Border between item list and preview"));
    const QString use = QStringLiteral(
        "Drag it, or press Left or Right, to widen a column; double-click it or press Home "
        "for the designed width.");
    setAccessibleDescription(use);
    setToolTip(use);
}

void ColumnBorder::SetWidth(int width) {
    columns_.SetWidth(column_, width);
    relayout_();
}

void ColumnBorder::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Screen coordinates, because the border itself moves during the drag and positions
        // relative to it would shift along.
        pressX_ = event->globalPosition().toPoint().x();
        pressWidth_ = columns_.Width(column_);
    }
}

void ColumnBorder::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) != 0) {
        // Reckoned from the press, not from the last move: pressed at x 500 with width 200, the
        // pointer at 530 asks for 230, and back at 500 for 200 again.
        SetWidth(pressWidth_ + event->globalPosition().toPoint().x() - pressX_);
    }
}

void ColumnBorder::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        columns_.Restore(column_);
        relayout_();
    }
}

void ColumnBorder::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            SetWidth(columns_.Width(column_) - kKeyStep);
            break;
        case Qt::Key_Right:
            SetWidth(columns_.Width(column_) + kKeyStep);
            break;
        case Qt::Key_Home:
            columns_.Restore(column_);
            relayout_();
            break;
        default:
            // The base class ignores the key, so that it can go on to the parent widget.
            QWidget::keyPressEvent(event);
    }
}

// A border shows itself only while it has the focus, so that the keyboard user sees
// what the arrow keys move.
void ColumnBorder::paintEvent(QPaintEvent*) {
    if (hasFocus()) {
        QPainter painter(this);
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlpha(96);
        // Leaves two pixels free on the left and right.
        painter.fillRect(rect().adjusted(2, 0, -2, 0), highlight);
    }
}

}  // namespace trovine
