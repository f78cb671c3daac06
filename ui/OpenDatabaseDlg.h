// OpenDatabaseDlg: chooses a database from the history of databases (newest first) or
// by browsing for a ".trv" file. OK gives the combo box's text as it is, even empty;
// opening it (and refusing what cannot be opened) is the main window's part.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QComboBox;

namespace trovine {

class OpenDatabaseDlg : public QDialog {
    Q_OBJECT

public:
    OpenDatabaseDlg(QWidget* parent, const std::vector<std::string>& history);

    // The text of an accepted dialog.
    const std::string& chosen() const { return chosen_; }
    void accept() override;

private:
    void Browse();

    std::string chosen_;
    QComboBox* combo_;
};

// The chosen database path, or none when the dialog was cancelled.
std::optional<std::string> RunOpenDatabaseDialog(QWidget* parent,
                                                 const std::vector<std::string>& history);

}  // namespace trovine
