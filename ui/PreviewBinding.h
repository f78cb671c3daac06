// PreviewBinding: binds the preview pane (1030), the file field (1004), the context text
// (1032) and the "Alt. Font" box (1046) to the previewed file (view/PreviewDocument.h):
// it shows a file at a line, reloads it when it changed on disk, offers to save edits
// before another file replaces them, saves, and shows the log. The widgets belong to
// the window; the binding lives as long as the window.
#pragma once

#include <QObject>

#include <string>

#include "view/PreviewDocument.h"

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;

namespace trovine {

class CEditEx;

class PreviewBinding final : public QObject {
public:
    explicit PreviewBinding(QDialog& window);

    // Shows file with its 0-based line selected and scrolled 12 lines below the top, and
    // context above it. The file is read again unless it is the one shown, unchanged on
    // disk; before that the user may save edits. A file that cannot be read raises its
    // message, and the pane stays as it was.
    void Show(const std::string& file, int line, const std::string& context);
    // Gives the pane the font the "Alt. Font" box chooses.
    void ApplyFont();
    // Asks whether to save edits of the shown file, and saves them when the user says
    // yes. A failed save raises its message; the edits stay.
    void OfferSave();
    // "Sa&ve": writes the edits, if any.
    void Save();
    // "S&how Log": the log at its first line, with the context "Log File" and the file
    // field reading "Log.txt"; a log that cannot be shown gives "No Logfile found.".
    void ShowLog();
    // Marks the occurrences of the listed word in the pane.
    void SetListedWord(const std::string& word);
    // Shows no file (another database was opened), after the user may save edits. A
    // failed save raises its message and leaves the file shown.
    void Clear();

    // The word that Find selection lists: from the selection, else around the caret.
    std::string SelectionWord() const;
    // The caret's 0-based line.
    int CaretLine() const;
    // The file shown ("" before the first).
    const std::string& File() const { return document_.path(); }

private:
    // The pane's text as the document takes it back.
    std::string PaneText() const;
    // Reads file into the pane, showing its 0-based line at once.
    void Load(const std::string& file, int line);
    void SelectLine(int line);

    QDialog& window_;
    PreviewDocument document_;
    CEditEx* edit_;
    QLineEdit* file_;
    QLabel* context_;
    QCheckBox* altFont_;
};

}  // namespace trovine
