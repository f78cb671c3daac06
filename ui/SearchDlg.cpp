/*
 * Builds the main window from the design table and connects its buttons, shortcuts and tabs to the
 * commands. Controls get an object name made from their number and are found again by that name,
 * so CreateControls must run before anything looks one up. A button click runs its command inside
 * RunCommand, which shows a MessageException as a message box; accelerators click the buttons and
 * so take the same path. The commands reach the index search, the item list and the preview
 * through bindings, which the constructor creates in the order they need each other.
 */
#include "ui/SearchDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>

#include "Utils/Message.h"
#include "app/DatabaseParameters.h"
#include "app/ProfileDefaults.h"
#include "app/Settings.h"
#include "ui/BitmapButton.h"
#include "ui/DialogControls.h"
#include "ui/EditEx.h"
#include "ui/Images.h"
#include "ui/InfoDlg.h"
#include "ui/ItemListBinding.h"
#include "ui/KoListBox.h"
#include "ui/MainWindowDesign.h"
#include "ui/PreferencesDlg.h"
#include "ui/PreviewBinding.h"
#include "ui/RescanDlg.h"
#include "ui/TipsDlg.h"
#include "view/CopyText.h"
#include "view/ViewControls.h"

namespace trovine {
namespace {

// The layout frame's rules, registered in this order. The word box and the index list
// stay where they are but are laid out all the same: the columns' widths are applied to
// the designed places of the controls, which each layout puts back.
constexpr int32_t kLayoutOrder[] = {1022, 1018, 1021, 1033, 1035, 1047, 1023, 1010,
                                    1034, 1042, 1061, 1009, 1046, 1036, 1024, 1041,
                                    1008, 1031, 1037, 1052, 1030, 1004, 1032, 1043};

// A control's text as a screen reader says it: without the mnemonic "&".
QString AccessibleText(const char* text) {
    return QString::fromUtf8(text).remove(QLatin1Char('&'));
}

// The design's text becomes visible on check boxes and buttons alone. A label starts empty, and
// for the other kinds CreateControls uses the text just as the accessible name.
QWidget* MakeControl(const ControlDesign& design, QWidget* parent) {
    const QString text = QString::fromUtf8(design.text);
    switch (design.kind) {
        case ControlKind::kComboBox:
            return MakeEditableComboBox(*parent);
        case ControlKind::kIndexList:
            return new QListWidget(parent);
        case ControlKind::kItemList:
            return new CKoListBox(parent);
        case ControlKind::kPreview:
            return new CEditEx(parent);
        case ControlKind::kReadOnlyField: {
            auto* field = new QLineEdit(parent);
            field->setReadOnly(true);
            return field;
        }
        case ControlKind::kStaticText:
            return new QLabel(parent);
        case ControlKind::kTabControl: {
            auto* tabs = new QTabWidget(parent);
            // The pages stay empty: the tabs serve as a switch, and the views are children of the
            // window that lie over them. The order matters, since index 0 means the file view in
            // the constructor and in ApplyView.
            tabs->addTab(new QWidget(tabs), QStringLiteral("File View"));
            tabs->addTab(new QWidget(tabs), QStringLiteral("Logical View"));
            return tabs;
        }
        case ControlKind::kCheckBox:
            return new QCheckBox(text, parent);
        case ControlKind::kPushButton:
            return new QPushButton(text, parent);
        case ControlKind::kBitmapButton: {
            auto* button = new BitmapButton(SearchButtonFace(ButtonFace::kUp),
                                            SearchButtonFace(ButtonFace::kDown),
                                            SearchButtonFace(ButtonFace::kFocus), parent);
            button->setText(text);
            button->setToolTip(QStringLiteral("Find in result [Ctrl+F]"));
            return button;
        }
        case ControlKind::kSeparator: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
    }
    return new QWidget(parent);
}

}  // namespace

CSearchDlg::CSearchDlg(std::unique_ptr<WordIndex> database, std::string startupPath,
                       QWidget* parent)
    : QDialog(parent),
      database_(std::move(database)),
      startupPath_(std::move(startupPath)),
      instanceServer_([this] { Activate(); }),
      layoutTarget_(*this) {
    setWindowTitle(QStringLiteral("Trovine... (THE Search Utility)"));
    RecordDatabaseInHistory(database_->GetDatabasePath());
    UpdateWindowIcon();
    // The window is not visible yet, so Qt holds the resize event back until it is shown;
    // resizeEvent therefore does not lay out controls that do not exist yet.
    resize(kDesignWidth, kDesignHeight);
    CreateControls();
    CreateColumnBorders();
    RegisterLayout();
    // The designed geometry is the initial one, whatever size the window gets on screen.
    layout_.GetInitialSettings();
    auto* tabs = findChild<QTabWidget*>(ControlName(1043));
    // Set before the signal is connected, so the starting tab reaches ApplyView once, through the
    // direct call below. That call is needed in any case, because choosing the tab that is already
    // current emits no signal.
    tabs->setCurrentIndex(ReadFileView() == ItemView::kFile ? 0 : 1);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) { ApplyView(tab); });
    ApplyView(tabs->currentIndex());
    // Must come before the PreviewBinding is created, whose constructor reads box 1046 to choose
    // the pane's font.
    SetCheckBoxesFromProfile();
    indexSearch_ = new IndexSearchBinding(*this, *database_);
    preview_ = new PreviewBinding(*this);
    // Needs the index search binding to exist already. These two callbacks do not pass through
    // ConnectCommands, so they wrap themselves in RunCommand to have a failure shown. The true
    // marks a preview the user asked for.
    itemList_ = new ItemListBinding(
        *this, *database_, *indexSearch_, [this] { RunCommand([this] { PreviewSelected(true); }); },
        [this] { RunCommand([this] { OpenSelectedInEditor(); }); });
    indexSearch_->Model().SetListItemsHandler(
        [this](const std::string& word) { ListItemsOfWord(word, false); });
    CreateAccelerators();
    ConnectCommands();
    const bool alwaysOnTop = ReadSetting(setting::kAlwaysOnTop);
    WriteSetting(setting::kAlwaysOnTop, alwaysOnTop);
    SetTopmost(alwaysOnTop);
    UpdateWindowTitle();
}

