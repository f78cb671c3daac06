/*
 * Asks for a database path in an editable combo box filled from the history. Browse only writes
 * its choice into that box, so typed, listed and browsed paths all leave by the same way: accept
 * copies the box's text, and RunOpenDatabaseDialog returns it.
 */
#include "ui/OpenDatabaseDlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/DialogControls.h"
#include "view/SmallDialogs.h"

namespace trovine {

namespace {

// A string_view need not end in a null character, so its length is passed along.
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

OpenDatabaseDlg::OpenDatabaseDlg(QWidget* parent, const std::vector<std::string>& history)
    : QDialog(parent) {
    setWindowTitle(tr("Open Database"));
    combo_ = MakeEditableComboBox(*this);
    NameControl(*combo_, 31005, tr("Database"));
    auto* label = new QLabel(tr("Database:"), this);
    label->setBuddy(combo_);
    auto* browse = MakeButton(*this, 3, tr("Browse..."));
    auto* ok = MakeButton(*this, kIdOk, tr("OK"));
    auto* cancel = MakeButton(*this, kIdCancel, tr("Cancel"));
    ok->setDefault(true);
    connect(browse, &QPushButton::clicked, this, &OpenDatabaseDlg::Browse);
    // accept is virtual, so the signal reaches the override below, which stores the text.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(combo_, 1);
    row->addWidget(browse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    resize(DialogSize(351, 63));

    for (const std::string& path : history) {
        combo_->addItem(QString::fromStdString(path));
    }
    // Comes after the items, because adding the first item to an empty combo box selects it and
    // changes the edit text.
    combo_->setEditText(QString::fromStdString(InitialDatabaseText(history)));
}

void OpenDatabaseDlg::Browse() {
    QFileDialog chooser(this, windowTitle());
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilter(ToQString(kDatabaseFileFilter));
    chooser.setDefaultSuffix(ToQString(kDatabaseFileSuffix));
    // Cancelling the chooser leaves the text in the box as it was.
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        combo_->setEditText(QFileInfo(chooser.selectedFiles().first()).absoluteFilePath());
    }
}

void OpenDatabaseDlg::accept() {
    // Stored before the dialog closes; after a cancel chosen_ is still empty.
    chosen_ = combo_->currentText().toStdString();
    QDialog::accept();
}

std::optional<std::string> RunOpenDatabaseDialog(QWidget* parent,
                                                 const std::vector<std::string>& history) {
    OpenDatabaseDlg dialog(parent, history);
    // Cancel gives no value, whereas OK on an empty box gives an empty string; callers can tell
    // the two apart.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosen();
}

}  // namespace trovine
