/*
 * Connects the item list's widgets to a list model and keeps the two in step. User events mostly
 * run through Step, which calls the model, plays a sound if the call reports the end of the list,
 * and finally has Show copy the model's state into the widgets. Rebuild reads the options first
 * and then lists a word by the same route. Selection changes travel the other way, from the list
 * to the model, except while Show itself moves the selection; showing_ tells the two cases apart.
 */
#include "ui/ItemListBinding.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>

#include "app/DatabaseParameters.h"
#include "app/Registration.h"
#include "app/Settings.h"
#include "search/Search.h"
#include "ui/IndexSearchBinding.h"
#include "ui/KoListBox.h"
#include "ui/WidgetLayoutTarget.h"

namespace trovine {
// The window must already hold its controls, because they are looked up here and used at once.
// calls_ is declared before model_, and members are initialised in that order, so the lookup
// exists when the model receives it.
ItemListBinding::ItemListBinding(QDialog& window, WordDatabase& database,
                                 IndexSearchBinding& indexSearch, PreviewCommand preview,
                                 OpenCommand open)
    : QObject(&window),
      window_(window),
      database_(&database),
      indexSearch_(indexSearch),
      calls_(std::make_unique<DatabaseCallLookup>(database)),
      model_(database, *calls_),
      preview_(std::move(preview)),
      open_(std::move(open)),
      list_(FindControl<CKoListBox>(window, 1021)),
      tabs_(FindControl<QTabWidget>(window, 1043)),
      previewButton_(FindControl<QPushButton>(window, 1020)),
      next_(FindControl<QPushButton>(window, 1023)),
      expandAll_(FindControl<QPushButton>(window, 1034)),
      autoExpand_(FindControl<QCheckBox>(window, 1033)),
      globalsFirst_(FindControl<QCheckBox>(window, 1035)),
      onlyCalls_(FindControl<QCheckBox>(window, 1047)),
      altFiles_(FindControl<QCheckBox>(window, 1044)),
      imports_(FindControl<QCheckBox>(window, 1057)),
      singleClick_(ReadSetting(setting::kSingleClickOnItemList)) {
    model_.SetPreviewHook([this] { preview_(); });
    // The list does not take the focus while the index search reports timerListing.
    model_.SetFocusHook([this] {
        if (!indexSearch_.Model().timerListing()) {
            list_->setFocus();
        }
    });
    model_.SetDefaultButtonHook([this](ItemListButton button) {
        indexSearch_.SetDefaultButton(button == ItemListButton::kPreview ? DefaultButton::Preview
                                                                         : DefaultButton::Next);
    });
    // Gives the model the box's state and, as Step ends in Show, fills the controls before any
    // handler is connected.
    Step([this] { return model_.SetGlobalsFirst(globalsFirst_->isChecked()); });
    Connect();
}

void ItemListBinding::SetDatabase(WordDatabase& database) {
    database_ = &database;
    // The new lookup is built beside the old one, which is freed only by the final assignment,
    // once the model has been given its replacement. The widgets keep their contents until the
    // next Show.
    auto calls = std::make_unique<DatabaseCallLookup>(database);
    model_.SetDatabase(database);
    model_.SetCallLookup(*calls);
    calls_ = std::move(calls);
}

bool ItemListBinding::FileView() const {
    return tabs_->currentIndex() == 0;
}

void ItemListBinding::Connect() {
    // The step is captured by value because it must outlive this call. clicked, unlike toggled, is
    // not emitted by setChecked, so the boxes that Show updates do not start another step.
    const auto onClick = [this](QAbstractButton* button, std::function<bool()> step) {
        connect(button, &QAbstractButton::clicked, this, [this, step] { Step(step); });
    };
    onClick(expandAll_, [this] {
        model_.ClickExpandAll();
        return false;
    });
    onClick(autoExpand_, [this] {
        model_.SetAutoExpand(autoExpand_->isChecked());
        return false;
    });
    onClick(globalsFirst_, [this] { return model_.SetGlobalsFirst(globalsFirst_->isChecked()); });
    // The focus moves first: gaining it makes the event filter choose Next as default button, and
    // a button the model picks during the step then comes later and stands.
    onClick(next_, [this] {
        list_->setFocus();
        return model_.Next();
    });
    // These boxes change which lines are listed, so the current word is listed anew. Rebuild calls
    // Step itself.
    for (QCheckBox* box : {onlyCalls_, altFiles_, imports_}) {
        connect(box, &QCheckBox::clicked, this, [this] { Rebuild(model_.word()); });
    }
    connect(previewButton_, &QPushButton::clicked, this, [this] { preview_(); });
    // The row is ignored, since the model acts on its own selection, which follows the list's
    // current row.
    list_->SetExpandHandler([this](int, bool expand) {
        Step([this, expand] {
            model_.ApplyKey(expand ? ListKeyAction::kExpand : ListKeyAction::kCollapse);
            return false;
        });
    });
    // The connection belongs to the selection model the list has now; giving the list another item
    // model would replace it. Keyboard moves arrive here as well as clicks.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (showing_) {
                    return;
                }
                // Without a current row the model gets the line count, an index no line has: with
                // 5 lines, rows are 0 to 4 and 5 selects none.
                model_.Select(current.isValid() ? static_cast<std::size_t>(current.row())
                                                : model_.lines().size());
                ItemActivated(false);
            });
    connect(list_, &QListView::doubleClicked, this, [this] { ItemActivated(true); });
    list_->installEventFilter(this);
}

