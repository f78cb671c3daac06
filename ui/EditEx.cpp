#include "ui/EditEx.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace trovine {
namespace {

constexpr uint8_t kPitchMask = 0x03;
constexpr uint8_t kFixedPitch = 0x01;

// A text of more lines than this takes longer than a frame to become a document (about
// 3 µs a line), so the pane shows a part of it first.
constexpr qsizetype kLongTextLines = 3000;
// The part: enough lines above and below the line asked for to fill the tallest screen.
constexpr int kPartLinesAbove = 150;
constexpr qsizetype kPartLines = 400;

// The byte after the count-th "\n" from p on, and how many "\n" were passed: fewer
// than count when the text ends first (p is then end).
std::pair<const char*, qsizetype> SkipLines(const char* p, const char* end, qsizetype count) {
    qsizetype passed = 0;
    for (; passed < count; ++passed) {
        const void* lineEnd = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (lineEnd == nullptr) {
            return {end, passed};
        }
        p = static_cast<const char*>(lineEnd) + 1;
    }
    return {p, passed};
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

void CEditEx::SetText(const std::string& text, int line) {
    builder_.Cancel();
    const QFont font = document()->defaultFont();
    const QTextOption option = document()->defaultTextOption();
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (SkipLines(begin, end, kLongTextLines).second < kLongTextLines) {
        partial_ = false;
        lineOffset_ = 0;
        Install(MakePlainTextDocument(QString::fromStdString(text), font, option));
        setReadOnly(false);
        return;
    }
    // The lines from kPartLinesAbove above line on; from the first line when line is
    // not in the text.
    auto [partBegin, firstLine] = SkipLines(begin, end, std::max(line - kPartLinesAbove, 0));
    if (line < 0 || (partBegin == end && firstLine < line)) {
        partBegin = begin;
        firstLine = 0;
    }
    const auto [partEnd, partLines] = SkipLines(partBegin, end, kPartLines);
    // The part ends before the line end of its last line: it has no empty line the text lacks.
    partReachesEnd_ = partLines < kPartLines;
    const qsizetype size = partEnd - partBegin - (partReachesEnd_ ? 0 : 1);
    partial_ = true;
    lineOffset_ = static_cast<int>(firstLine);
    Install(MakePlainTextDocument(QString::fromUtf8(partBegin, size), font, option));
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
    // No cursor into the part may live on: Install hands the part to the builder's
    // thread, whose deletion of it resets every cursor still registered with it.
    const int partStart = whole->findBlockByNumber(lineOffset_).position();
    const int anchor = textCursor().anchor() + partStart;
    const int position = textCursor().position() + partStart;
    const int firstLine = FirstVisibleLine();
    const int across = horizontalScrollBar()->value();
    whole->setDefaultFont(document()->defaultFont());
    whole->setDefaultTextOption(document()->defaultTextOption());
    partial_ = false;
    lineOffset_ = 0;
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

void CEditEx::SelectLine(int line) {
    // The part's last line lacks its line end, unless it is the text's last line.
    const int partLines = document()->blockCount() - (partReachesEnd_ ? 0 : 1);
    if (partial_ && (line < lineOffset_ || line - lineOffset_ >= partLines)) {
        WaitForWholeText();
    }
    QTextCursor cursor(document());
    if (const QTextBlock block = document()->findBlockByNumber(line - lineOffset_);
        line >= 0 && block.isValid()) {
        cursor.setPosition(block.position());
        const QTextBlock next = block.next();
        cursor.setPosition(next.isValid() ? next.position() : block.position() + block.length() - 1,
                           QTextCursor::KeepAnchor);
    }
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