void CSearchDlg::SetCheckBoxesFromProfile() {
    using namespace setting;
    const struct {
        int32_t id;
        const FlagSetting& setting;
    } boxes[] = {{1046, kFixedFont},
                 {1033, kAutoExpand},
                 {1044, kAltFiles},
                 {1057, kAddImports},
                 {1035, kSelectGlobalFirst}};
    for (const auto& box : boxes) {
        // setChecked does not emit clicked, the signal the commands are connected to, so filling
        // the boxes runs no command.
        findChild<QCheckBox*>(ControlName(box.id))->setChecked(ReadSetting(box.setting));
    }
}

void CSearchDlg::ConnectCommands() {
    // The std::function takes a member function or a lambda alike. The connection keeps its own
    // copy of command, because the parameter is gone when the click comes; the inner lambda may
    // capture by reference, since RunCommand runs it before returning.
    const auto onClick = [this](int32_t id, std::function<void(CSearchDlg&)> command) {
        connect(findChild<QAbstractButton*>(ControlName(id)), &QAbstractButton::clicked, this,
                [this, command] { RunCommand([&] { command(*this); }); });
    };
    onClick(1052, &CSearchDlg::ShowPreferences);
    onClick(1037, &CSearchDlg::ShowInfo);
    onClick(1038, &CSearchDlg::Rescan);
    onClick(1029, &CSearchDlg::ShowSettings);
    onClick(1024, &CSearchDlg::Copy);
    onClick(1025, &CSearchDlg::GoBack);
    onClick(1040, &CSearchDlg::GoForward);
    onClick(1036, &CSearchDlg::FindSelection);
    onClick(1042, &CSearchDlg::FindContext);
    onClick(1061, &CSearchDlg::FindInResult);
    onClick(1010, &CSearchDlg::OpenSelectedInEditor);
    onClick(1041, [](CSearchDlg& window) { window.preview_->Save(); });
    onClick(1031, [](CSearchDlg& window) { window.preview_->ShowLog(); });
    // Passes false so that a click on the font box does not toggle a selected file header, as a
    // preview command of the user's may.
    onClick(1046, [](CSearchDlg& window) { window.PreviewSelected(false); });
    onClick(1045, &CSearchDlg::NewDatabase);
    onClick(1048, &CSearchDlg::OpenDatabase);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowTipsDialog(this); });
}

