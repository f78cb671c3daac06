/*
 * Keeps the preview pane, its file field and its context text in step with one previewed document.
 * Show asks the document whether the file must be read again, lets Load replace the pane's text if
 * so, and then brings the line into view. Load and Clear overwrite the pane, so both go through
 * OfferSave first. Edited text travels back through PaneText, which OfferSave uses for its
 * comparison and Save for writing.
 */
#include "ui/PreviewBinding.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextBlock>

#include "Utils/FileUtil.h"
#include "Utils/Log.h"
#include "app/Settings.h"
#include "ui/EditEx.h"
#include "ui/WidgetLayoutTarget.h"
#include "view/FindWords.h"

namespace trovine {
namespace {

constexpr int32_t kNormalFontHeight = -8;

}  // namespace

PreviewBinding::PreviewBinding(QDialog& window)
    : QObject(&window),
      window_(window),
      edit_(FindControl<CEditEx>(window, 1030)),
      file_(FindControl<QLineEdit>(window, 1004)),
      context_(FindControl<QLabel>(window, 1032)),
      altFont_(FindControl<QCheckBox>(window, 1046)) {
    ApplyFont();
}

void PreviewBinding::ApplyFont() {
    if (altFont_->isChecked()) {
        edit_->SetFont(ReadSetting(setting::kAltFontSize), 1,
                       QString::fromStdString(ReadSetting(setting::kAltFontName)));
    } else {
        edit_->SetFont(kNormalFontHeight, 0, QStringLiteral("MS Sans Serif"));
    }
}

// Waits for the whole text because the pane fills in the background: a comparison or a save made
// earlier would take a part of the file for all of it. The raw text separates lines with U+2029,
// which becomes '\n' here.
std::string PreviewBinding::PaneText() const {
    edit_->WaitForWholeText();
    QString text = edit_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.toStdString();
}

void PreviewBinding::Show(const std::string& file, int line, const std::string& context) {
    if (document_.NeedsReload(file)) {
        Load(file, line);
    }
    context_->setText(QString::fromStdString(context));
    SelectLine(line);
}

void PreviewBinding::Load(const std::string& file, int line) {
    // Comes before anything is replaced, so a save that raises ends the load with the old file and
    // its edits still shown.
    OfferSave();
    // Reading a file of many megabytes takes a moment; the pane then fills in the background.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on leaving the function, also when document_.Load raises.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    document_.Load(file);  // raises, leaving the pane as it was
    file_->setText(QString::fromStdString(file));
    edit_->SetText(document_.text(), line);
}

void PreviewBinding::SelectLine(int line) {
    edit_->SelectLine(line);
    edit_->ScrollLines(PreviewScrollLines(line, edit_->FirstVisibleLine()));
}

void PreviewBinding::OfferSave() {
    // The cheap flag is tested first, so an untouched pane is neither waited for nor copied.
    if (!edit_->document()->isModified() || !document_.IsEdited(PaneText())) {
        return;
    }
    const auto answer = QMessageBox::question(&window_, QStringLiteral("Trovine"),
                                              QString::fromStdString(document_.SavePromptText()),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        Save();
    }
}

void PreviewBinding::Save() {
    if (document_.Save(PaneText())) {
        // Cleared after a successful write alone; otherwise the flag stays set and OfferSave will
        // compare the text again.
        edit_->document()->setModified(false);
    }
}

void PreviewBinding::ShowLog() {
    const std::string log = LogFilePath();
    if (!FileExists(log)) {
        QMessageBox::information(&window_, QStringLiteral("Trovine"),
                                 QStringLiteral("No Logfile found."));
        return;
    }
    Show(log, 0, "Log File");
    file_->setText(QString::fromLatin1(LogFileName()));  // the name, wherever the log lies
}

void PreviewBinding::SetListedWord(const std::string& word) {
    edit_->SetHighlightedWord(QString::fromStdString(word));
}

void PreviewBinding::Clear() {
    OfferSave();
    document_ = PreviewDocument();
    file_->clear();
    context_->clear();
    edit_->SetText({}, 0);
    SetListedWord({});
}

std::string PreviewBinding::SelectionWord() const {
    const QTextCursor cursor = edit_->textCursor();
    const std::string selected = cursor.selectedText().toStdString();
    const std::string line = cursor.block().text().toStdString();
    // The line and the column both belong to the caret's end of the selection, not to its anchor.
    return FindSelectionWord(selected, line, static_cast<std::size_t>(cursor.positionInBlock()));
}

int PreviewBinding::CaretLine() const {
    return edit_->LineOf(edit_->textCursor().position());
}

}  // namespace trovine
