/*
 * Edits one DatabaseSettingsValues through a dialog built in code. The constructor makes the
 * controls, fills the directories history and has ShowValues copy values_ into them; ControlValues
 * goes the other way. OK passes the controls' values through CheckedDatabaseSettings, and only a
 * result that comes back without an exception replaces values_ and closes the dialog.
 * RunSettingsDialog wraps this in a modal call and returns a copy, so storing everything but the
 * directories history is left to the caller.
 */
#include "ui/SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "Utils/Message.h"
#include "app/Settings.h"
#include "ui/DialogControls.h"

namespace trovine {
namespace {

// The size is passed because a string_view need not end in a null byte.
QString Text(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Bytes(const QString& text) {
    return text.toStdString();
}

// The choices are only suggestions: the box is editable, so another pattern can be typed.
QComboBox* MakeWildcardBox(QWidget& parent, int id, const QString& name) {
    QComboBox* box = MakeEditableComboBox(parent);
    for (const std::string_view choice : WildcardChoices()) {
        box->addItem(Text(choice));
    }
    NameControl(*box, id, name);
    return box;
}

// A label whose mnemonic focuses control.
QLabel* LabelFor(QWidget& parent, const QString& text, QWidget* control) {
    auto* label = new QLabel(text, &parent);
    label->setBuddy(control);
    return label;
}

}  // namespace

SettingsDlg::SettingsDlg(QWidget* parent, DatabaseSettingsValues values)
    : QDialog(parent), values_(std::move(values)) {
    setWindowTitle(Text(SettingsDialogTitle(values_.databaseFolder)));

    // Controls start as children of the dialog; the layouts below hand them to their group boxes,
    // and Qt deletes them with the dialog, so no destructor is needed.
    titlePrefix_ = new QLineEdit(this);
    titlePrefix_->setMaxLength(static_cast<int>(kMaxTitlePrefix));
    NameControl(*titlePrefix_, 1045, tr("Title Prefix"));
    icon_ = new QComboBox(this);
    for (const std::string_view name : IconNames()) {
        icon_->addItem(Text(name));
    }
    NameControl(*icon_, 1050, tr("Icon"));
    auto* window = new QGroupBox(tr("Application Window"), this);
    auto* windowRows = new QHBoxLayout(window);
    windowRows->addWidget(LabelFor(*this, tr("Title Prefix"), titlePrefix_));
    windowRows->addWidget(titlePrefix_, 1);
    windowRows->addWidget(LabelFor(*this, tr("Icon"), icon_));
    windowRows->addWidget(icon_);

    directories_ = MakeEditableComboBox(*this);
    NameControl(*directories_, 1000, tr("Directories to search"));
    auto* browseDirectories = MakeButton(*this, 3, tr("&Browse..."));
    // Both Browse buttons show the same text, so the accessible names tell them apart.
    browseDirectories->setAccessibleName(tr("Browse for directories"));
    wildcards_ = MakeWildcardBox(*this, 1001, tr("WildCards"));
    altWildcards_ = MakeWildcardBox(*this, 1003, tr("Alternative WildCards"));
    classicAnalysis_ = MakeCheckBox(*this, 1063, tr("C&lassic analysis"));
    auto* search = new QGroupBox(tr("Search"), this);
    auto* searchRows = new QVBoxLayout(search);
    searchRows->addWidget(LabelFor(
        *this, tr("&Directories to search (e.g. '/home/me/src; /opt/project')"), directories_));
    auto* directoryRow = new QHBoxLayout;
    directoryRow->addWidget(directories_, 1);
    directoryRow->addWidget(browseDirectories);
    searchRows->addLayout(directoryRow);
    searchRows->addWidget(LabelFor(*this, tr("&WildCards (e.g.: '*.cpp;*.h')"), wildcards_));
    searchRows->addWidget(wildcards_);
    searchRows->addWidget(
        LabelFor(*this, tr("&Alternative WildCards (e.g.: '*.h;*.hpp')"), altWildcards_));
    searchRows->addWidget(altWildcards_);
    searchRows->addWidget(classicAnalysis_);

    editorPath_ = new QLineEdit(this);
    NameControl(*editorPath_, 1011, tr("Editor path"));
    auto* browseEditor = MakeButton(*this, 5, tr("&Browse..."));
    browseEditor->setAccessibleName(tr("Browse for the editor"));
    editorArgs_ = new QLineEdit(this);
    NameControl(*editorArgs_, 1012, tr("Editor arguments"));
    openMinimized_ = MakeCheckBox(*this, 1014, tr("Open Minimized"));
    auto* editor = new QGroupBox(tr("Editor (same setting for all databases)"), this);
    auto* editorRows = new QVBoxLayout(editor);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(LabelFor(*this, tr("Path"), editorPath_));
    pathRow->addWidget(editorPath_, 1);
    pathRow->addWidget(browseEditor);
    editorRows->addLayout(pathRow);
    editorRows->addWidget(LabelFor(
        *this,
        tr("Arguments (placeholders: %1: filename, %2: line, %3: text to find, %4: activate flag)"),
        editorArgs_));
    editorRows->addWidget(editorArgs_);
    editorRows->addWidget(openMinimized_);

    auto* ok = MakeButton(*this, kIdOk, tr("&OK"));
    auto* cancel = MakeButton(*this, kIdCancel, tr("&Cancel"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(window);
    layout->addWidget(search);
    layout->addWidget(editor);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(DialogSize(291, 258));

    // Filled before ShowValues: the first item added to an empty combo box becomes its current
    // text, which ShowValues then replaces with the database's own directories.
    for (const std::string& entry : ReadSetting(setting::kHistoryDirs)) {
        directories_->addItem(Text(entry));
    }
    ShowValues();

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated is sent only for a user's choice, and editingFinished is not sent for setText, so
    // ShowValues cannot set off TakeControls while some controls still show older values.
    connect(icon_, &QComboBox::activated, this, [this] { TakeControls(); });
    connect(titlePrefix_, &QLineEdit::editingFinished, this, [this] { TakeControls(); });
    connect(browseDirectories, &QPushButton::clicked, this, &SettingsDlg::BrowseDirectories);
    connect(browseEditor, &QPushButton::clicked, this, &SettingsDlg::BrowseEditor);
}

// Overwrites every control, so text not yet taken into values_ is replaced by the kept value.
void SettingsDlg::ShowValues() {
    titlePrefix_->setText(Text(values_.titlePrefix));
    icon_->setCurrentIndex(values_.iconIndex);
    directories_->setEditText(Text(values_.directories));
    wildcards_->setEditText(Text(values_.wildcards));
    altWildcards_->setEditText(Text(values_.altWildcards));
    classicAnalysis_->setChecked(values_.classicAnalysis);
    editorPath_->setText(Text(values_.editorPath));
    editorArgs_->setText(Text(values_.editorArgs));
    openMinimized_->setChecked(values_.openMinimized);
}

DatabaseSettingsValues SettingsDlg::ControlValues() const {
    // Starts from a copy so that what has no control here, such as databaseFolder, is carried
    // through unchanged.
    DatabaseSettingsValues values = values_;
    values.titlePrefix = Bytes(titlePrefix_->text());
    values.iconIndex = icon_->currentIndex();
    values.directories = Bytes(directories_->currentText());
    values.wildcards = Bytes(wildcards_->currentText());
    values.altWildcards = Bytes(altWildcards_->currentText());
    values.classicAnalysis = classicAnalysis_->isChecked();
    values.editorPath = Bytes(editorPath_->text());
    values.editorArgs = Bytes(editorArgs_->text());
    values.openMinimized = openMinimized_->isChecked();
    return values;
}

void SettingsDlg::BrowseDirectories() {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Choose a directory"),
                                                             Text(values_.directories));
    // Cancelling gives an empty string and changes nothing. A chosen folder replaces the whole
    // text: '/a; /b' becomes '/c', not a list of three.
    if (!folder.isEmpty()) {
        values_.directories = Bytes(folder);
        ShowValues();
    }
}

void SettingsDlg::BrowseEditor() {
    const QString file = QFileDialog::getOpenFileName(this, tr("Editor"), Text(values_.editorPath));
    if (!file.isEmpty()) {
        values_.editorPath = Bytes(file);
        ShowValues();
    }
}

void SettingsDlg::accept() {
    const std::string typed = Bytes(directories_->currentText());
    // The history is rebuilt from the box's rows, and the typed text is added before the check, so
    // directories are remembered even when OK is then refused. Empty text leaves the stored
    // history as it is.
    std::vector<std::string> history;
    for (int row = 0; row < directories_->count(); ++row) {
        history.push_back(Bytes(directories_->itemText(row)));
    }
    if (!typed.empty()) {
        WriteSetting(setting::kHistoryDirs, RememberDirectories(std::move(history), typed));
    }
    try {
        // A throw comes before the assignment, so values_ keeps its old contents.
        values_ = CheckedDatabaseSettings(ControlValues());
    } catch (const MessageException& e) {
        QMessageBox::warning(this, QStringLiteral("Trovine"), Text(e.text()));
        // Without QDialog::accept the dialog stays open with the controls as typed, so the input
        // can be corrected.
        return;
    }
    QDialog::accept();
}

// Escape and the window's close button also end exec() without Accepted, so they count as Cancel.
// The result is copied out before the dialog on the stack is destroyed.
std::optional<DatabaseSettingsValues> RunSettingsDialog(QWidget* parent,
                                                        const DatabaseSettingsValues& values) {
    SettingsDlg dialog(parent, values);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.values();
}

}  // namespace trovine
