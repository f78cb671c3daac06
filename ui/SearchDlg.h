// CSearchDlg: Trovine's main window. It owns the open word database and every control
// of the search workflow, built from the design table (ui/MainWindowDesign.h) and kept
// in place by a layout frame when the window changes size. The window stays thin: what
// its controls do lives in Qt-free classes that it binds (the index search through
// IndexSearchBinding, the item list through ItemListBinding, the previewed file through
// PreviewBinding, which views a tab shows through ViewControls). Its commands are
// defined by topic: SearchDlg.cpp (controls, small dialogs, copy), SearchDlgItems.cpp
// (the listed word), SearchDlgDatabase.cpp (settings and switching databases) and
// SearchDlgState.cpp (its place and state).
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "index/WordIndex.h"
#include "ui/IndexSearchBinding.h"
#include "ui/InstanceServer.h"
#include "ui/MainWindowDesign.h"
#include "ui/WidgetLayoutTarget.h"
#include "view/ColumnWidths.h"
#include "view/LayoutFrame.h"
#include "view/NavigationHistory.h"

namespace trovine {

class ColumnBorder;
class ItemListBinding;
class PreviewBinding;

class CSearchDlg final : public QDialog {
public:
    // Opens the database in a folder for New and Open; raises its messages.
    using DatabaseOpener = std::function<std::unique_ptr<WordIndex>(const std::string& folder)>;

    // Takes the database; the window shows and searches it until it is destroyed.
    // startupPath is the database path this start resolved from its command line: the
    // window's title is recorded under it, so that a second start finds the window.
    CSearchDlg(std::unique_ptr<WordIndex> database, std::string startupPath,
               QWidget* parent = nullptr);
    ~CSearchDlg() override;

    WordIndex& Database() { return *database_; }
    // How New and Open open a database (by default without a scanner).
    void SetDatabaseOpener(DatabaseOpener opener) { openDatabase_ = std::move(opener); }
    // Holds the index search's timer work while a scan shows its progress.
    void SetBusy(bool busy) { indexSearch_->SetPaused(busy); }

    // Shows the window where it was left: the last session's rectangle when it lies on
    // the desktop, then the database's placement for this screen size (maximised by
    // default).
    void ShowAsPlaced();
    // Switches to the database that path names (a folder or a master file; created
    // when missing). The same database changes nothing; when the new one fails to open
    // the old one stays, and the message is raised.
    void SwitchDatabase(const std::string& path);

    // Sets the title from the database's title prefix and records it for the start-up
    // path; serves the open database to a second start.
    void UpdateWindowTitle();
    // The window icon from the database's "AppIcon".
    void UpdateWindowIcon();
    // Makes the window topmost or not, keeping its place, size and state.
    void SetTopmost(bool topmost);
    // Brings the window to the front, or its open modal dialog; a minimised window comes
    // back as it was before, maximised or not.
    void Activate();

    // Lists the items of word: the item list's selection is kept in the history, word is
    // pushed onto it and shown. setText puts word into the combo box too.
    void ListItemsOfWord(const std::string& word, bool setText);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // On activation the combo box takes the focus with its text selected, so that
    // typing goes there.
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void RegisterLayout();
    // The columns (SearchDlgColumns.cpp): the borders the user moves between them, the
    // layout of every control for the window's size and the columns' widths, and the
    // widths kept with the placement.
    void CreateColumnBorders();
    void LayOutControls();
    void RestoreColumnWidths(const DatabaseParameters& parameters, ScreenSize screen);
    void SaveColumnWidths(const DatabaseParameters& parameters, ScreenSize screen);
    void ApplyView(int tab);
    void CreateAccelerators();
    void ConnectCommands();
    // Runs a command; a failure is shown over the window, which goes on.
    void RunCommand(const std::function<void()>& command);
    // The commands of the buttons that open the small dialogs.
    void ShowPreferences();
    void ShowInfo();
    void Rescan();
    void ShowSettings();
    // Puts the preview's selection on the clipboard, after a comment with its location.
    void Copy();
    // The commands on the listed word.
    void ShowWord(const std::string& word, bool setText);
    void GoBack();
    void GoForward();
    void GoThroughHistory(bool (NavigationHistory::*step)());
    // Shows the selected line in the preview. A command of the user's (not the list's
    // own preview after a rebuild or Next) toggles a file header instead in mouse mode.
    void PreviewSelected(bool command);
    void OpenSelectedInEditor();
    void FindSelection();
    void FindContext();
    void FindInResult();
    void NewDatabase();
    void OpenDatabase();
    // Fills the index list again, which carries out a full rescan that is due. When that
    // scan, or the one the caller has just run (scanned), indexed no file, a message
    // says so.
    void RefreshAfterScan(bool scanned);
    // Writes the window's placement for this database and screen size, the check boxes
    // and preferences the profile keeps, and the window rectangle.
    void SaveWindowState();
    // Runs a dialog with the window out of the topmost state, which comes back after.
    template <typename Dialog>
    auto WithoutTopmost(Dialog dialog) {
        const bool topmost = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        SetTopmost(false);
        struct Restore {
            CSearchDlg& window;
            bool topmost;
            ~Restore() { window.SetTopmost(topmost); }
        } restore{*this, topmost};
        return dialog();
    }
    // The check boxes the profile keeps (the category boxes belong to the index search).
    void SetCheckBoxesFromProfile();

    std::unique_ptr<WordIndex> database_;
    DatabaseOpener openDatabase_;
    std::string startupPath_;
    InstanceServer instanceServer_;
    WidgetLayoutTarget layoutTarget_;
    CLayoutFrame layout_;
    ColumnWidths columns_{MainWindowColumns()};
    std::vector<ColumnBorder*> borders_;         // owned by the window as child widgets
    IndexSearchBinding* indexSearch_ = nullptr;  // owned by the window as a child object
    PreviewBinding* preview_ = nullptr;          // likewise
    ItemListBinding* itemList_ = nullptr;        // likewise
    NavigationHistory history_;
    bool tipsOffered_ = false;  // the Tips dialog is offered at the first showing only
};

}  // namespace trovine
