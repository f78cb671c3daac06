/*
 * Carries user input from the widgets to the model and writes the model's state back into the
 * widgets. The signal handlers go through Run, which executes one model action, reports a
 * MessageException and ends in Show. The event filter talks to the model directly and calls Show
 * itself where the controls may have to change. While Show writes, showing_ keeps the list's row
 * signal from coming back as a choice of the user. A timer drives the model's Tick along the same
 * path until it is paused.
 */
#include "ui/IndexSearchBinding.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "Utils/Message.h"
#include "app/Settings.h"
#include "ui/WidgetLayoutTarget.h"

namespace trovine {
namespace {

constexpr int kTimerMs = 100;

IndexSearchSettings ProfileSettings() {
    using namespace setting;
    // A negative setting counts as 0: -1 cast straight to std::size_t would become the largest
    // value there is.
    const auto count = [](const IntSetting& setting) {
        return static_cast<std::size_t>(std::max(0, ReadSetting(setting)));
    };
    IndexSearchSettings settings;
    settings.maxIndexListLen = count(kMaxIndexListLen);
    settings.deferredLengthLimit = count(kDeferredLengthLimit);
    settings.latencyPeriod = static_cast<std::uint32_t>(count(kLatencyPeriod));
    settings.singleClickOnIndex = ReadSetting(kSingleClickOnIndex);
    return settings;
}

CategoryBoxes ProfileCategories() {
    using namespace setting;
    CategoryBoxes boxes;
    boxes.code = ReadSetting(kAddCode);
    boxes.strings = ReadSetting(kAddStrings);
    boxes.comments = ReadSetting(kAddComments);
    return boxes;
}

}  // namespace

// The controls are looked up once, here, so the window must have made them before it makes the
// binding. The window is also the QObject parent and deletes the binding. The categories go into
// the model before the first Refresh, because Run ends in Show, which sets the check boxes from
// the model.
IndexSearchBinding::IndexSearchBinding(QDialog& window, WordDatabase& database)
    : QObject(&window),
      window_(window),
      model_(database, ProfileSettings()),
      combo_(FindControl<QComboBox>(window, 1022)),
      list_(FindControl<QListWidget>(window, 1018)),
      listItems_(FindControl<QPushButton>(window, 1019)),
      preview_(FindControl<QPushButton>(window, 1020)),
      next_(FindControl<QPushButton>(window, 1023)),
      code_(FindControl<QCheckBox>(window, 1028)),
      strings_(FindControl<QCheckBox>(window, 1027)),
      comments_(FindControl<QCheckBox>(window, 1026)),
      level0_(FindControl<QCheckBox>(window, 1051)) {
    model_.SetCategories(ProfileCategories());
    Connect();
    Run([this] { model_.Refresh(); });
    timer_.start(kTimerMs);
}

void IndexSearchBinding::Connect() {
    // textEdited reports typing only, not setEditText, so ShowWord and RememberWord can change the
    // field without starting this action.
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { Run([&] { model_.EditText(text.toStdString()); }); });
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        Run([&] { model_.ChooseDropDownEntry(combo_->itemText(index).toStdString()); });
    });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that the list has no current row, as after clear(), and is no choice to
        // pass on.
        if (!showing_ && row >= 0) {
            Run([&] { model_.SelectEntry(static_cast<std::size_t>(row)); });
        }
    });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this] { Run([&] { model_.DoubleClickEntry(); }); });
    connect(listItems_, &QPushButton::clicked, this, [this] { Run([&] { model_.ListItems(); }); });
    ConnectCategory(code_, CategoryBox::Code);
    ConnectCategory(strings_, CategoryBox::Strings);
    ConnectCategory(comments_, CategoryBox::Comments);
    ConnectCategory(level0_, CategoryBox::Level0);
    connect(&timer_, &QTimer::timeout, this, [this] { Run([&] { model_.Tick(); }); });
    for (QObject* source : {static_cast<QObject*>(combo_), static_cast<QObject*>(list_)}) {
        source->installEventFilter(this);
    }
    combo_->lineEdit()->installEventFilter(this);
    // On the application object the filter sees the events of all widgets, so the input mode
    // follows the mouse and the keys outside these controls too.
    qApp->installEventFilter(this);
}

