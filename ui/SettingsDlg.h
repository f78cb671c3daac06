// SettingsDlg: the database Settings dialog: the directories and wildcards a database
// scans and its analysis, its alternative wildcards, the window's title prefix and icon, and the
// editor command (view/DatabaseSettings.h holds its rules). The dialog keeps the values it was
// given; choosing an icon or leaving the title prefix takes every control into them at
// once, and the two Browse buttons replace one value and show the kept ones again. OK
// remembers the directories text in "historyDirs" and closes only when the values check.
#pragma once

#include <QDialog>

#include <optional>

#include "view/DatabaseSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace trovine {

class SettingsDlg : public QDialog {
    Q_OBJECT

public:
    SettingsDlg(QWidget* parent, DatabaseSettingsValues values);

    // The checked values after OK.
    const DatabaseSettingsValues& values() const { return values_; }
    void accept() override;

private:
    void ShowValues();
    DatabaseSettingsValues ControlValues() const;
    void TakeControls() { values_ = ControlValues(); }
    void BrowseDirectories();
    void BrowseEditor();

    DatabaseSettingsValues values_;
    QLineEdit* titlePrefix_;
    QComboBox* icon_;
    QComboBox* directories_;
    QComboBox* wildcards_;
    QComboBox* altWildcards_;
    QCheckBox* classicAnalysis_;
    QLineEdit* editorPath_;
    QLineEdit* editorArgs_;
    QCheckBox* openMinimized_;
};

// Shows the dialog modally; the checked values after OK, none after Cancel.
std::optional<DatabaseSettingsValues> RunSettingsDialog(QWidget* parent,
                                                        const DatabaseSettingsValues& values);

}  // namespace trovine
