#include "ui/EditEx.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <cstdlib>

namespace trovine {
namespace {

constexpr uint8_t kPitchMask = 0x03;
constexpr uint8_t kFixedPitch = 0x01;

// A text of more lines than this takes longer than a frame to become a document (about
// 3 µs a line), so the pane shows a part of it first.
constexpr qsizetype kLongTextLines = 3000;
// The part: enough lines above and below the line asked for to fill the tallest screen.
constexpr qsizetype kPartLinesAbove = 150;
constexpr qsizetype kPartLines = 400;

// The position just after the count-th "\n" of text, from position from on; the text's
// size when it has fewer.
qsizetype SkipLines(const QString& text, qsizetype from, qsizetype count) {
    for (; count > 0 && from < text.size(); --count) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        from = end < 0 ? text.size() : end + 1;
    }
    return from;
}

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

CEditEx::CEditEx(QWidget* parent)
    : QPlainTextEdit(parent), builder_(*this, [this] { CompletePart(false); }) {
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

void CEditEx::SetText(const QString& text, int line) {
    builder_.Cancel();
    const QFont font = document()->defaultFont();
    const QTextOption option = document()->defaultTextOption();
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    if (lines <= kLongTextLines) {
        partial_ = false;
        lineOffset_ = positionOffset_ = 0;
        Install(MakePlainTextDocument(text, font, option));
        setReadOnly(false);
        return;
    }
    const qsizetype firstLine =
        line >= 0 && line < lines ? std::max<qsizetype>(line - kPartLinesAbove, 0) : 0;
    const qsizetype start = SkipLines(text, 0, firstLine);
    // The part ends before the line end of its last line: it has no empty line the text lacks.
    const qsizetype end = std::max(start, SkipLines(text, start, kPartLines) - 1);
    partial_ = true;
    lineOffset_ = static_cast<int>(firstLine);
    positionOffset_ = static_cast<int>(start);
    Install(MakePlainTextDocument(text.mid(start, end - start), font, option));
    setReadOnly(true);
    builder_.Start(text, font, option);
}

void CEditEx::Install(std::unique_ptr<QTextDocument> document) {
    QTextDocument* replaced = own_;
    setExtraSelections({});  // the marks point into the replaced document
    own_ = document.release();
    own_->setParent(this);
    setDocument(own_);  // deletes the editor's first document, which it made itself
    connect(own_, &QTextDocument::contentsChanged, this, [this] { UpdateHighlights(true); });
    if (replaced != nullptr) {
        builder_.Dispose(std::unique_ptr<QTextDocument>(replaced));
    }
    UpdateHighlights(true);
}

void CEditEx::WaitForWholeText() {
    CompletePart(true);
}

void CEditEx::CompletePart(bool wait) {
    std::unique_ptr<QTextDocument> whole = builder_.Take(wait && partial_);
    if (!whole || !partial_) {
        return;
    }
    // The whole text keeps the selection, the lines on screen, and a font set meanwhile.
    const QTextCursor part = textCursor();
    const int anchor = part.anchor() + positionOffset_;
    const int position = part.position() + positionOffset_;
    const int firstLine = FirstVisibleLine();
    const int across = horizontalScrollBar()->value();
    whole->setDefaultFont(document()->defaultFont());
    whole->setDefaultTextOption(document()->defaultTextOption());
    partial_ = false;
    lineOffset_ = positionOffset_ = 0;
    Install(std::move(whole));
    setReadOnly(false);
    QTextCursor cursor(document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(firstLine);
    horizontalScrollBar()->setValue(across);
}

bool CEditEx::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            WaitForWholeText();  // edits go to the whole text
            break;
        default:
            break;
    }
    return QPlainTextEdit::event(event);
}

void CEditEx::Select(std::int64_t start, std::int64_t end) {
    const std::int64_t last = positionOffset_ + document()->characterCount() - 1;
    if (partial_ && (start < positionOffset_ || end > last)) {
        WaitForWholeText();
    }
    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(start - positionOffset_));
    cursor.setPosition(static_cast<int>(end - positionOffset_), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

int CEditEx::LineOf(int position) const {
    return document()->findBlock(position).blockNumber() + lineOffset_;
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
