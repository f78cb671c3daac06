// RescanDlg: asks whether to rescan fast (changed files) or fully. Enter chooses the
// fast rescan; Escape and "Cancel" choose neither. The dialog is sized to its text.
#pragma once

#include <QDialog>

#include <optional>

#include "view/SmallDialogs.h"

namespace trovine {

class RescanDlg : public QDialog {
    Q_OBJECT

public:
    // The dialog's result codes: fast 1 (accepted), full 5, cancel 2.
    static constexpr int kFast = 1;
    static constexpr int kFull = 5;
    static constexpr int kCancel = 2;

    explicit RescanDlg(QWidget* parent);

    // The choice for a finished dialog's result code; none for Cancel.
    static std::optional<RescanChoice> ChoiceOf(int resultCode);

private:
    void FitToText(QLayout& layout);
};

std::optional<RescanChoice> RunRescanDialog(QWidget* parent);

}  // namespace trovine
