// CEditEx: the preview pane: a plain-text editor (fast on large files) in the window
// colours of the system, whose font the main window replaces: the application's normal
// font, or its alternative fixed-pitch font. It keeps its selection visible without the
// focus, and marks every occurrence of a word (the listed one) where it is on screen.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

#include <cstdint>

namespace trovine {

class CEditEx final : public QPlainTextEdit {
public:
    explicit CEditEx(QWidget* parent = nullptr);

    // Replaces the font: height in pixels (negative for the character height, as the
    // main window passes it), the pitch-and-family byte (fixed pitch asks for a
    // monospace fall-back when the face is missing) and the face name. The face "MS
    // Sans Serif" stands for the application's default font. Tabs stop every four
    // average character widths of the new font.
    void SetFont(int32_t height, uint8_t pitchAndFamily, const QString& faceName);

    // The 0-based number of the first line on screen.
    int FirstVisibleLine() const { return firstVisibleBlock().blockNumber(); }
    // Scrolls by lines (negative: up); the scroll bar keeps it within the text.
    void ScrollLines(int lines);

    // Marks the whole-word, exact-case occurrences of word on screen; "" marks none.
    void SetHighlightedWord(const QString& word);

private:
    // Recomputes the marks when the lines on screen changed.
    void UpdateHighlights(bool force);

    QString word_;
    int markedFirst_ = -1;  // the first and last lines marked last time
    int markedLast_ = -1;
};

// The font CEditEx::SetFont gives for those values, on top of the application's font.
QFont EditFont(const QFont& applicationFont, int32_t height, uint8_t pitchAndFamily,
               const QString& faceName);

}  // namespace trovine
