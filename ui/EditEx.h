// CEditEx: the preview pane: a plain-text editor in the window colours of the system,
// whose font the main window replaces: the application's normal font, or its
// alternative fixed-pitch font. It keeps its selection visible without the focus, and
// marks every occurrence of a word (the listed one) where it is on screen.
//
// A long text shows at once: the pane first holds only the lines around the one asked
// for, read-only, while a DocumentBuilder makes the whole document; the whole one then
// takes their place with the same selection and the same lines on screen. Line numbers
// given to and taken from the pane always count in the whole text. Typing and the
// context menu wait for the whole text; the owner waits with WaitForWholeText before
// it reads the text back.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

#include <cstdint>
#include <string>

#include "ui/DocumentBuilder.h"

namespace trovine {

class CEditEx final : public QPlainTextEdit {
public:
    explicit CEditEx(QWidget* parent = nullptr);

    // Replaces the text (UTF-8, lines separated by "\n"), with an empty undo history. A
    // long text shows the lines around the 0-based line at once and the rest shortly
    // after.
    void SetText(const std::string& text, int line);
    // True while the pane holds only part of a long text.
    bool IsPartial() const { return partial_; }
    // Puts the whole text into the pane, waiting for it if need be.
    void WaitForWholeText();

    // Selects the 0-based line whole, from its start to the next line's (to the end of
    // the text for the last line), and scrolls it into view; a line the text does not
    // have puts the caret at the start.
    void SelectLine(int line);
    // The 0-based line of a position of the pane's document (as QTextCursor gives it).
    int LineOf(int position) const;

    // Replaces the font: height in pixels (negative for the character height, as the
    // main window passes it), the pitch-and-family byte (fixed pitch asks for a
    // monospace fall-back when the face is missing) and the face name. The face "MS
    // Sans Serif" stands for the application's default font. Tabs stop every four
    // average character widths of the new font.
    void SetFont(int32_t height, uint8_t pitchAndFamily, const QString& faceName);

    // The 0-based number of the first line on screen.
    int FirstVisibleLine() const { return firstVisibleBlock().blockNumber() + lineOffset_; }
    // Scrolls by lines (negative: up); the scroll bar keeps it within the text.
    void ScrollLines(int lines);

    // Marks the whole-word, exact-case occurrences of word on screen; "" marks none.
    void SetHighlightedWord(const QString& word);

protected:
    bool event(QEvent* event) override;

private:
    // Shows document, which becomes the pane's, and deletes the one it replaces.
    void Install(std::unique_ptr<QTextDocument> document);
    // Puts the built whole text in place of the part, when it is there (or waited for).
    void CompletePart(bool wait);
    // Recomputes the marks when the lines on screen changed.
    void UpdateHighlights(bool force);

    QTextDocument* own_ = nullptr;  // the document shown, once SetText made one
    bool partial_ = false;
    bool partReachesEnd_ = false;  // the part's last line is the text's
    int lineOffset_ = 0;           // the whole text's line on which the part begins
    DocumentBuilder builder_;

    QString word_;
    int markedFirst_ = -1;  // the first and last lines marked last time
    int markedLast_ = -1;
};

// The font CEditEx::SetFont gives for those values, on top of the application's font.
QFont EditFont(const QFont& applicationFont, int32_t height, uint8_t pitchAndFamily,
               const QString& faceName);

}  // namespace trovine