void IndexSearchBinding::ConnectCategory(QCheckBox* box, CategoryBox category) {
    // clicked comes from the user, while setChecked does not emit it, so Show can set the boxes
    // without calling the model again.
    connect(box, &QCheckBox::clicked, this, [this, category](bool checked) {
        Run([&] { model_.ClickCategory(category, checked); });
    });
}

bool IndexSearchBinding::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
            model_.SetInputMode(InputMode::Mouse);
            break;
        case QEvent::KeyPress: {
            model_.SetInputMode(InputMode::Keyboard);
            const auto* key = static_cast<QKeyEvent*>(event);
            // The model decides, knowing whether the drop-down list is open. When it takes the
            // key, the focus moves to the index list, and returning true keeps the combo box from
            // also acting on the key.
            if (key->key() == Qt::Key_Down &&
                (watched == combo_ || watched == combo_->lineEdit()) &&
                model_.DownArrow(combo_->view()->isVisible())) {
                list_->setFocus();
                Show();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (watched == combo_ || watched == combo_->lineEdit()) {
                model_.SetComboFocus(combo_->hasFocus() || combo_->lineEdit()->hasFocus());
                Show();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

// Other exceptions than MessageException pass through. Show also runs after a failure, so a check
// box the user has just clicked goes back to what the model holds.
void IndexSearchBinding::Run(const std::function<void()>& action) {
    try {
        action();
    } catch (const MessageException& e) {
        // The window goes on in the state it had: the model leaves its list as it was.
        QMessageBox::critical(&window_, QStringLiteral("Trovine"),
                              QString::fromStdString(e.text()));
    }
    Show();
}

void IndexSearchBinding::Show() {
    // clear, addItems and setCurrentRow can all emit currentRowChanged; the handler ignores it
    // until the flag is reset at the end.
    showing_ = true;
    QStringList words;
    for (const std::string& word : model_.words()) {
        words << QString::fromStdString(word);
    }
    QStringList shown;
    for (int row = 0; row < list_->count(); ++row) {
        shown << list_->item(row)->text();
    }
    // The timer brings Show here about ten times a second, so an unchanged list is left alone;
    // refilling it each time would lose its items and scroll position.
    if (shown != words) {
        list_->clear();
        list_->addItems(words);
    }
    const auto selection = model_.selection();
    // Without a selection the row is -1, which leaves the list with no current row.
    list_->setCurrentRow(selection ? static_cast<int>(*selection) : -1);
    const CategoryBoxes& boxes = model_.categories();
    code_->setChecked(boxes.code);
    strings_->setChecked(boxes.strings);
    comments_->setChecked(boxes.comments);
    level0_->setChecked(boxes.level0);
    ShowDefaultButton();
    showing_ = false;
}

void IndexSearchBinding::SetDefaultButton(DefaultButton button) {
    model_.SetDefaultButton(button);
    ShowDefaultButton();
}

void IndexSearchBinding::ShowDefaultButton() {
    const DefaultButton button = model_.defaultButton();
    listItems_->setDefault(button == DefaultButton::ListItems);
    preview_->setDefault(button == DefaultButton::Preview);
    next_->setDefault(button == DefaultButton::Next);
}

// Setting the field emits no textEdited, so the model has to be told of the word separately.
void IndexSearchBinding::ShowWord(const std::string& word) {
    const QString text = QString::fromStdString(word);
    combo_->setEditText(text);
    Run([&] { model_.ShowText(word); });
}

void IndexSearchBinding::RememberWord(const std::string& word) {
    if (word.empty()) {
        return;
    }
    const QString text = QString::fromStdString(word);
    // Removing and inserting entries can change the edit field, so its text is kept here and put
    // back at the end.
    const QString edited = combo_->currentText();
    // Runs from the end because a removal shifts the entries after it. With a, b, a and the word
    // a, entries 2 and 0 go, and the insertion then gives a, b. The comparison is case-sensitive.
    for (int entry = combo_->count() - 1; entry >= 0; --entry) {
        if (combo_->itemText(entry) == text) {
            combo_->removeItem(entry);
        }
    }
    combo_->insertItem(0, text);
    combo_->setEditText(edited);
}

// Stops just the timer: typing and clicks still reach the model. Resuming waits a full interval
// before the next Tick.
void IndexSearchBinding::SetPaused(bool paused) {
    if (paused) {
        timer_.stop();
    } else {
        timer_.start(kTimerMs);
    }
}

}  // namespace trovine
