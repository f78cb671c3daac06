/*
 * Builds the tips dialog and carries its check box state from the setting into the dialog and
 * back; accept is the only place where the box is read.
 */
#include "ui/TipsDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "ui/DialogControls.h"
#include "view/SmallDialogs.h"

namespace trovine {

TipsDlg::TipsDlg(QWidget* parent, bool showAgain) : QDialog(parent), showAgain_(showAgain) {
    setWindowTitle(tr("Tips"));
    auto* text = new QPlainTextEdit(this);
    NameControl(*text, 1003, tr("Tips"));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const std::string_view tips = TipsText();
    // The widget breaks lines at LF; a CR before it would show as a character.
    text->setPlainText(
        QString::fromUtf8(tips.data(), qsizetype(tips.size())).remove(QLatin1Char('\r')));
    box_ = MakeCheckBox(*this, 1002,
                        QString::fromUtf8(kTipsShowAgain.data(), qsizetype(kTipsShowAgain.size())));
    box_->setChecked(showAgain);
    auto* ok = MakeButton(*this, kIdOk, tr("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(box_, 1);
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addLayout(bottom);
    resize(DialogSize(337, 199));
    // Without this the text, created first, would take the initial focus; now Enter or Space
    // closes the dialog.
    ok->setFocus();
}

void TipsDlg::accept() {
    // Read before the base call ends exec(); reject does not come here, so it leaves the
    // constructor's value.
    showAgain_ = box_->isChecked();
    QDialog::accept();
}

void ShowTipsDialog(QWidget* parent) {
    TipsDlg dialog(parent, ReadSetting(setting::kShowTips));
    dialog.exec();
    // The result of exec() is not needed: after Escape this writes back the value just read.
    WriteSetting(setting::kShowTips, dialog.showAgain());
}

}  // namespace trovine
