// IndexSearchBinding: binds the main window's index combo box, index list, category
// check boxes, "List Items" button and the 100 ms timer to the Qt-free IndexSearch
// model (view/IndexSearch.h): it forwards their events to the model and shows the
// model's state (the list's words and selection, the boxes, and which of "List Items",
// "Preview" and "Next" is the default button). The widgets belong to the window; the
// binding lives as long as the window.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

#include "view/IndexSearch.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QListWidget;
class QPushButton;

namespace trovine {

class IndexSearchBinding final : public QObject {
public:
    // Finds its controls in window by their ids; reads the settings and the boxes from
    // the profile and fills the list for the empty text.
    IndexSearchBinding(QDialog& window, WordDatabase& database);

    IndexSearch& Model() { return model_; }
    // Shows the model's state in the controls.
    void Show();
    // Fills the index list again for the current text (after a rescan).
    void Refresh() {
        Run([this] { model_.Refresh(); });
    }
    // The item list picked the default button, or got the focus (Next): shown at once.
    void SetDefaultButton(DefaultButton button);
    // Puts word into the combo box's edit field and fills the index list for it.
    void ShowWord(const std::string& word);
    // Puts word first in the combo box's drop-down list of listed words, once.
    void RememberWord(const std::string& word);
    // Holds the deferred search while the database is busy (a scan showing progress
    // lets timers run), and resumes it.
    void SetPaused(bool paused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect();
    // Runs a model action, shows a failure in a message box over the window (which goes
    // on as it was), and shows the model's state.
    void Run(const std::function<void()>& action);
    void ConnectCategory(QCheckBox* box, CategoryBox category);
    void ShowDefaultButton();

    QDialog& window_;
    IndexSearch model_;
    QComboBox* combo_;
    QListWidget* list_;
    QPushButton* listItems_;
    QPushButton* preview_;
    QPushButton* next_;
    QCheckBox* code_;
    QCheckBox* strings_;
    QCheckBox* comments_;
    QCheckBox* level0_;
    QTimer timer_;
    bool showing_ = false;  // the list is being refilled: its signals are not the user's
};

}  // namespace trovine
