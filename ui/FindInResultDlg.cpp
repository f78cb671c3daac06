/*
 * Runs a modal prompt whose OK click ends in the accept override, which checks the typed term
 * against the stored lines before it lets the dialog close; the wrapper function turns the outcome
 * into a term or nothing.
 */
#include "ui/FindInResultDlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>

#include "ui/DialogControls.h"
#include "view/SmallDialogs.h"

namespace trovine {

FindInResultDlg::FindInResultDlg(QWidget* parent, std::vector<std::string> lines)
    : QDialog(parent), lines_(std::move(lines)) {
    setWindowTitle(tr("Find in Result"));
    edit_ = new QLineEdit(this);
    NameControl(*edit_, 1062, tr("Term"));
    auto* ok = MakeButton(*this, kIdOk, tr("OK"));
    auto* cancel = MakeButton(*this, kIdCancel, tr("Cancel"));
    ok->setDefault(true);
    // accept is virtual, so the click reaches the override below and its check, although the base
    // class is named here.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(edit_, 1);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    resize(DialogSize(186, 50));
}

void FindInResultDlg::accept() {
    // Set before the check, so term_ also holds a refused term; RunFindInResultDialog reads it
    // only after Accepted.
    term_ = edit_->text().toStdString();
    if (!FindInResultAccepts(lines_, term_)) {
        QMessageBox::information(this, QStringLiteral("Trovine"),
                                 QString::fromStdString(TermNotFoundMessage(term_)));
        return;
    }
    QDialog::accept();
}

std::optional<std::string> RunFindInResultDialog(QWidget* parent, std::vector<std::string> lines) {
    FindInResultDlg dialog(parent, std::move(lines));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.term();
}

}  // namespace trovine
