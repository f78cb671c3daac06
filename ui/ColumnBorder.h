// ColumnBorder: the border between two columns of the main window, a narrow strip in the
// gap between them. Dragging it with the mouse, or the Left and Right keys when it has
// the focus, moves it; a double click or Home gives the column left of it its designed
// width again. It changes the window's ColumnWidths and asks the window to lay its
// controls out again; both belong to the window.
#pragma once

#include <QWidget>

#include <functional>

#include "view/ColumnWidths.h"

namespace trovine {

class ColumnBorder final : public QWidget {
    Q_OBJECT

public:
    // How far a key press moves the border, in pixels.
    static constexpr int kKeyStep = 10;

    // column: the column left of the border, kIndex or kItems. relayout lays the
    // window's controls out for the columns' new widths.
    ColumnBorder(QWidget* parent, ColumnWidths& columns, Column column,
                 std::function<void()> relayout);

    Column column() const { return column_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetWidth(int width);

    ColumnWidths& columns_;
    Column column_;
    std::function<void()> relayout_;
    int pressX_ = 0;      // where a drag began, on the screen
    int pressWidth_ = 0;  // the column's width then
};

}  // namespace trovine
