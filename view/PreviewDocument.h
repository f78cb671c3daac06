// PreviewDocument: the file shown in the main window's preview pane, as the pane's text
// and as the bytes it came from, so that what the user edits there is written back
// with exactly the file's own bytes outside the edit. The main window owns one; the
// preview widget only shows text() and hands its current text back.
//
// Loading decodes the bytes for the widget and remembers how:
// - a file beginning with a UTF-16 byte-order mark (FF FE or FE FF) is its UTF-16 text;
// - other bytes that are valid UTF-8 are that text (a UTF-8 mark, EF BB BF, is dropped
//   and remembered);
// - anything else is Latin-1, one character per byte.
// Line ends become "\n" ("\r\n" and a lone "\r" alike); the file's own style is CRLF
// when it has more "\r\n" than other line ends, else LF.
//
// Saving writes the widget's text back: the text before the first and after the last
// difference from the loaded text keeps the file's bytes exactly (a file of mixed line
// ends stays mixed there), the edited part gets the file's own line-end style, and the
// whole is encoded as the file was (encoding and byte-order mark). The file is replaced
// atomically (platform/File.h WriteFileAtomic), so it is always either the old or the
// new content. A failed save raises a MessageException naming the file and the reason,
// leaves the file byte for byte and the document as it was: the pane keeps its edits.
//
// What the widget must do: show text() as UTF-8 (QString::fromUtf8) in a plain-text
// editor, and hand back its text as UTF-8 with "\n" between lines. Take that text from
// the document's raw text with each paragraph separator (U+2029) turned into "\n"
// (QTextDocument::toRawText): toPlainText() would turn a no-break space (a Latin-1
// byte A0) into a blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trovine {

enum class TextEncoding { kUtf8, kLatin1, kUtf16LittleEndian, kUtf16BigEndian };
enum class LineEndStyle { kLf, kCrLf };

class PreviewDocument {
public:
    // Reads path and makes it the document. A file that cannot be read raises a
    // MessageException with the pending error texts (Utils/ErrorReport.h); the
    // document then stays as it was. The caller offers to save edits before (see
    // IsEdited and SavePromptText).
    void Load(const std::string& path);

    // True when path is not the loaded file, or the file's modification time differs
    // from the one it had when it was loaded or saved.
    bool NeedsReload(std::string_view path) const;

    // True when widgetText differs from the text last loaded or saved.
    bool IsEdited(std::string_view widgetText) const { return loaded_ && widgetText != text_; }

    // "The contents of '<path>' has changed.\n\nSave changes?"
    std::string SavePromptText() const;

    // Writes widgetText to the file when it is edited; true when it was written, false
    // when there was nothing to write. Raises a MessageException when the file is
    // read-only, its folder does not allow a new file, the disk is full, or the text
    // holds characters that the file's encoding cannot store.
    bool Save(std::string_view widgetText);

    bool loaded() const { return loaded_; }
    const std::string& path() const { return path_; }
    // The pane's text: UTF-8, lines separated by "\n".
    const std::string& text() const { return text_; }
    TextEncoding encoding() const { return encoding_; }
    // A UTF-16 file always has its mark; a UTF-8 file may.
    bool byteOrderMark() const { return byteOrderMark_; }
    LineEndStyle lineEnds() const { return lineEnds_; }
    // As FileModificationTime gives it when the file was loaded or last saved.
    std::uint32_t modificationTime() const { return modificationTime_; }

private:
    std::string path_;
    std::string text_;
    // The file's text decoded but with its own line ends; text_ is this with each line
    // end turned into "\n". It maps the unedited parts of a save back to their bytes.
    std::string Decoded() const;

    // The file's bytes as last loaded or saved.
    std::string bytes_;
    TextEncoding encoding_ = TextEncoding::kUtf8;
    bool byteOrderMark_ = false;
    // False when the decoded text does not encode back to the file's bytes (UTF-16
    // with unpaired surrogates or an odd length): such a file is shown, not saved.
    bool exactEncoding_ = true;
    LineEndStyle lineEnds_ = LineEndStyle::kLf;
    std::uint32_t modificationTime_ = 0;
    bool loaded_ = false;
};

// The vertical scroll, in lines, that puts line 12 lines below the top of the pane
// when the text allows (the widget clamps it): line - firstVisibleLine - 12.
int PreviewScrollLines(int line, int firstVisibleLine);

}  // namespace trovine
