// The main window's three columns: the borders between them, laying the controls out
// for the columns' widths, and the widths kept per screen size with the placement.
#include <QLineEdit>

#include "app/DatabaseParameters.h"
#include "ui/ColumnBorder.h"
#include "ui/MainWindowDesign.h"
#include "ui/SearchDlg.h"

namespace trovine {
namespace {

constexpr int kBorderMargin = 8;  // between a border's ends and the window's edges

QRect QRectOf(const LayoutRect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

LayoutRect LayoutRectOf(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

void CSearchDlg::CreateColumnBorders() {
    // Each border follows the last control of the column left of it in the focus chain.
    const struct {
        Column column;
        int32_t after;
    } borders[] = {{Column::kIndex, 1038}, {Column::kItems, 1042}};
    for (const auto& border : borders) {
        auto* widget =
            new ColumnBorder(this, columns_, border.column, [this] { LayOutControls(); });
        setTabOrder(findChild<QWidget*>(ControlName(border.after)), widget);
        borders_.push_back(widget);
    }
}

void CSearchDlg::LayOutControls() {
    layout_.UpdateRect();
    // The file field spans the preview side as laid out for the designed columns.
    columns_.Fit(findChild<QLineEdit*>(ControlName(1004))->width());
    for (const ControlDesign& design : MainWindowControls()) {
        const ColumnPlace place = ColumnPlaceOf(design);
        if (place.column == Column::kIndex && !place.spans) {
            continue;  // neither moves nor widens
        }
        auto* control = findChild<QWidget*>(ControlName(design.id));
        control->setGeometry(QRectOf(columns_.Place(place, LayoutRectOf(control->geometry()))));
    }
    for (ColumnBorder* border : borders_) {
        border->setGeometry(
            QRectOf(columns_.Border(border->column(), kBorderMargin, height() - kBorderMargin)));
    }
}

void CSearchDlg::RestoreColumnWidths(const DatabaseParameters& parameters, ScreenSize screen) {
    const ColumnWidthSettings stored = ReadColumnWidths(parameters, screen);
    columns_.SetChosen({stored.indexList, stored.itemList});
    LayOutControls();
}

void CSearchDlg::SaveColumnWidths(const DatabaseParameters& parameters, ScreenSize screen) {
    const ColumnWidths::Chosen& chosen = columns_.chosen();
    WriteColumnWidths(parameters, screen, {chosen.index, chosen.items});
}

}  // namespace trovine
