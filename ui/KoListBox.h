// CKoListBox: the item list. Each line has a display text, a data text ("file\tline")
// and a style word (bold, italic, underline, strike-out; see view/KoListBoxRules.h). A
// delegate draws each line in its style, with tab stops every eight average character
// widths and "&" as itself; a model gives screen readers the display texts, as a
// list's items. "+" and "-" on a file header ask the owner to expand or collapse it.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "view/ItemLines.h"

namespace trovine {

// Bytes shown in a widget: UTF-8 when they are valid UTF-8, else Latin-1.
QString BytesToText(const std::string& bytes);

class KoLineModel final : public QAbstractListModel {
public:
    static constexpr int kStyleRole = Qt::UserRole + 1;
    // Every line's size hint: the widest line's drawn width, so that the list, which
    // sizes all lines alike, scrolls sideways to the end of the longest one.
    static constexpr int kWidestRole = Qt::UserRole + 2;

    void SetLines(ItemLines lines, int widest);
    const ItemLines& Lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    ItemLines lines_;
    int widest_ = 0;
};

class KoLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CKoListBox final : public QListView {
public:
    // Called with the selected row when "+" (expand true) or "-" (expand false) asks
    // the owner to expand or collapse a file header.
    using ExpandHandler = std::function<void(int row, bool expand)>;

    explicit CKoListBox(QWidget* parent = nullptr);

    void SetLines(ItemLines lines);
    const ItemLines& Lines() const { return model_.Lines(); }
    void SetExpandHandler(ExpandHandler handler) { expand_ = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    KoLineModel model_;
    KoLineDelegate delegate_;
    ExpandHandler expand_;
};

}  // namespace trovine
