// InfoDlg: the product information, with "Show Tips..." as a way to the tips.
#pragma once

#include <QDialog>

#include "view/SmallDialogs.h"

namespace trovine {

class InfoDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kShowTips = 1005;  // result code of "Show Tips..."

    explicit InfoDlg(QWidget* parent);
};

// kShowTips when the user asked for the tips (the main window shows them next).
InfoChoice RunInfoDialog(QWidget* parent);

}  // namespace trovine
