// PreferencesDlg: the Preferences dialog over a PreferencesForm (view/Preferences.h).
// OK applies the check boxes and reads the latency; a latency that is not an integer
// shows the integer prompt and keeps the dialog open.
#pragma once

#include <QDialog>

#include <optional>

#include "view/Preferences.h"

class QCheckBox;
class QLineEdit;

namespace trovine {

class PreferencesDlg : public QDialog {
    Q_OBJECT

public:
    PreferencesDlg(QWidget* parent, const PreferencesValues& current);

    const std::optional<PreferencesResult>& result() const { return form_.result(); }
    void accept() override;

private:
    PreferencesForm form_;
    QCheckBox* singleClickOnIndex_;
    QCheckBox* singleClickOnItemList_;
    QCheckBox* useEditor_;
    QCheckBox* alwaysOnTop_;
    QCheckBox* publicFirst_;
    QLineEdit* latency_;
};

// Shows the dialog modally. The result, when some OK was pressed, is what the running
// main window applies, in the order of its fields; the profile is written already.
std::optional<PreferencesResult> RunPreferencesDialog(QWidget* parent,
                                                      const PreferencesValues& current);

}  // namespace trovine
