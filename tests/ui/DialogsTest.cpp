// The small dialogs under the offscreen platform: OK, Cancel and the refusals, driven
// through the functions the main window calls.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include "app/Settings.h"
#include "app/Startup.h"
#include "tests/support/TempDir.h"
#include "ui/FindInResultDlg.h"
#include "ui/InfoDlg.h"
#include "ui/OpenDatabaseDlg.h"
#include "ui/PreferencesDlg.h"
#include "ui/RescanDlg.h"
#include "ui/ScanProgress.h"
#include "ui/SettingsDlg.h"
#include "ui/TipsDlg.h"
#include "ui/WidgetLayoutTarget.h"

namespace trovine {

namespace {

// Looks a control up by the object name that ControlName gives for its id, within one dialog. A
// control of another type counts as missing too. qFatal ends the whole test program, so callers
// use the result without a null check.
template <typename Control>
Control* Find(QWidget& dialog, int id) {
    auto* control = dialog.findChild<Control*>(ControlName(id));
    if (control == nullptr) {
        qFatal("control %d missing", id);
    }
    return control;
}

// Runs act on the next modal dialog once its event loop runs.
void WhenModal(std::function<void(QWidget&)> act) {
    // The zero timer fires when an event loop next runs, which is the one a modal dialog starts
    // inside its exec. So this has to be called before the blocking call that opens the dialog.
    // Called from within another callback, it waits for the dialog opened next, because
    // activeModalWidget then gives the inner one.
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        act(*dialog);
    });
}

// Clicks the button id of the next modal dialog.
void ClickWhenModal(int id) {
    // The id is captured by value, since this function has returned long before the click happens.
    WhenModal([id](QWidget& dialog) { Find<QPushButton>(dialog, id)->click(); });
}

// Records the text of the next message box and closes it; the dialog under it then
// goes on with after.
void AnswerMessageBox(QString& text, std::function<void(QWidget&)> after = {}) {
    // The text is written through a reference after this function has returned, so the caller's
    // string must live until the message box is closed. It has to be called before the click that
    // brings up the box, because that click does not return while the box is open.
    WhenModal([&text, after = std::move(after)](QWidget& box) {
        auto* message = qobject_cast<QMessageBox*>(&box);
        QVERIFY(message != nullptr);
        text = message->text();
        QWidget* owner = message->parentWidget();
        message->accept();
        if (after && owner != nullptr) {
            // Posted and not called directly: the box's event loop ends after this callback
            // returns, and the step then runs in the loop of the dialog below. With the owner as
            // context, Qt drops the step if the owner is destroyed first.
            QTimer::singleShot(0, owner, [after, owner] { after(*owner); });
        }
    });
}

}  // namespace

// Where a test runs a dialog modally, it first queues a callback that plays the user, then calls
// the function that opens the dialog and blocks until it closes, and then checks the result and
// the stored settings. What a callback notes goes into locals of the test, which outlive the
// dialog because of that blocking call.
class DialogsTest : public QObject {
    Q_OBJECT

private:
    // Held in an optional so that it can be built and destroyed around each test, while the test
    // object itself lives through all of them.
    std::optional<testing::IsolatedEnvironment> env_;

private slots:
    // Qt Test calls init before each test function. The tests rely on a fresh start:
    // preferencesCancelChangesNothing expects kAlwaysOnTop to be off although the test before it
    // turned it on.
    void init() { env_.emplace(); }
    // Qt Test calls cleanup after a failed test as well, so the environment goes before the next
    // one is built.
    void cleanup() { env_.reset(); }

