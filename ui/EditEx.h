// CEditEx: the preview pane: a plain-text editor (fast on large files) in the window
// colours of the system, whose font the main window replaces: the application's normal
// font, or its alternative fixed-pitch font.
#pragma once

#include <QPlainTextEdit>

#include <cstdint>

namespace trovine {

class CEditEx final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Replaces the font: height in pixels (negative for the character height, as the
    // main window passes it), the pitch-and-family byte (fixed pitch asks for a
    // monospace fall-back when the face is missing) and the face name. The face "MS
    // Sans Serif" stands for the application's default font. Tabs stop every four
    // average character widths of the new font.
    void SetFont(int32_t height, uint8_t pitchAndFamily, const QString& faceName);
};

// The font CEditEx::SetFont gives for those values, on top of the application's font.
QFont EditFont(const QFont& applicationFont, int32_t height, uint8_t pitchAndFamily,
               const QString& faceName);

}  // namespace trovine
