/*
 * Holds the item list's lines, measures them and paints them. SetLines finds the width of the
 * widest line and passes it with the lines to the model; the delegate later asks the model, by
 * role, for a row's text, style and width. Measuring and painting both lay lines out with
 * LayOutTabbedLine, so a change to one has to be matched in the other. Typed characters are turned
 * into list actions before the base class sees them.
 */
#include "ui/KoListBox.h"

#include <QKeyEvent>

#include <QPainter>
#include <QStringDecoder>
#include <algorithm>

#include "view/KoListBoxRules.h"

namespace trovine {
namespace {

// Each attribute is set outright, so bold or italic in the widget's own font does not carry over
// to a line whose style lacks it.
QFont StyledFont(QFont font, uint32_t style) {
    const LineFont line = LineFontOf(style);
    font.setBold(line.weight >= kBoldWeight);
    font.setItalic(line.italic);
    font.setUnderline(line.underline);
    font.setStrikeOut(line.strikeOut);
    return font;
}

}  // namespace

QString BytesToText(const std::string& bytes) {
    // Stateless makes a sequence cut off at the end count as an error. Decoding happens when the
    // result becomes a QString, so hasError is asked only afterwards. One bad byte turns the whole
    // text to Latin-1: a lone 0xE9 gives "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()))
                           : text;
}

void KoLineModel::SetLines(ItemLines lines, int widest) {
    // The reset makes attached views drop their current index, so a selection has to be set again
    // afterwards.
    beginResetModel();
    lines_ = std::move(lines);
    widest_ = widest;
    endResetModel();
}

int KoLineModel::rowCount(const QModelIndex& parent) const {
    // Lines have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant KoLineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(lines_.size())) {
        return {};
    }
    const ItemLine& line = lines_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return BytesToText(line.display);
        case kStyleRole:
            return line.style;
        case kWidestRole:
            return widest_;
        default:
            return {};
    }
}

void KoLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // With the text cleared, the style draws the background and selection but not the line, which
    // would otherwise appear a second time without the tab layout.
    background.text.clear();
    QStyle* style = option.widget != nullptr ? option.widget->style() : nullptr;
    if (style != nullptr) {
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
    }
    painter->save();
    const QFont font = StyledFont(option.font, index.data(KoLineModel::kStyleRole).toUInt());
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The text goes back to UTF-8 from the decoded string, not from the raw bytes, so Latin-1
    // lines are laid out properly too.
    const std::string line = index.data(Qt::DisplayRole).toString().toStdString();
    const auto width = [&](std::string_view piece) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
    };
    const int left = option.rect.left() + 2;
    for (const TextRun& run : LayOutTabbedLine(line, metrics.averageCharWidth(), width)) {
        const QString text =
            QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
        // The rectangle is one pixel wider than the measured text because drawText clips to it.
        painter->drawText(
            QRect(left + run.x, option.rect.top(), width(run.text) + 1, option.rect.height()),
            Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter->restore();
}

// Height is taken from the bold font plus two pixels, whatever the line's own style, so rows stay
// equally high.
QSize KoLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFontMetrics metrics(StyledFont(option.font, kLineBold));
    return QSize(index.data(KoLineModel::kWidestRole).toInt(), metrics.height() + 2);
}

void CKoListBox::SetLines(ItemLines lines) {
    // Bold is the widest style; the lines are measured in it, as they are laid out.
    const QFontMetrics metrics(StyledFont(font(), kLineBold));
    const auto width = [&](std::string_view piece) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
    };
    int widest = 0;
    for (const ItemLine& line : lines) {
        const std::string text = BytesToText(line.display).toStdString();
        const std::vector<TextRun> runs = LayOutTabbedLine(text, metrics.averageCharWidth(), width);
        // A line may give no runs. Otherwise the end of its last run is taken as its width.
        if (!runs.empty()) {
            widest = std::max(widest, runs.back().x + width(runs.back().text));
        }
    }
    // The lines are moved only after measuring. The 4 covers the 2 pixels paint leaves at the left
    // and 2 at the right: a last run at 300, 50 wide, gives 354.
    model_.SetLines(std::move(lines), widest + 4);
}

CKoListBox::CKoListBox(QWidget* parent) : QListView(parent) {
    // The view does not take ownership of the model or the delegate; both are members of this
    // class.
    setModel(&model_);
    setItemDelegate(&delegate_);
    setUniformItemSizes(true);
}

void CKoListBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Keys without text, such as the arrows, skip the rules and go to the base class.
    if (typed.size() == 1) {
        const QModelIndex current = currentIndex();
        std::optional<std::string_view> selected;
        if (current.isValid()) {
            selected = Lines()[static_cast<std::size_t>(current.row())].display;
        }
        // toLatin1 gives 0 for a character outside Latin-1. The rules are told whether a handler
        // is set, as calling an empty std::function throws.
        const ListKeyAction action =
            KeyActionOf(typed.at(0).toLatin1(), selected, static_cast<bool>(expand_));
        // Swallowed here, so the base class's search by typing does not see the key.
        if (action == ListKeyAction::kNothing) {
            return;
        }
        if (action == ListKeyAction::kExpand || action == ListKeyAction::kCollapse) {
            expand_(current.row(), action == ListKeyAction::kExpand);
            return;
        }
    }
    QListView::keyPressEvent(event);
}

}  // namespace trovine
