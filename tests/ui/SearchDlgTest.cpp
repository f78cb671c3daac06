// The main window under the offscreen platform: its controls, their names and how they
// follow the window's size.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <functional>
#include <memory>

#include "Utils/Message.h"
#include "app/DatabaseParameters.h"
#include "app/Settings.h"
#include "index/WordIndex.h"
#include "platform/AppProfile.h"
#include "platform/Clock.h"
#include "tests/support/TempDir.h"
#include "ui/Images.h"
#include "ui/MainWindowDesign.h"
#include "ui/SearchDlg.h"
#include "ui/WidgetLayoutTarget.h"

namespace trovine {

// Checks the main window's controls on small databases filled by hand, with no source scan behind
// them. OpenWindow builds an index with the words a test needs and passes it to a new window; the
// test then types, clicks or resizes and reads the controls by number. Time comes from a counter
// that the tests move forward themselves, so pauses in typing do not depend on the machine's
// speed. The environment is shared by all tests of the class, so a test that changes a profile key
// sets it back before it ends. Modal boxes are answered by timers queued before the action that
// opens them.
class SearchDlgTest : public QObject {
    Q_OBJECT

private:
    // A window on a database of the words given, each found in code in one file.
    // prepare runs on the database's folder before the window opens.
    std::unique_ptr<CSearchDlg> OpenWindow(
        const std::vector<std::string>& words = {},
        const std::function<void(const std::string&)>& prepare = {}) {
        // The counter is raised first, so the folders are db1/, db2/ and so on. A test can
        // therefore never find words that an earlier one stored.
        const std::string folder = env_.dir() / ("db" + std::to_string(++databases_) + "/");
        auto database = WordIndex::Open(folder);
        // Runs after the database is open but before the window exists, so that what it writes is
        // there when the window reads its parameters.
        if (prepare) {
            prepare(folder);
        }
        // Registers the path to get the number that each record needs. No test opens a.c, so the
        // file itself is not created.
        const std::uint16_t file = database->RegisterFile(env_.dir() / "a.c");
        for (const std::string& word : words) {
            // Marked as found in code and not in strings or comments, so the word leaves the index
            // list once Code is unchecked.
            database->AddItem(word, ItemRecord{file, 1, 0, FlagCode | FlagLevel0});
        }
        database->Save();
        return std::make_unique<CSearchDlg>(std::move(database), folder);
    }
    // Reads the rows from top to bottom, so comparisons with it check the order of the words as
    // well as their presence.
    static QStringList IndexList(QWidget& window) {
        QStringList words;
        auto* list = window.findChild<QListWidget*>(ControlName(1018));
        for (int row = 0; row < list->count(); ++row) {
            words << list->item(row)->text();
        }
        return words;
    }
    // Lets the window's 100 ms timer run once the clock has moved on by milliseconds.
    void Pause(std::uint32_t milliseconds) {
        // The clock moves first; the real wait then gives the window's timer time for one tick, at
        // which it sees the new time. In the other order the tick would still read the old time.
        now_ += milliseconds;
        QTest::qWait(150);
    }
    static QWidget* Control(QWidget& window, int id) {
        // Null when the window has no control of that number. The name test relies on this; the
        // others use the result directly.
        return window.findChild<QWidget*>(ControlName(id));
    }

    // A plain member, not rebuilt in init: profile settings and folders last for the whole run,
    // which is why tests that write a setting clear it again.
    testing::IsolatedEnvironment env_;
    std::uint32_t now_ = 1000;
    int databases_ = 0;  // each window gets a database of its own

private slots:
    void init() {
        // Goes before any window is made, so that the window takes all its times from now_. The
        // lambda holds this, hence the reset in cleanup.
        SetTickSource([this] { return now_; });
        WriteProfileInt("Settings", "ShowTips", 0);  // no Tips dialog over the tests
    }
    void cleanup() { SetTickSource({}); }

