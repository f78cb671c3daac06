// FindInResultDlg: asks for a term to filter the item list by. OK is accepted only when
// some line of the item list contains the term; otherwise a message names the term and
// the dialog stays open.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace trovine {

class FindInResultDlg : public QDialog {
    Q_OBJECT

public:
    // lines: the display texts of the item list's lines, from the first.
    FindInResultDlg(QWidget* parent, std::vector<std::string> lines);

    // The term of an accepted dialog (bytes in UTF-8).
    const std::string& term() const { return term_; }
    void accept() override;

private:
    std::vector<std::string> lines_;
    std::string term_;
    QLineEdit* edit_;
};

// The term to filter the item list by, or none when the dialog was cancelled.
std::optional<std::string> RunFindInResultDialog(QWidget* parent, std::vector<std::string> lines);

}  // namespace trovine
