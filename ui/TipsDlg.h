// TipsDlg: the tips text with the check box "Show again on next start". The check box
// keeps the state the dialog was opened with unless OK ends it.
#pragma once

#include <QDialog>

class QCheckBox;

namespace trovine {

class TipsDlg : public QDialog {
    Q_OBJECT

public:
    TipsDlg(QWidget* parent, bool showAgain);

    // The check box state as the dialog ends with it: read at OK, else the initial one.
    bool showAgain() const { return showAgain_; }
    void accept() override;

private:
    bool showAgain_;
    QCheckBox* box_;
};

// Shows the tips with the check box set from "ShowTips" and writes the state it ends
// with back to "ShowTips", however the dialog was closed.
void ShowTipsDialog(QWidget* parent);

}  // namespace trovine
