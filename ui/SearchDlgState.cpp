// Where the main window shows itself at start, and what it keeps when it closes.
#include <QCheckBox>
#include <QCloseEvent>
#include <QScreen>
#include <QTabWidget>

#include "app/DatabaseParameters.h"
#include "app/Settings.h"
#include "ui/ItemListBinding.h"
#include "ui/MainWindowDesign.h"
#include "ui/PreviewBinding.h"
#include "ui/SearchDlg.h"
#include "view/WindowState.h"

namespace trovine {
namespace {

// QRect::right() is the last column inside, while WindowRect's right and bottom lie one past the
// end: left 10 and width 100 give right() 109, stored as 110.
WindowRect RectOf(const QRect& rect) {
    return WindowRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

// The inverse of RectOf: 110 - 10 gives the width 100 back.
QRect QRectOf(const WindowRect& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

ScreenSize ScreenSizeOf(const QScreen& screen) {
    return ScreenSize{screen.geometry().width(), screen.geometry().height()};
}

}  // namespace

// Both the rectangle in the settings and the placement kept for this screen size go into the
// choice. The restored rectangle is set before maximizing, so that the window has a normal size to
// return to; a moved one counts only when the window is not maximized.
void CSearchDlg::ShowAsPlaced() {
    const QScreen& display = *screen();
    const DatabaseParameters parameters(database_->GetDatabasePath());
    const InitialPlacement placement =
        ChooseInitialPlacement(ReadWindowRect(setting::kSection, setting::kWindowRect.key),
                               RectOf(display.availableVirtualGeometry()),
                               ReadWindowPlacement(parameters, ScreenSizeOf(display)));
    RestoreColumnWidths(parameters, ScreenSizeOf(display));
    if (placement.restored) {
        setGeometry(QRectOf(*placement.restored));
    }
    if (placement.maximize) {
        showMaximized();
        return;
    }
    if (placement.moved) {
        setGeometry(QRectOf(*placement.moved));
    }
    showNormal();
}

void CSearchDlg::closeEvent(QCloseEvent* event) {
    // Cleared just before OfferSave and set again after it, so an exception that RunCommand
    // catches leaves it false and the close is refused.
    bool saved = true;
    RunCommand([&] {
        saved = false;
        preview_->OfferSave();
        saved = true;
    });
    if (!saved) {
        event->ignore();  // a failed save keeps the window and its edits
        return;
    }
    SaveWindowState();
    QDialog::closeEvent(event);
}

void CSearchDlg::SaveWindowState() {
    // Minimized is tested first, because Qt lets a window be minimized and maximized at once.
    const WindowState state = isMinimized()   ? WindowState::kMinimized
                              : isMaximized() ? WindowState::kMaximized
                                              : WindowState::kNormal;
    // Kept per database and screen size; the same rectangle also goes to the settings at the end,
    // and ShowAsPlaced reads both.
    WriteWindowPlacement(DatabaseParameters(database_->GetDatabasePath()), ScreenSizeOf(*screen()),
                         state, RectOf(geometry()));
    SaveColumnWidths(DatabaseParameters(database_->GetDatabasePath()), ScreenSizeOf(*screen()));

    using namespace setting;
    const auto checked = [this](int32_t id) {
        return findChild<QCheckBox*>(ControlName(id))->isChecked();
    };
    const IndexSearch& search = indexSearch_->Model();
    WriteSetting(kAltFiles, checked(1044));
    WriteSetting(kFixedFont, checked(1046));
    WriteSetting(kAddCode, search.categories().code);
    WriteSetting(kAddComments, search.categories().comments);
    WriteSetting(kAddStrings, search.categories().strings);
    WriteSetting(kAddImports, checked(1057));
    WriteSetting(kAutoExpand, checked(1033));
    // The first tab, index 0, is the file view; another index is stored as the logical view.
    const bool fileView = findChild<QTabWidget*>(ControlName(1043))->currentIndex() == 0;
    WriteFileView(fileView ? ItemView::kFile : ItemView::kLogical);
    WriteSetting(kSelectGlobalFirst, checked(1035));
    WriteSetting(kSingleClickOnIndex, search.settings().singleClickOnIndex);
    WriteSetting(kSingleClickOnItemList, itemList_->SingleClick());
    WriteSetting(kLatencyPeriod, static_cast<int>(search.settings().latencyPeriod));
    WriteWindowRect(kSection, kWindowRect.key, RectOf(geometry()));
}

}  // namespace trovine