// With singleClick_ on, a selection change (false) passes and a double click (true) stops here, so
// double clicking a new line does not act twice.
void ItemListBinding::ItemActivated(bool doubleClick) {
    if (doubleClick == singleClick_) {
        return;  // a single click acts when that is on, a double click when it is off
    }
    if (QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
        open_();
    } else {
        preview_();
    }
}

bool ItemListBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::FocusIn) {
        indexSearch_.SetDefaultButton(DefaultButton::Next);
    }
    // The event is only observed; returning true would keep it from the list.
    return QObject::eventFilter(watched, event);
}

// Writes straight into the model's options. The stored settings are read first, so the values
// taken from the boxes and the index search have the last word.
void ItemListBinding::ReadOptions() {
    ItemListOptions& options = model_.options();
    ReadItemListSettings(options);
    options.mask = indexSearch_.Model().CategoryMask();
    const std::string altWildCards =
        ReadParameter(DatabaseParameters(database_->GetDatabasePath()), setting::kAltWildCards);
    options.wildcards = ActiveWildcards(altFiles_->isChecked(), altWildCards, *database_);
    options.autoExpand = autoExpand_->isChecked();
    options.imports = imports_->isChecked();
    options.onlyCalls = onlyCalls_->isChecked();
}

void ItemListBinding::Rebuild(const std::string& word) {
    ReadOptions();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, so each one set needs one restore. The destructor does it
    // after Step has shown the result, and also when an exception leaves the function.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    Step([&] { return model_.Rebuild(word, FileView() ? ItemView::kFile : ItemView::kLogical); });
}

void ItemListBinding::Step(const std::function<bool()>& step) {
    // Show runs from a destructor, after the step and the sound, so the widgets match the model
    // even if the step throws.
    struct ShowAfter {
        ItemListBinding& binding;
        ~ShowAfter() { binding.Show(); }
    } showAfter{*this};
    if (step()) {
        PlaySoundEvent(kEndOfListSound.name);
    }
}

// Goes to the model directly, so the line is previewed whatever singleClick_ says.
void ItemListBinding::SelectAndPreview(std::size_t n) {
    Step([&] {
        model_.SelectAndPreview(n);
        return false;
    });
}

int ItemListBinding::SelectedRow() const {
    const std::optional<std::size_t> selected = model_.selection();
    return selected ? static_cast<int>(*selected) : -1;
}

void ItemListBinding::Show() {
    // setCurrentIndex emits currentRowChanged at once; without this flag the handler would take it
    // for the user's choice and could preview again.
    showing_ = true;
    // Equal lines are not set again, because that resets the list's model and with it the view's
    // state.
    if (list_->Lines() != model_.lines()) {
        list_->SetLines(model_.lines());
    }
    const int row = SelectedRow();
    list_->setCurrentIndex(row >= 0 ? list_->model()->index(row, 0) : QModelIndex());
    if (row >= 0) {
        list_->scrollTo(list_->currentIndex());
    }
    showing_ = false;
    tabs_->setTabText(0, QString::fromStdString(model_.fileTabTitle()));
    expandAll_->setEnabled(model_.expandAllButton().enabled);
    expandAll_->setText(QString::fromStdString(model_.expandAllButton().caption));
    globalsFirst_->setChecked(model_.globalsFirst());
}

}  // namespace trovine