    void typingFillsTheIndexListAtOnceOrAfterAPause() {
        auto window = OpenWindow({"abc", "abcde", "abd", "xyz", "x_type", "y_type"});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The words come sorted, not in the order they were added: "x_type" stands before "xyz"
        // because "_" comes before "y".
        QCOMPARE(IndexList(*window),
                 QStringList({"abc", "abcde", "abd", "x_type", "xyz", "y_type"}));
        auto* edit = window->findChild<QComboBox*>(ControlName(1022))->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "xy");
        // The timer ticks during this wait, but now_ stands still, so for the window no pause in
        // typing has passed yet.
        QTest::qWait(150);
        QCOMPARE(IndexList(*window).first(), QString("abc"));  // a short text waits
        // Moves the clock from 1000 to 1600, which is enough of a pause for the two letters to
        // take effect.
        Pause(600);
        QCOMPARE(IndexList(*window).first(), QString("xyz"));
        QTest::keyClicks(edit, "z");
        // Selects the text so that the next keys replace it instead of being added to "xyz".
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "abcd");
        // No Pause in between: four characters are enough to fill the list while typing, where two
        // had to wait.
        QCOMPARE(IndexList(*window).first(), QString("abcde"));  // a long text fills at once
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "*_type");
        // "*_type" is longer than "abcd" and still waits, so the wildcard decides here and not the
        // length.
        QCOMPARE(IndexList(*window).first(), QString("abcde"));  // a pattern waits
        Pause(600);
        // A pattern leaves only the words that match it, wherever they stand in the sorted index.
        QCOMPARE(IndexList(*window), QStringList({"x_type", "y_type"}));
    }

    // A word listed before stands in the drop-down list; typing its beginning keeps the
    // typed text, and the index list stands where that text leads.
    void theWordBoxKeepsWhatIsTyped() {
        auto window = OpenWindow({"MATCH", "MatchesPattern", "other"});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Puts the word into the box's drop-down list, from which an editable combo box would by
        // default complete what is typed.
        window->ListItemsOfWord("MatchesPattern", true);
        auto* combo = window->findChild<QComboBox*>(ControlName(1022));
        combo->lineEdit()->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "Match");
        QCOMPARE(combo->currentText(), QStringLiteral("Match"));
        // Completion inside the line would add "esPattern" as selected text, so an empty selection
        // shows that it is off.
        QCOMPARE(combo->lineEdit()->selectedText(), QString());
        // The index list is searched without regard to case: "Match" leads to MATCH, the first
        // word that begins with it.
        QCOMPARE(window->findChild<QListWidget*>(ControlName(1018))->currentItem()->text(),
                 QStringLiteral("MATCH"));
    }

    void downArrowMovesToTheNextWordOfTheIndexList() {
        auto window = OpenWindow({"alpha", "beta", "gamma"});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* edit = window->findChild<QComboBox*>(ControlName(1022))->lineEdit();
        auto* list = window->findChild<QListWidget*>(ControlName(1018));
        window->activateWindow();
        // Without an active window no widget has the focus, and the last check could not hold.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus();
        QCOMPARE(list->currentRow(), 0);
        // The key goes to the word box, yet it is the list that moves, from row 0 to row 1, and
        // takes over the focus for further arrow keys.
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(list->hasFocus());
    }

    void uncheckingTheLastCategoryChecksAnother() {
        auto window = OpenWindow({"alpha"});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* code = window->findChild<QCheckBox*>(ControlName(1028));
        auto* strings = window->findChild<QCheckBox*>(ControlName(1027));
        auto* comments = window->findChild<QCheckBox*>(ControlName(1026));
        // All three categories start checked, so after these two clicks Code is the last one left.
        strings->click();
        comments->click();
        QVERIFY(code->isChecked());
        code->click();
        QVERIFY(!code->isChecked());
        QVERIFY(strings->isChecked());                // Strings is checked again
        // The list follows the check boxes without a pause or a key press: with Strings alone
        // checked, a word recorded as code is gone.
        QCOMPARE(IndexList(*window), QStringList());  // alpha occurs in code only
    }

    void theTabsShowTheirOwnControls() {
        auto window = OpenWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* tabs = window->findChild<QTabWidget*>(ControlName(1043));
        // isVisible is true only if the window itself is shown too, which is why the test waits
        // for the window first.
        const auto shown = [&](int id) { return Control(*window, id)->isVisible(); };
        QVERIFY(shown(1033) && shown(1035) && shown(1034));
        QVERIFY(!shown(1047) && !shown(1042) && !shown(1061));
        tabs->setCurrentIndex(1);
        // The same six controls as before with the roles exchanged, so a control that showed on
        // both tabs would fail one of the two checks.
        QVERIFY(!shown(1033) && !shown(1035) && !shown(1034));
        QVERIFY(shown(1047) && shown(1042) && shown(1061));
    }

    void everyControlHasItsNameAndAnAccessibleName() {
        auto window = OpenWindow();
        // Goes through the design table rather than a list of its own, so a control added there is
        // checked without a change here.
        for (const ControlDesign& design : MainWindowControls()) {
            QWidget* control = Control(*window, design.id);
            QVERIFY2(control != nullptr, qPrintable(ControlName(design.id)));
            // Hidden controls, separators and static texts must exist under their names but need
            // no accessible name of their own.
            if (!design.hidden && design.kind != ControlKind::kSeparator &&
                design.kind != ControlKind::kStaticText) {
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(ControlName(design.id)));
                // An ampersand in a caption marks the shortcut letter; a screen reader would read
                // it out, so it must be removed from the name.
                QVERIFY(!control->accessibleName().contains(QLatin1Char('&')));
            }
        }
    }

    void controlsFollowTheWindowsSize() {
        auto window = OpenWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The last size is narrower than the one before it, so the controls have to follow when
        // the window shrinks as well as when it grows.
        for (const QSize size : {QSize(1100, 700), QSize(1400, 900), QSize(1024, 700)}) {
            window->resize(size);
            QCoreApplication::processEvents();
            const QRect preview = Control(*window, 1030)->geometry();
            // QRect::right() is the last pixel inside, one less than left plus width, hence the +
            // 1. At a width of 1100 the preview ends at 1092, leaving a margin of 8.
            QCOMPARE(preview.right() + 1, size.width() - 8);
            QCOMPARE(Control(*window, 1023)->geometry().bottom() + 1, size.height() - 10);
            // The index list stays put: it has the same rectangle at all three sizes.
            QCOMPARE(Control(*window, 1018)->geometry(), QRect(8, 76, 230, 340));
        }
    }

    void acceleratorsClickTheirButtonsEvenWhenHidden() {
        auto window = OpenWindow();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        for (const Accelerator& accelerator : MainWindowAccelerators()) {
            auto* button = window->findChild<QAbstractButton*>(ControlName(accelerator.id));
            // Made before the key press, as a spy records only the signals sent after it was
            // connected.
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            // A modal dialog would keep keySequence from returning. The timer fires in the
            // dialog's own loop and closes it; with no dialog open it does nothing.
            QTimer::singleShot(0, [] {  // a command's dialog (Find in Result) goes again
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    dialog->close();
                }
            });
            // The command before may have left the window inactive, and then the shortcut would
            // not reach its button.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QTest::keySequence(window.get(), QKeySequence(QString::fromLatin1(accelerator.key)));
            // Exactly one click: two would mean that the key is bound twice, none that a button on
            // the hidden tab does not react.
            QVERIFY2(clicks.count() == 1, accelerator.key);
        }
    }

    // A command that fails shows its message over the window, which goes on as it was.
    void aFailingSearchIsShownAndTheWindowGoesOn() {
        auto window = OpenWindow({"alpha"});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A full rescan is now due, and this database has no scanner: the search fails.
        window->Database().SetDirectories(env_.dir().path());
        QString shown;
        // Queued before the typing, because the message box opens inside keyClicks and holds it
        // there until the box is closed.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        auto* edit = window->findChild<QComboBox*>(ControlName(1022))->lineEdit();
        // Four letters, so the search runs at once and the failure comes during this call, not at
        // a later tick of the timer.
        QTest::keyClicks(edit, "alph");
        QVERIFY(shown.contains("no scanner is available"));
        QVERIFY(window->isVisible());
        QCOMPARE(IndexList(*window), QStringList({"alpha"}));  // as it was
    }

    void theCheckBoxesStartAsTheProfileSays() {
        // Written before the window is made, which reads them while it sets up its check boxes.
        // The keys left unset show the defaults.
        WriteProfileInt("Settings", "AutoExpand", 0);
        WriteProfileInt("Settings", "AltFiles", 1);
        WriteProfileInt("Settings", "AddStrings", 0);
        auto window = OpenWindow();
        const auto checked = [&](int id) {
            return window->findChild<QCheckBox*>(ControlName(id))->isChecked();
        };
        QVERIFY(!checked(1033));                                    // AutoExpand
        QVERIFY(checked(1044));                                     // Alt. Files
        QVERIFY(checked(1046));                                     // Alt. Font, by default
        QVERIFY(checked(1057));                                     // Imports, by default
        QVERIFY(checked(1035));                                     // Globals first, by default
        QVERIFY(checked(1028) && !checked(1027) && checked(1026));  // Code, Strings, Comments
        QVERIFY(!checked(1051));                                    // Level0
        for (const char* key : {"AutoExpand", "AltFiles", "AddStrings"}) {
            WriteProfileString("Settings", key, "");  // back to the defaults for the others
        }
    }

    // A command that fails (here a changed-files rescan of a database without a scanner)
    // shows its message over the window, which goes on.
    void aFailingCommandIsShownAndTheWindowGoesOn() {
        auto window = OpenWindow({"alpha"});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QString shown;
        // Two timers, one inside the other: the first finds the rescan dialog, the second the
        // message box that the dialog's button brings up. The inner one is queued before the
        // click, since that click is blocked by the box.
        QTimer::singleShot(0, [&] {
            QWidget* rescan = QApplication::activeModalWidget();
            QVERIFY(rescan != nullptr);
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    shown = box->text();
                    box->accept();
                }
            });
            rescan->findChild<QAbstractButton*>(ControlName(1))->click();  // Fast Rescan
        });
        qobject_cast<QAbstractButton*>(Control(*window, 1038))->click();
        QVERIFY(shown.contains("no scanner is available"));
        QVERIFY(window->isVisible());
        QCOMPARE(IndexList(*window), QStringList({"alpha"}));
    }

    void thePicturesAreBuiltIn() {
        QCOMPARE(SplashPicture().size(), QSize(257, 235));
        QList<QImage> icons;
        for (int appIcon = 0; appIcon <= 5; ++appIcon) {
            const QImage icon = AppIcon(appIcon).pixmap(32).toImage();
            // QImage compares pixels, so two numbers that gave the same picture would be noticed;
            // the list holds the icons seen so far.
            QVERIFY(!icon.isNull() && !icons.contains(icon));  // six different icons
            icons.append(icon);
        }
        // A number outside 0 to 5 gives icon 0, so a bad value in a database's parameters still
        // leaves the window with an icon.
        QCOMPARE(AppIcon(9).pixmap(32).toImage(), AppIcon(0).pixmap(32).toImage());
        for (const ButtonFace face : {ButtonFace::kUp, ButtonFace::kDown, ButtonFace::kFocus}) {
            QCOMPARE(SearchButtonFace(face).size(), QSize(22, 22));
        }
    }

    void theIconAndTheTopmostStateFollowTheSettings() {
        WriteProfileInt("Settings", "AlwaysOnTop", 1);
        // The icon belongs to the database and is written into its folder, while the topmost state
        // is a setting of the whole program.
        auto window = OpenWindow(
            {}, [](const std::string& folder) { WriteAppIcon(DatabaseParameters(folder), 3); });
        // Cleared as soon as the window exists, which has read it by then. The flag is checked
        // afterwards and must still be set.
        WriteProfileString("Settings", "AlwaysOnTop", "");
        QCOMPARE(window->windowIcon().pixmap(32).toImage(), AppIcon(3).pixmap(32).toImage());
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        auto* search = window->findChild<QAbstractButton*>(ControlName(1061));
        QCOMPARE(search->size(), QSize(22, 22));
        QCOMPARE(search->accessibleName(), QStringLiteral("SEARCH"));
    }

    void switchingDatabasesKeepsTheOldOneWhenTheNewOneFails() {
        auto window = OpenWindow({"alpha"});
        const std::string first = window->Database().GetDatabasePath();
        // Stands in for the normal way of opening a database, so that a path with "locked" in it
        // fails on demand by raising a MessageException.
        window->SetDatabaseOpener([](const std::string& folder) -> std::unique_ptr<WordIndex> {
            if (folder.find("locked") != std::string::npos) {
                RaiseMessage("The database is locked.");
            }
            return WordIndex::Open(folder);
        });
        // The error reaches the caller, and the window must still hold the old database: path and
        // index list are compared with what they were.
        QVERIFY_THROWS_EXCEPTION(MessageException,
                                 window->SwitchDatabase(env_.dir() / "locked.trv"));
        QCOMPARE(window->Database().GetDatabasePath(), first);
        QCOMPARE(IndexList(*window), QStringList({"alpha"}));

        // Written to the folder other/ before the switch, so that the title and the icon are there
        // to be read when that database is opened.
        WriteParameter(DatabaseParameters(env_.dir() / "other/"), setting::kAppWndTitle, "Other");
        WriteAppIcon(DatabaseParameters(env_.dir() / "other/"), 1);
        window->SwitchDatabase(env_.dir() / "other.trv");
        // The name other.trv stands for the folder other/: the database reports the folder, while
        // the history below keeps the name as it was given.
        QCOMPARE(window->Database().GetDatabasePath(), env_.dir() / "other/");
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Other")));
        QCOMPARE(window->windowIcon().pixmap(32).toImage(), AppIcon(1).pixmap(32).toImage());
        QCOMPARE(IndexList(*window), QStringList());
        const std::vector<std::string> history = ReadSetting(setting::kDatabasePathHistory);
        QCOMPARE(history.front(), env_.dir() / "other.trv");

        // The folder form of the path is recognised as the database already open. Without that,
        // the history would gain a second entry for it.
        window->SwitchDatabase(env_.dir() / "other/");  // the open one: nothing happens
        QCOMPARE(ReadSetting(setting::kDatabasePathHistory), history);
    }

    void closingKeepsTheWindowsStateAndAMinimisedOneItsPlacement() {
        auto window = OpenWindow();
        const DatabaseParameters parameters(window->Database().GetDatabasePath());
        window->ShowAsPlaced();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->showNormal();
        // Set after showNormal, since a maximised window would not keep this geometry as its own.
        window->setGeometry(40, 50, 1100, 720);
        window->findChild<QCheckBox*>(ControlName(1033))->setChecked(false);  // AutoExpand
        window->findChild<QTabWidget*>(ControlName(1043))->setCurrentIndex(1);
        window->close();
        QVERIFY(!ReadSetting(setting::kAutoExpand));
        QCOMPARE(ReadFileView(), ItemView::kLogical);
        // The stored form is left, top, right, bottom: 40 + 1100 = 1140 and 50 + 720 = 770.
        const WindowRect rect{40, 50, 1140, 770};
        QCOMPARE(ReadWindowRect(setting::kSection, setting::kWindowRect.key), rect);
        const ScreenSize screen{window->screen()->geometry().width(),
                                window->screen()->geometry().height()};
        // The placement is also kept with the database, so it is read back from there as well as
        // from the general settings.
        const WindowPlacement placed = ReadWindowPlacement(parameters, screen);
        QVERIFY(!placed.maximized);
        QCOMPARE(placed.rect, rect);

        window->ShowAsPlaced();  // where it was left
        QCOMPARE(window->geometry(), QRect(40, 50, 1100, 720));
        window->showMinimized();
        window->close();
        // A minimised window has no useful place on the screen, so closing it must leave the
        // rectangle of its normal state stored.
        QCOMPARE(ReadWindowPlacement(parameters, screen).rect, rect);
        WriteProfileString("Settings", "AutoExpand", "");
        WriteProfileString("Settings", "FileView", "");
    }

    void copyPutsTheSelectionAndItsLocationOnTheClipboard() {
        auto window = OpenWindow();
        auto* preview = window->findChild<QPlainTextEdit*>(ControlName(1030));
        // Filled in by hand, as no file is previewed here; the copy takes its location from this
        // box and from the cursor's line.
        window->findChild<QLineEdit*>(ControlName(1004))->setText(QStringLiteral("/src/a.cpp"));
        preview->setPlainText(QStringLiteral("one\ntwo\nthe foo line\n"));
        QTextCursor cursor(preview->document()->findBlockByNumber(2));
        // From the start of "the foo line" this goes to the "f" of foo; the next move keeps the
        // anchor there and so selects the three letters.
        cursor.movePosition(QTextCursor::NextWord);
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        preview->setTextCursor(cursor);
        qobject_cast<QAbstractButton*>(Control(*window, 1024))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("// /src/a.cpp(3)\nfoo\n"));
    }

    void escapeMinimisesTheWindow() {
        auto window = OpenWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(window->isMinimized());
        // To Qt a minimised window is still visible; a window that Escape had closed or hidden
        // would fail here.
        QVERIFY(window->isVisible());
    }
};

}  // namespace trovine

// Creates the application object and runs the slots in the order they are declared, with init and
// cleanup around each.
QTEST_MAIN(trovine::SearchDlgTest)
#include "SearchDlgTest.moc"
