/*
 * Shows the preferences as check boxes and one number field, and lets a form object judge what was
 * entered. The constructor gives the current values both to the form and to the widgets. accept
 * collects the widgets' state and passes it to the form, and the dialog closes only if the form
 * takes it. RunPreferencesDialog then asks the dialog for the result.
 */
#include "ui/PreferencesDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "ui/DialogControls.h"

namespace trovine {

PreferencesDlg::PreferencesDlg(QWidget* parent, const PreferencesValues& current)
    : QDialog(parent), form_(current) {
    setWindowTitle(tr("Preferences"));
    singleClickOnIndex_ = MakeCheckBox(*this, 1053, tr("Single Click on Index List"));
    singleClickOnItemList_ = MakeCheckBox(*this, 1054, tr("Single Click on Item List"));
    useEditor_ = MakeCheckBox(*this, 1055, tr("Open in Editor"));
    alwaysOnTop_ = MakeCheckBox(*this, 1017, tr("Topmost Wnd"));
    publicFirst_ =
        MakeCheckBox(*this, 1018, tr("List first findings starting with 'public'/'private'/..."));
    // The field has no validator and takes any text; the check comes only in accept.
    latency_ = new QLineEdit(this);
    NameControl(*latency_, 1058, tr("Latency period in ms"));
    auto* latencyLabel = new QLabel(tr("Latency period"), this);
    latencyLabel->setBuddy(latency_);
    auto* ok = MakeButton(*this, kIdOk, tr("OK"));
    auto* cancel = MakeButton(*this, kIdCancel, tr("Cancel"));
    ok->setDefault(true);
    // accept is virtual, so OK runs the override below with its check.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* boxes = new QVBoxLayout;
    for (QCheckBox* box :
         {singleClickOnIndex_, singleClickOnItemList_, useEditor_, alwaysOnTop_, publicFirst_}) {
        boxes->addWidget(box);
    }
    auto* latencyRow = new QHBoxLayout;
    latencyRow->addWidget(latencyLabel);
    latencyRow->addWidget(latency_);
    latencyRow->addWidget(new QLabel(tr("ms"), this));
    latencyRow->addStretch();
    boxes->addLayout(latencyRow);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(boxes, 1);
    layout->addLayout(buttons);
    resize(DialogSize(343, 132));

    singleClickOnIndex_->setChecked(current.singleClickOnIndex);
    singleClickOnItemList_->setChecked(current.singleClickOnItemList);
    useEditor_->setChecked(current.useEditor);
    alwaysOnTop_->setChecked(current.alwaysOnTop);
    publicFirst_->setChecked(current.publicFirst);
    latency_->setText(QString::number(current.latencyPeriod));
}

void PreferencesDlg::accept() {
    // The latency period is not set here, because it is still text; the form gets it as a separate
    // argument.
    const PreferencesValues boxes{
        .singleClickOnIndex = singleClickOnIndex_->isChecked(),
        .singleClickOnItemList = singleClickOnItemList_->isChecked(),
        .useEditor = useEditor_->isChecked(),
        .alwaysOnTop = alwaysOnTop_->isChecked(),
        .publicFirst = publicFirst_->isChecked(),
    };
    // On refusal the base class's accept is not called, so the dialog stays open with the boxes
    // unchanged. The faulty text is focused and selected, so that typing replaces it.
    if (!form_.Accept(boxes, latency_->text().toStdString())) {
        QMessageBox::warning(this, QStringLiteral("Trovine"), tr("Please enter an integer."));
        latency_->setFocus();
        latency_->selectAll();
        return;
    }
    QDialog::accept();
}

std::optional<PreferencesResult> RunPreferencesDialog(QWidget* parent,
                                                      const PreferencesValues& current) {
    PreferencesDlg dialog(parent, current);
    // The code exec returns is not used; result() alone decides whether there is something to
    // return.
    dialog.exec();
    return dialog.result();
}

}  // namespace trovine