    void everyControlHasItsNameAndAnAccessibleName() {
        struct Case {
            std::function<QDialog*()> make;
            std::vector<int> ids;
        };
        // Ids are unique within a dialog but not across them: 1003 is the text of the tips and
        // also a combo box of the settings. That is why each list is looked up in its own dialog.
        const Case cases[] = {
            {[] { return new PreferencesDlg(nullptr, {}); },
             {1053, 1054, 1055, 1017, 1018, 1058, 1, 2}},
            {[] { return new RescanDlg(nullptr); }, {1, 5, 2}},
            {[] { return new FindInResultDlg(nullptr, {}); }, {1062, 1, 2}},
            {[] { return new OpenDatabaseDlg(nullptr, {}); }, {31005, 3, 1, 2}},
            {[] { return new InfoDlg(nullptr); }, {1, 1005}},
            {[] { return new TipsDlg(nullptr, true); }, {1003, 1002, 1}},
            {[] { return new SettingsDlg(nullptr, {}); },
             {1045, 1050, 1000, 3, 1001, 1003, 1063, 1011, 5, 1012, 1014, 1, 2}},
        };
        for (const Case& c : cases) {
            // The dialogs are made without a parent, so nothing else would delete them. They are
            // examined without being shown or run.
            std::unique_ptr<QDialog> dialog(c.make());
            for (const int id : c.ids) {
                auto* control = Find<QWidget>(*dialog, id);
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(ControlName(id)));
                // A mnemonic mark belongs in the visible text alone: the box labelled "C&lassic
                // analysis" has the accessible name "Classic analysis".
                QVERIFY(!control->accessibleName().contains(QLatin1Char('&')));
                // TabFocus is one bit of the policy, so a control with StrongFocus or WheelFocus
                // passes as well.
                QVERIFY(control->focusPolicy() & Qt::TabFocus);
            }
        }
    }

    void preferencesOkAppliesEveryValue() {
        const PreferencesValues current = CurrentPreferences(false, true, 500);
        WhenModal([](QWidget& dialog) {
            // One click flips each box from its start value, so the result depends on where it
            // began: kPublicFirst starts on and ends off, kAlwaysOnTop starts off and ends on.
            for (const int id : {1053, 1054, 1055, 1017, 1018}) {
                Find<QCheckBox>(dialog, id)->click();
            }
            QCOMPARE(Find<QLineEdit>(dialog, 1058)->text(), QString("500"));
            // A negative number is still an integer, so -5 is accepted and returned as it is; the
            // dialog checks the form of the text and not its range here.
            Find<QLineEdit>(dialog, 1058)->setText("-5");
            Find<QPushButton>(dialog, 1)->click();
        });
        const std::optional<PreferencesResult> result = RunPreferencesDialog(nullptr, current);
        QVERIFY(result.has_value());
        QCOMPARE(*result, (PreferencesResult{true, false, true, true, -5}));
        QVERIFY(ReadSetting(setting::kUseEditor));
        QVERIFY(ReadSetting(setting::kAlwaysOnTop));
        QVERIFY(!ReadSetting(setting::kPublicFirst));
    }

    void preferencesCancelChangesNothing() {
        WhenModal([](QWidget& dialog) {
            Find<QCheckBox>(dialog, 1017)->click();
            Find<QCheckBox>(dialog, 1018)->click();
            Find<QPushButton>(dialog, 2)->click();
        });
        // A plain Cancel gives no result at all, and both settings keep the values they had before
        // the two clicks.
        QVERIFY(!RunPreferencesDialog(nullptr, CurrentPreferences(false, false, 500)).has_value());
        QVERIFY(!ReadSetting(setting::kAlwaysOnTop));
        QVERIFY(ReadSetting(setting::kPublicFirst));
    }

    void preferencesRefusesALatencyThatIsNoInteger() {
        QString message;
        bool stayedOpen = false;
        WhenModal([&](QWidget& dialog) {
            Find<QCheckBox>(dialog, 1017)->click();
            Find<QLineEdit>(dialog, 1058)->setText("abc");
            // Queued before OK is clicked, since that click opens the message box and comes back
            // after it is closed. The inner step then runs on the preferences dialog, notes that
            // it survived the refusal and cancels it.
            AnswerMessageBox(message, [&](QWidget& owner) {
                stayedOpen = owner.isVisible();
                Find<QPushButton>(owner, 2)->click();  // Cancel after the refusal
            });
            Find<QPushButton>(dialog, 1)->click();
        });
        const std::optional<PreferencesResult> result =
            RunPreferencesDialog(nullptr, CurrentPreferences(false, false, 500));
        QCOMPARE(message, QString("Please enter an integer."));
        QVERIFY(stayedOpen);
        // The check boxes were applied before the latency was read.
        QVERIFY(ReadSetting(setting::kAlwaysOnTop));
        // Unlike a plain Cancel, this one returns a result: the check boxes already took effect
        // when OK was refused, and the caller has to learn of it. The latency stays empty because
        // none was accepted.
        QVERIFY(result.has_value());
        QVERIFY(result->alwaysOnTop);
        QVERIFY(!result->latencyPeriod.has_value());
        QVERIFY(!result->rebuildItemList);
    }

    void rescanChoosesByButtonOrKey() {
        struct Case {
            std::function<void(QWidget&)> act;
            std::optional<RescanChoice> expected;
        };
        // Each helper returns the callback to run, with its id or key copied in, because the
        // table's entries are used after the helper has returned.
        const auto click = [](int id) {
            return [id](QWidget& dialog) { Find<QPushButton>(dialog, id)->click(); };
        };
        const auto key = [](Qt::Key k) {
            return [k](QWidget& dialog) { QTest::keyClick(&dialog, k); };
        };
        // Return has to act like button 1 and Escape like button 2. The keys go to the dialog
        // itself and not to a button, so its default and reject handling is what answers them.
        const Case cases[] = {
            {click(1), RescanChoice::kFast},
            {click(5), RescanChoice::kFull},
            {click(2), std::nullopt},
            {key(Qt::Key_Return), RescanChoice::kFast},
            {key(Qt::Key_Escape), std::nullopt},
        };
        for (const Case& c : cases) {
            WhenModal(c.act);
            QCOMPARE(RunRescanDialog(nullptr), c.expected);
        }
    }

    // Every paragraph gets the height its wrapped lines need, above the buttons, at
    // small and large fonts alike.
    void rescanShowsItsWholeText() {
        // The font is set for the whole application, so the original is kept here and put back at
        // the end for the tests that follow.
        const QFont original = QApplication::font();
        for (const int pixels : {11, 16, 24}) {
            QFont font = original;
            font.setPixelSize(pixels);
            QApplication::setFont(font);
            // A new dialog for each size, so that its layout is worked out with the font just set.
            RescanDlg dialog(nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const int buttonsTop = Find<QPushButton>(dialog, 1)->geometry().top();
            const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
            // The count makes sure that the loop below really looks at all five paragraphs; with
            // an empty list it would pass without checking anything.
            QCOMPARE(labels.size(), 5);
            for (const QLabel* label : labels) {
                const QString where = QStringLiteral("%1 px: %2").arg(pixels).arg(label->text());
                // heightForWidth gives the height the wrapped text needs at the label's present
                // width; a lower label would cut off its last lines.
                QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(where));
                // bottom() is the last row inside the label, so with buttons starting at row 100 a
                // label may reach row 99 and still not overlap them.
                QVERIFY2(label->geometry().bottom() < buttonsTop, qPrintable(where));
                QVERIFY2(dialog.rect().contains(label->geometry()), qPrintable(where));
            }
        }
        QApplication::setFont(original);
    }

    void findInResultAcceptsATermOfTheList() {
        const std::vector<std::string> lines = {"+ main.cpp\t/src/", "  12: int foo = 1;"};
        WhenModal([](QWidget& dialog) {
            // The list has "foo" and the typed term is "FOO": the search ignores case, and the
            // term comes back as typed, not as the line spells it.
            QTest::keyClicks(Find<QLineEdit>(dialog, 1062), "FOO");
            Find<QPushButton>(dialog, 1)->click();
        });
        QCOMPARE(RunFindInResultDialog(nullptr, lines), std::optional<std::string>("FOO"));
        ClickWhenModal(2);
        QCOMPARE(RunFindInResultDialog(nullptr, lines), std::nullopt);
    }

    void findInResultRefusesATermNoLineHas() {
        struct Case {
            std::vector<std::string> lines;
            QString term;
        };
        // The empty term shows that the refusal comes from finding no line and not from a check of
        // the term. Its message reads "Term '' not found in result."
        const Case cases[] = {
            {{"  12: int foo = 1;"}, "bar"}, {{}, ""},  // an empty list refuses even the empty term
        };
        for (const Case& c : cases) {
            QString message;
            bool stayedOpen = false;
            WhenModal([&](QWidget& dialog) {
                Find<QLineEdit>(dialog, 1062)->setText(c.term);
                // Has to be queued before the click on OK below, which blocks in the message box.
                // Cancel then ends the dialog, so the run gives no term.
                AnswerMessageBox(message, [&](QWidget& owner) {
                    stayedOpen = owner.isVisible();
                    Find<QPushButton>(owner, 2)->click();
                });
                Find<QPushButton>(dialog, 1)->click();
            });
            QCOMPARE(RunFindInResultDialog(nullptr, c.lines), std::nullopt);
            QCOMPARE(message, "Term '" + c.term + "' not found in result.");
            QVERIFY(stayedOpen);
        }
    }

    void openDatabaseGivesTheComboBoxText() {
        const std::vector<std::string> history = {"/data/new/SymbolDB.trv",
                                                  "/data/old/SymbolDB.trv"};
        QString shown;
        WhenModal([&](QWidget& dialog) {
            auto* combo = Find<QComboBox>(dialog, 31005);
            QCOMPARE(combo->count(), 2);
            // The first entry of the history is shown without any choice, so OK alone opens that
            // database.
            shown = combo->currentText();
            Find<QPushButton>(dialog, 1)->click();
        });
        QCOMPARE(RunOpenDatabaseDialog(nullptr, history),
                 std::optional<std::string>("/data/new/SymbolDB.trv"));
        QCOMPARE(shown, QString("/data/new/SymbolDB.trv"));

        WhenModal([](QWidget& dialog) {
            Find<QComboBox>(dialog, 31005)->setCurrentIndex(1);
            Find<QPushButton>(dialog, 1)->click();
        });
        QCOMPARE(RunOpenDatabaseDialog(nullptr, history),
                 std::optional<std::string>("/data/old/SymbolDB.trv"));

        WhenModal([](QWidget& dialog) {
            // With no history the field starts empty. The text typed next is dropped by Cancel.
            QCOMPARE(Find<QComboBox>(dialog, 31005)->currentText(), QString());
            QTest::keyClicks(Find<QComboBox>(dialog, 31005)->lineEdit(), "/x/y");
            Find<QPushButton>(dialog, 2)->click();
        });
        QCOMPARE(RunOpenDatabaseDialog(nullptr, {}), std::nullopt);

        // OK on an empty field gives an empty string, while Cancel gives nullopt. A caller has to
        // tell the two apart.
        ClickWhenModal(1);
        QCOMPARE(RunOpenDatabaseDialog(nullptr, {}), std::optional<std::string>(""));
    }

    void openDatabaseBrowsesForADatabaseFile() {
        env_->dir().Write("dbs/Project.trv", "");
        const QString path = QString::fromStdString(env_->dir().path() + "dbs/Project.trv");
        WhenModal([&](QWidget& dialog) {
            // The inner callback is queued before the browse button is clicked, because that click
            // returns after the file dialog has closed. By the time the callback fires, the file
            // dialog is the active modal widget.
            WhenModal([&](QWidget& chooser) {
                auto* files = qobject_cast<QFileDialog*>(&chooser);
                QVERIFY(files != nullptr);
                QCOMPARE(files->nameFilters(), QStringList("Trovine databases (*.trv)"));
                files->selectFile(path);
                // QFileDialog declares accept as protected, while it is public in QDialog. The
                // call through the base is virtual, so the file dialog's own accept still runs.
                static_cast<QDialog*>(files)->accept();  // as the Open button does
                // The OK click is posted so that it comes after the file dialog's event loop has
                // ended and the chosen path has reached the combo box.
                QTimer::singleShot(0, &dialog,
                                   [&dialog] { Find<QPushButton>(dialog, 1)->click(); });
            });
            Find<QPushButton>(dialog, 3)->click();
        });
        // The chosen path replaces the history entry that the field showed at first.
        QCOMPARE(RunOpenDatabaseDialog(nullptr, {"/data/old/SymbolDB.trv"}),
                 std::optional<std::string>(path.toStdString()));
    }

    // The values of a database whose directory is the environment's folder.
    DatabaseSettingsValues SettingsValues() const {
        DatabaseSettingsValues values;
        values.databaseFolder = "/src/db";
        // This folder does not exist until a test writes a file into it. A test that presses OK
        // must create it or put another existing folder into the field, or the dialog refuses.
        values.directories = env_->dir().path() + "src";
        values.wildcards = "*.c";
        values.editorPath = "Tools/EditorRelay";
        values.editorArgs = "%1";
        return values;
    }

    void settingsOkRemembersTheDirectoriesAndChecksThem() {
        env_->dir().Write("src/a.c", "");
        env_->dir().Write("other/b.c", "");
        const std::string other = env_->dir().path() + "other";
        // The folder stands in the middle of the history on purpose: after OK the list is other,
        // /x, /y, which shows both the move to the front and the removal of the old entry.
        WriteSetting(setting::kHistoryDirs, {"/x", other, "/y"});
        WhenModal([&](QWidget& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings  (Database: /src/db)"));
            QCOMPARE(Find<QComboBox>(dialog, 1050)->count(), 6);
            QCOMPARE(Find<QComboBox>(dialog, 1001)->count(), 9);
            // The field shows the database's own directories and not the first entry of the
            // history, which is /x here.
            QCOMPARE(Find<QComboBox>(dialog, 1000)->currentText(),
                     QString::fromStdString(env_->dir().path() + "src"));
            Find<QComboBox>(dialog, 1000)->setEditText(QString::fromStdString(other));
            Find<QComboBox>(dialog, 1003)->setEditText(QStringLiteral("*.h"));
            Find<QPushButton>(dialog, 1)->click();
        });
        const std::optional<DatabaseSettingsValues> values =
            RunSettingsDialog(nullptr, SettingsValues());
        QVERIFY(values.has_value());
        QCOMPARE(values->directories, other);
        QCOMPARE(values->altWildcards, std::string("*.h"));
        // The typed text moved to the front instead of standing twice.
        QCOMPARE(ReadSetting(setting::kHistoryDirs), std::vector<std::string>({other, "/x", "/y"}));
    }

    // The check box shows the database's analysis, and OK gives what it shows then.
    void settingsClassicAnalysisBoxFollowsTheValue() {
        env_->dir().Write("src/a.c", "");
        // Both start values are tried, so a result that ignored the box and gave a fixed value
        // would fail in one of the two rounds.
        for (const bool classic : {false, true}) {
            DatabaseSettingsValues given = SettingsValues();
            given.classicAnalysis = classic;
            WhenModal([&](QWidget& dialog) {
                auto* box = Find<QCheckBox>(dialog, 1063);
                QCOMPARE(box->text(), QStringLiteral("C&lassic analysis"));
                QCOMPARE(box->accessibleName(), QStringLiteral("Classic analysis"));
                QCOMPARE(box->isChecked(), classic);
                box->click();
                Find<QPushButton>(dialog, 1)->click();
            });
            const std::optional<DatabaseSettingsValues> values = RunSettingsDialog(nullptr, given);
            QVERIFY(values.has_value());
            QCOMPARE(values->classicAnalysis, !classic);
        }
    }

    void settingsRefusesADirectoryThatIsNone() {
        QString refusal;
        bool stillOpen = false;
        WhenModal([&](QWidget& dialog) {
            Find<QComboBox>(dialog, 1000)->setEditText(QStringLiteral("/no/such/folder"));
            AnswerMessageBox(refusal, [&](QWidget& owner) {
                stillOpen = owner.isVisible();
                Find<QPushButton>(owner, 2)->click();
            });
            Find<QPushButton>(dialog, 1)->click();
        });
        // The refused OK leaves nothing behind, and the Cancel after it gives no result. This
        // differs from the preferences dialog, which returns one after a refusal.
        QCOMPARE(RunSettingsDialog(nullptr, SettingsValues()), std::nullopt);
        QCOMPARE(refusal, QStringLiteral("'/no/such/folder' is not a directory."));
        QVERIFY(stillOpen);
    }

    void settingsCancelStoresNothing() {
        WriteSetting(setting::kHistoryDirs, {"/x"});
        WhenModal([](QWidget& dialog) {
            Find<QComboBox>(dialog, 1000)->setEditText(QStringLiteral("/typed"));
            Find<QPushButton>(dialog, 2)->click();
        });
        QCOMPARE(RunSettingsDialog(nullptr, SettingsValues()), std::nullopt);
        // The history is written on OK, so the text typed before Cancel does not show up in it.
        QCOMPARE(ReadSetting(setting::kHistoryDirs), std::vector<std::string>({"/x"}));
    }

    // A typed text that begins an entry of the box's list stays as typed: the list is
    // never completed into the field.
    void editableComboBoxesKeepWhatIsTyped() {
        // Sends real key strokes, because a completer reacts to typing and not to setEditText.
        // Selecting everything first lets the first key replace the text already there.
        const auto type = [](QWidget& dialog, int id, const std::string& text) {
            dialog.activateWindow();  // the field completes only while it has the focus
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QLineEdit* edit = Find<QComboBox>(dialog, id)->lineEdit();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(text));
        };
        env_->dir().Write("proj/view/a.c", "");
        const std::string proj = env_->dir().path() + "proj";
        // The history entry begins with the text typed below. Its folder exists too, so a
        // completed path would pass the directory check; comparing the result with proj is what
        // would reveal it.
        WriteSetting(setting::kHistoryDirs, {proj + "/view"});
        WhenModal([&](QWidget& dialog) {
            type(dialog, 1000, proj);
            type(dialog, 1001, "*.c");
            type(dialog, 1003, "*.h");
            Find<QPushButton>(dialog, 1)->click();
        });
        const std::optional<DatabaseSettingsValues> values =
            RunSettingsDialog(nullptr, SettingsValues());
        QVERIFY(values.has_value());
        QCOMPARE(values->directories, proj);
        QCOMPARE(values->wildcards, std::string("*.c"));
        QCOMPARE(values->altWildcards, std::string("*.h"));

        WhenModal([&](QWidget& dialog) {
            type(dialog, 31005, "/data/new");
            Find<QPushButton>(dialog, 1)->click();
        });
        // A completion would turn the typed text into the whole entry, /data/new/SymbolDB.trv.
        QCOMPARE(RunOpenDatabaseDialog(nullptr, {"/data/new/SymbolDB.trv"}),
                 std::optional<std::string>("/data/new"));
    }

    // Browsing shows the kept values again: typed wildcards go, a chosen icon stays.
    void settingsBrowseReplacesTheDirectoriesAndShowsTheKeptValues() {
        env_->dir().Write("chosen/a.c", "");
        const QString chosen = QString::fromStdString(env_->dir().path() + "chosen");
        WhenModal([&](QWidget& dialog) {
            auto* icon = Find<QComboBox>(dialog, 1050);
            icon->setCurrentIndex(4);
            // setCurrentIndex does not emit activated, which Qt sends when a user picks an entry,
            // so the test emits it itself. It has to come before the wildcards are typed, or
            // "*.typed" would be among the values taken.
            emit icon->activated(4);  // takes every control's value at once
            auto* wildcards = Find<QComboBox>(dialog, 1001);
            wildcards->setFocus();  // the user leaves the title prefix before typing
            wildcards->setEditText(QStringLiteral("*.typed"));
            WhenModal([&](QWidget& chooser) {
                auto* files = qobject_cast<QFileDialog*>(&chooser);
                QVERIFY(files != nullptr);
                files->selectFile(chosen);
                static_cast<QDialog*>(files)->accept();
                // Checked after the file dialog has closed, when the settings dialog has refilled
                // its controls. The path is copied into the lambda, because this callback outlives
                // the one that queues it.
                QTimer::singleShot(0, &dialog, [&dialog, chosen] {
                    QCOMPARE(Find<QComboBox>(dialog, 1000)->currentText(), chosen);
                    // "*.c" comes from SettingsValues; "*.typed" was entered after the values were
                    // taken and is therefore lost.
                    QCOMPARE(Find<QComboBox>(dialog, 1001)->currentText(), QStringLiteral("*.c"));
                    QCOMPARE(Find<QComboBox>(dialog, 1050)->currentIndex(), 4);
                    Find<QPushButton>(dialog, 1)->click();
                });
            });
            Find<QPushButton>(dialog, 3)->click();
        });
        const std::optional<DatabaseSettingsValues> values =
            RunSettingsDialog(nullptr, SettingsValues());
        QVERIFY(values.has_value());
        QCOMPARE(values->iconIndex, 4);
        QCOMPARE(values->wildcards, std::string("*.c"));
    }

    // A scan shows its progress over the window and holds the window's timer work
    // until it ends; the database is the one a scan without the dialog makes.
    void aScanShowsItsProgressAndEndsIt() {
        for (int file = 0; file < 40; ++file) {
            env_->dir().Write("src/f" + std::to_string(file) + ".c",
                              "int word" + std::to_string(file) + ";");
        }
        Startup startup;
        ScanProgress progress(startup.Scanner(), 0);
        QWidget window;
        std::vector<bool> busy;
        // Records each change of the busy state in order, so that the test can check the sequence
        // and not just the last value.
        progress.Attach(window, [&busy](bool now) { busy.push_back(now); });
        QString shown;
        // No line of the test runs an event loop before the check of the text, so this fires only
        // if events are handled while the database is scanned. The search goes through the
        // top-level widgets for a progress dialog that is visible at that moment.
        QTimer::singleShot(0, [&shown] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QProgressDialog*>(widget);
                    dialog != nullptr && dialog->isVisible()) {
                    shown = dialog->labelText();
                }
            }
        });
        auto database = startup.OpenDatabase(env_->dir().path() + "db/");
        database->SetDirectories(env_->dir().path() + "src");
        database->SetWildcards("*.c");
        database->FullRescanIfNeeded();
        QVERIFY2(shown.startsWith(QStringLiteral("Scanning the database's directories.\n")),
                 qPrintable(shown));
        // One scan gives exactly one start and one end; a missing end would leave the window's
        // timer work held back.
        QCOMPARE(busy, std::vector<bool>({true, false}));
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // topLevelWidgets lists hidden widgets too, so the dialog must have been deleted and
            // not just closed.
            QVERIFY(qobject_cast<QProgressDialog*>(widget) == nullptr);  // gone with the scan
        }
        std::vector<std::string> files;
        database->GetFiles(files);
        // All 40 files are in the database, so handling events during the scan did not cut it
        // short.
        QCOMPARE(files.size(), std::size_t{40});
    }

    void infoEndsWithOkOrShowTips() {
        ClickWhenModal(1);
        QCOMPARE(RunInfoDialog(nullptr), InfoChoice::kOk);
        ClickWhenModal(1005);
        QCOMPARE(RunInfoDialog(nullptr), InfoChoice::kShowTips);
    }

    void tipsWriteTheCheckBoxBackHoweverClosed() {
        struct Case {
            bool stored;
            std::function<void(QWidget&)> act;
            bool expected;
        };
        // Each case clicks the box once, which flips it. Closing with OK stores the flipped value;
        // after Escape the setting is what it was before: stored true, shown false after the
        // click, still true at the end.
        const Case cases[] = {
            {true,
             [](QWidget& d) {
                 Find<QCheckBox>(d, 1002)->click();
                 Find<QPushButton>(d, 1)->click();
             },
             false},
            {false,
             [](QWidget& d) {
                 Find<QCheckBox>(d, 1002)->click();
                 Find<QPushButton>(d, 1)->click();
             },
             true},
            {true,
             [](QWidget& d) {
                 Find<QCheckBox>(d, 1002)->click();
                 QTest::keyClick(&d, Qt::Key_Escape);
             },
             true},
            {false,
             [](QWidget& d) {
                 Find<QCheckBox>(d, 1002)->click();
                 QTest::keyClick(&d, Qt::Key_Escape);
             },
             false},
        };
        for (const Case& c : cases) {
            WriteSetting(setting::kShowTips, c.stored);
            // Starts as the opposite of the stored value, so the comparison below fails if the
            // callback never ran.
            bool initial = !c.stored;
            QString text;
            WhenModal([&](QWidget& dialog) {
                initial = Find<QCheckBox>(dialog, 1002)->isChecked();
                text = Find<QPlainTextEdit>(dialog, 1003)->toPlainText();
                // Comes last in the callback because it changes the box and closes the dialog; the
                // state and the text must be read before it.
                c.act(dialog);
            });
            ShowTipsDialog(nullptr);
            QCOMPARE(initial, c.stored);
            QVERIFY(text.startsWith("'Trovine...' is best suited"));
            QVERIFY(!text.contains(QLatin1Char('\r')));
            QCOMPARE(ReadSetting(setting::kShowTips), c.expected);
        }
    }
};

}  // namespace trovine

// Makes a main that creates the application object and runs the private slots as tests. The moc
// file is included after it because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(trovine::DialogsTest)
#include "DialogsTest.moc"
