// The main window's commands on its database: the Settings dialog, and creating,
// opening and switching databases.
#include <QFileDialog>
#include <QMessageBox>

#include <unistd.h>

#include "Utils/FileUtil.h"
#include "app/DatabaseLocation.h"
#include "app/ProfileDefaults.h"
#include "app/Settings.h"
#include "ui/ItemListBinding.h"
#include "ui/OpenDatabaseDlg.h"
#include "ui/PreviewBinding.h"
#include "ui/SearchDlg.h"
#include "ui/SettingsDlg.h"
#include "view/DatabaseSettings.h"
#include "view/ScanNotice.h"
#include "view/SmallDialogs.h"

namespace trovine {
namespace {

// The folder that holds the database's folder: where the database dialogs start.
void ChangeToParentOf(const std::string& databaseFolder) {
    std::string folder = databaseFolder;
    StripTrailingSlash(folder);
    const std::string parent = ParentDirectory(folder);
    if (!parent.empty() && ::chdir(parent.c_str()) != 0) {
        // The dialogs then start in the current folder: nothing is lost.
    }
}

}  // namespace

void CSearchDlg::ShowSettings() {
    const std::optional<DatabaseSettingsValues> values = WithoutTopmost(
        [this] { return RunSettingsDialog(this, LoadDatabaseSettings(*database_)); });
    if (!values) {
        return;
    }
    StoreDatabaseSettings(*values, *database_, [this] { UpdateWindowTitle(); });
    UpdateWindowIcon();
    RefreshAfterScan(false);  // runs the rescan a changed list asked for
}

void CSearchDlg::NewDatabase() {
    ChangeToParentOf(database_->GetDatabasePath());
    const QString chosen = QFileDialog::getSaveFileName(
        this, tr("New Database"), QString(), QString::fromUtf8(kDatabaseFileFilter.data()));
    if (chosen.isEmpty()) {
        return;
    }
    QString path = chosen;
    if (!path.endsWith(QStringLiteral(".trv"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".trv");
    }
    SwitchDatabase(path.toStdString());
}

void CSearchDlg::OpenDatabase() {
    ChangeToParentOf(database_->GetDatabasePath());
    const std::optional<std::string> chosen =
        RunOpenDatabaseDialog(this, ReadSetting(setting::kDatabasePathHistory));
    if (chosen) {
        SwitchDatabase(*chosen);
    }
}

void CSearchDlg::SwitchDatabase(const std::string& path) {
    const std::string folder = ResolveDatabasePath(path);  // creates a missing master file
    if (SamePath(folder, database_->GetDatabasePath())) {
        return;
    }
    std::unique_ptr<WordIndex> opened =
        openDatabase_ ? openDatabase_(folder) : WordIndex::Open(folder);
    indexSearch_->Model().SetDatabase(*opened);
    itemList_->SetDatabase(*opened);
    database_ = std::move(opened);  // the old database is saved as it goes
    RecordDatabaseInHistory(database_->GetDatabasePath());
    UpdateWindowTitle();
    UpdateWindowIcon();
    // What the window showed belongs to the old database.
    itemList_->Step([this] {
        itemList_->Model().Clear();
        return false;
    });
    preview_->Clear();
    RefreshAfterScan(false);
}

void CSearchDlg::RefreshAfterScan(bool scanned) {
    const bool rescanDue = database_->NeedsRescan();
    indexSearch_->Refresh();
    if (!(scanned || rescanDue) || database_->NeedsRescan()) {
        return;  // no scan ran, or it failed (its message was shown)
    }
    if (const std::optional<std::string> notice = EmptyScanNotice(*database_)) {
        QMessageBox::information(this, QStringLiteral("Trovine"), QString::fromStdString(*notice));
    }
}

}  // namespace trovine