// Runs the command to its end before returning. A MessageException stops here, and what the
// command did before raising it stays done; other exception types pass through.
void CSearchDlg::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const MessageException& e) {
        // The window goes on: a failing command never ends it.
        QMessageBox::critical(this, QStringLiteral("Trovine"), QString::fromStdString(e.text()));
    }
}

void CSearchDlg::ShowPreferences() {
    // A reference into the model, so the assignments below change the running search directly.
    IndexSearchSettings& search = indexSearch_->Model().settings();
    const std::optional<PreferencesResult> result = RunPreferencesDialog(
        this, CurrentPreferences(search.singleClickOnIndex, itemList_->SingleClick(),
                                 static_cast<std::int32_t>(search.latencyPeriod)));
    if (!result) {
        return;
    }
    search.singleClickOnIndex = result->singleClickOnIndex;
    itemList_->SetSingleClick(result->singleClickOnItemList);
    SetTopmost(result->alwaysOnTop);
    // Passes the word already listed, so the list is built anew for the same word. It comes after
    // SetSingleClick, so the new click mode is in place by then.
    if (result->rebuildItemList) {
        itemList_->Rebuild(itemList_->Model().word());
    }
    // Without a latency in the result, the running one stays.
    if (result->latencyPeriod) {
        search.latencyPeriod = IndexSearchLatency(*result->latencyPeriod);
    }
}

void CSearchDlg::Copy() {
    const auto* preview = findChild<CEditEx*>(ControlName(1030));
    const QTextCursor cursor = preview->textCursor();
    // Qt separates the lines of a selection with U+2029, or U+2028 for a break inside a block;
    // both become '\n' for the clipboard.
    QString selected = cursor.selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    selected.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // LineOf counts from 0, so a selection starting in the first line gives 0 + 1 = 1. Taking the
    // selection's start, not the caret, gives the same number whether the user selected downwards
    // or upwards.
    const int line = preview->LineOf(cursor.selectionStart()) + 1;
    // Takes the name as the field shows it, which after ShowLog is the log's bare file name and
    // not its path.
    const std::string file = findChild<QLineEdit*>(ControlName(1004))->text().toStdString();
    const std::string text =
        CopyText(selected.toStdString(), file, line, ReadSetting(setting::kAddCopyComment));
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void CSearchDlg::ShowInfo() {
    if (RunInfoDialog(this) == InfoChoice::kShowTips) {
        ShowTipsDialog(this);
    }
}

void CSearchDlg::Rescan() {
    const std::optional<RescanChoice> choice = RunRescanDialog(this);
    if (!choice) {
        return;
    }
    // The topmost state comes back when the lambda ends, also when a scan raises its message on
    // the way to RunCommand.
    WithoutTopmost([&] {
        if (*choice == RescanChoice::kFull) {
            database_->RequestRescan();  // carried out by the refresh below
        } else {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Ends with the else branch, so the wait cursor is gone before the refresh starts, and
            // also when RescanChanged raises.
            struct RestoreCursor {
                ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
            } restore;
            database_->RescanChanged();
        }
        // A fast rescan has already run here, so true lets the refresh report that it indexed no
        // file. A full one is still due and runs inside the refresh, hence false.
        RefreshAfterScan(*choice == RescanChoice::kFast);
    });
}

void CSearchDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window gets further show events, for instance when SetTopmost hides it and shows it again;
    // the flag keeps the tips from coming up each time.
    if (!tipsOffered_) {
        tipsOffered_ = true;
        if (ReadSetting(setting::kShowTips)) {
            // After the window is on screen, as at start-up.
            QTimer::singleShot(0, this, [this] { ShowTipsDialog(this); });
        }
    }
}

void CSearchDlg::CreateAccelerators() {
    for (const Accelerator& accelerator : MainWindowAccelerators()) {
        auto* button = findChild<QAbstractButton*>(ControlName(accelerator.id));
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(accelerator.key)), this);
        // Goes through click() instead of calling the command, so a disabled button also disables
        // its shortcut, and failures reach RunCommand. The accelerator's id must therefore name a
        // button of the design table.
        connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
}

