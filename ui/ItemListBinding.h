// ItemListBinding: binds the item list (1021), the tab control's file-view title, and
// the buttons and boxes of the item list ("Previe&w", "&Next [F3]", "Expand &All",
// "AutoE&xpand", "&Globals first", "Only Calls", "Alt. Files", "Imports") to the
// Qt-free ItemListModel (view/ItemList.h): it forwards their events, reads the options
// from the boxes and the profile before a rebuild, and shows the model's lines and
// state afterwards. What a selected line does (preview, editor) is the window's: the
// model's preview hook calls back into it. The widgets belong to the window; the
// binding lives as long as the window.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

#include "view/ItemList.h"

class QCheckBox;
class QDialog;
class QPushButton;
class QTabWidget;

namespace trovine {

class CKoListBox;
class IndexSearchBinding;

class ItemListBinding final : public QObject {
public:
    // Previews the selected line (the window's preview command).
    using PreviewCommand = std::function<void()>;
    // Opens the selected line in the editor (Ctrl+double click).
    using OpenCommand = std::function<void()>;

    // The index search keeps the window's default button (view/IndexSearch.h): the list
    // tells it the buttons its model picks and that it got the focus.
    ItemListBinding(QDialog& window, WordDatabase& database, IndexSearchBinding& indexSearch,
                    PreviewCommand preview, OpenCommand open);

    ItemListModel& Model() { return model_; }
    void SetDatabase(WordDatabase& database);
    bool FileView() const;

    // Lists word in the current view (the options read from the boxes and profile).
    void Rebuild(const std::string& word);
    // Runs a model step that may end at the list's end (true: the sound plays), then
    // shows the state. The model's own preview runs inside.
    void Step(const std::function<bool()>& step);
    // Shows the model's lines, selection and state in the controls.
    void Show();
    // Selects line n and previews it (back and forward restore a selection).
    void SelectAndPreview(std::size_t n);
    // The selected line, or -1.
    int SelectedRow() const;
    // Whether a single click (a selection change) previews, instead of a double click:
    // "SingleClickOnItemList" at start, then as Preferences sets it.
    bool SingleClick() const { return singleClick_; }
    void SetSingleClick(bool on) { singleClick_ = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect();
    void ReadOptions();
    void ItemActivated(bool doubleClick);

    QDialog& window_;
    WordDatabase* database_;
    IndexSearchBinding& indexSearch_;
    std::unique_ptr<DatabaseCallLookup> calls_;
    ItemListModel model_;
    PreviewCommand preview_;
    OpenCommand open_;
    CKoListBox* list_;
    QTabWidget* tabs_;
    QPushButton* previewButton_;
    QPushButton* next_;
    QPushButton* expandAll_;
    QCheckBox* autoExpand_;
    QCheckBox* globalsFirst_;
    QCheckBox* onlyCalls_;
    QCheckBox* altFiles_;
    QCheckBox* imports_;
    bool singleClick_;
    bool showing_ = false;  // the list is being refilled: its signals are not the user's
};

}  // namespace trovine
