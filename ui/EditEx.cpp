#include "ui/EditEx.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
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

CEditEx::CEditEx(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The selected line stays marked when the item list has the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    connect(this, &QPlainTextEdit::updateRequest, this, [this] { UpdateHighlights(false); });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { UpdateHighlights(true); });
}

void CEditEx::ScrollLines(int lines) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
}

void CEditEx::SetHighlightedWord(const QString& word) {
    word_ = word;
    UpdateHighlights(true);
}

void CEditEx::UpdateHighlights(bool force) {
    const QTextBlock first = firstVisibleBlock();
    const int height = viewport()->height();
    QTextBlock end = first;  // the block after the last one on screen
    while (end.isValid() && blockBoundingGeometry(end).translated(contentOffset()).top() < height) {
        end = end.next();
    }
    const int firstLine = first.blockNumber();
    const int lastLine = end.isValid() ? end.blockNumber() - 1 : blockCount() - 1;
    if (!force && firstLine == markedFirst_ && lastLine == markedLast_) {
        return;
    }
    markedFirst_ = firstLine;
    markedLast_ = lastLine;
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat mark;
    mark.setBackground(QColor(0xff, 0xe0, 0x80));
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (QTextBlock block = first; !word_.isEmpty() && block.isValid() && block != end;
         block = block.next()) {
        const QString text = block.text();
        for (qsizetype at = text.indexOf(word_); at >= 0; at = text.indexOf(word_, at + 1)) {
            const qsizetype wordEnd = at + word_.size();
            if ((at > 0 && isWordChar(text.at(at - 1))) ||
                (wordEnd < text.size() && isWordChar(text.at(wordEnd)))) {
                continue;
            }
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + static_cast<int>(at));
            cursor.setPosition(block.position() + static_cast<int>(wordEnd),
                               QTextCursor::KeepAnchor);
            marks.append({cursor, mark});
        }
    }
    setExtraSelections(marks);
}

}  // namespace trovine