void CSearchDlg::UpdateWindowTitle() {
    const DatabaseParameters parameters(database_->GetDatabasePath());
    const std::string title = MainWindowTitle(ReadParameter(parameters, setting::kAppWndTitle));
    setWindowTitle(QString::fromStdString(title));
    RecordWindowTitle(startupPath_, title);
    // Runs on each title update, so after a change of database the server listens under the path
    // of the one now open. Its callback, set in the constructor, is Activate.
    instanceServer_.Listen(database_->GetDatabasePath());
}

void CSearchDlg::UpdateWindowIcon() {
    setWindowIcon(AppIcon(ReadAppIcon(DatabaseParameters(database_->GetDatabasePath()))));
}

void CSearchDlg::SetTopmost(bool topmost) {
    // Avoids hiding and showing the window for nothing. For a window that is not topmost, both
    // calls made by WithoutTopmost end here.
    if (topmost == windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        return;
    }
    // Both values must be read before the flag changes, because that change hides the window. A
    // window that was not visible, as during construction, stays hidden.
    const bool visible = isVisible();
    const Qt::WindowStates states = windowState();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // A changed window flag hides a shown window: show it again as it was.
    setWindowState(states);
    if (visible) {
        show();
    }
}

void CSearchDlg::Activate() {
    if (isMinimized()) {
        // Clears the minimised bit alone: a window that is minimised and maximised comes back
        // maximised.
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    // An open modal dialog blocks input to this window, so the dialog is what has to come to the
    // front.
    QWidget* target = QApplication::activeModalWidget();
    if (target == nullptr) {
        target = this;
    }
    target->raise();
    target->activateWindow();
}

void CSearchDlg::ApplyView(int tab) {
    for (const ViewControl& control : ViewControls(tab == 0)) {
        findChild<QWidget*>(ControlName(control.id))->setVisible(control.shown);
    }
    // Still null when the constructor applies the starting tab, so that call sets visibility and
    // nothing more. Later switches rebuild the list for the word it already shows; RunCommand is
    // needed because the tab signal does not pass through ConnectCommands.
    if (itemList_ != nullptr) {
        RunCommand([this] { itemList_->Rebuild(itemList_->Model().word()); });
    }
}

CSearchDlg::~CSearchDlg() = default;

void CSearchDlg::CreateControls() {
    QWidget* previous = nullptr;
    for (const ControlDesign& design : MainWindowControls()) {
        QWidget* control = MakeControl(design, this);
        control->setObjectName(ControlName(design.id));
        control->setAccessibleName(AccessibleText(design.text));
        control->setGeometry(design.x, design.y, design.width, design.height);
        control->setVisible(!design.hidden);
        // Chains each control to the one before it, so the Tab key follows the order of the design
        // table.
        if (previous != nullptr) {
            setTabOrder(previous, control);
        }
        previous = control;
    }
    // The item list lies on the tab control's page area.
    findChild<QWidget*>(ControlName(1021))->raise();
}

void CSearchDlg::RegisterLayout() {
    layout_.SetWindow(&layoutTarget_);
    // The outer loop fixes the order of registration and the inner one finds the design for the
    // number. A number the table lacks adds nothing.
    for (const int32_t id : kLayoutOrder) {
        for (const ControlDesign& design : MainWindowControls()) {
            if (design.id != id) {
                continue;
            }
            CLayoutFrame& control = layout_.AddDlgItem(id);
            // The two directions are independent, and a control may stretch in one and move in the
            // other. With neither, it is registered without a rule for that direction. The minimum
            // size matters for stretching alone.
            if (design.vertical == Follow::kStretch) {
                control.StretchVertically(design.minimumHeight);
            } else if (design.vertical == Follow::kMove) {
                control.MoveVertically();
            }
            if (design.horizontal == Follow::kStretch) {
                control.StretchHorizontally(design.minimumWidth);
            } else if (design.horizontal == Follow::kMove) {
                control.MoveHorizontally();
            }
        }
    }
}

void CSearchDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOutControls();
}

void CSearchDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Qt sends this event when the window loses activation as well, so the second test is needed
    // to act on gaining it alone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        auto* combo = findChild<QComboBox*>(ControlName(1022));
        combo->lineEdit()->selectAll();
        combo->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void CSearchDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        showMinimized();  // Esc minimises instead of closing
        return;
    }
    // Escape must not get this far, since QDialog would reject the dialog; other keys keep their
    // usual handling.
    QDialog::keyPressEvent(event);
}

}  // namespace trovine
