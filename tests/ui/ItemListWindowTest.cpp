// The item list and the preview in the main window, under the offscreen platform, on a
// small source tree indexed with the real language handlers: listing a word, the views,
// Next, the finds, the editor, back and forward, and saving from the preview.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <sys/stat.h>
#include <utime.h>

#include <QProcess>
#include <QStandardPaths>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "Utils/Log.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "editorrelay/RpcClient.h"
#include "tests/support/TempDir.h"
#include "ui/KoListBox.h"
#include "ui/MainWindowDesign.h"
#include "ui/SearchDlg.h"
#include "ui/WidgetLayoutTarget.h"

namespace trovine {

namespace {

// Drives a whole search window over two small sources and checks what its controls show. Before
// each test a new temporary folder, database and window are made, and afterwards they are taken
// down in the opposite order. The tests reach controls by number, act through clicks, keys or
// direct calls, then compare the list, the path box, the preview and the files on disk. Dialogs
// block the call that opens them, so a test first queues a timer that will answer the dialog and
// then triggers it. Expected rows, columns and offsets are counted from the two source texts, so
// editing either text moves them.
constexpr const char* kFoo =
    "int m_count = 0;\n"
    "int CFoo::Bar(int x)\n"
    "{\n"
    "    return m_count+1;\n"
    "}\n";
constexpr const char* kUser =
    "void Use()\n"
    "{\n"
    "    CFoo foo;\n"
    "    foo.Bar(m_count);\n"
    "}\n";

// Answers the next message box with button and records its text.
void AnswerMessageBox(QString& text, QMessageBox::StandardButton button) {
    // Must be called before the action that opens the box: the box's own event loop runs the timer
    // while the action is still blocked. text is captured by reference, so it has to live until
    // the box is answered.
    QTimer::singleShot(0, qApp, [&text, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        text = box->text();
        box->button(button)->click();
    });
}

}  // namespace

// Qt Test runs init before and cleanup after each private slot, so no listing, edit or setting of
// one test reaches the next.
class ItemListWindowTest : public QObject {
    Q_OBJECT

private:
    // Held in optionals so that init can build them anew for each test. The order matters: the
    // window's database lies in the folder that env_ owns, so env_ is made first and goes last.
    std::optional<testing::IsolatedEnvironment> env_;
    std::optional<Startup> startup_;
    std::unique_ptr<CSearchDlg> window_;

    std::string Path(const std::string& name) const { return env_->dir() / ("src/" + name); }
    template <typename Control = QWidget>
    Control* Find(int id) const {
        // Gives null when no child of that type has the name. The callers use the result
        // unchecked, so a wrong id or control type ends in a crash rather than in a failed
        // comparison.
        return window_->findChild<Control*>(ControlName(id));
    }
    // Takes the text of all list lines, file headers and separators included, so an index into the
    // result is also a row of the list's model. SelectedLine and the tests that set the current
    // row depend on this.
    QStringList Lines() const {
        QStringList lines;
        for (const ItemLine& line : Find<CKoListBox>(1021)->Lines()) {
            lines << QString::fromStdString(line.display);
        }
        return lines;
    }
    // An empty string stands for a list without a current row, so a comparison with the expected
    // line fails cleanly instead of reading past the list.
    QString SelectedLine() const {
        const QModelIndex current = Find<CKoListBox>(1021)->currentIndex();
        return current.isValid() ? Lines().at(current.row()) : QString();
    }
    QPlainTextEdit* Preview() const { return Find<QPlainTextEdit>(1030); }
    QString PreviewSelection() const { return Preview()->textCursor().selectedText(); }
    // Returns after the connected slots have run, so the result can be compared on the next line.
    // A disabled button ignores the call, and a button that opens a dialog keeps it waiting until
    // the dialog closes.
    void Click(int id) const { Find<QAbstractButton>(id)->click(); }

private slots:
    void init() {
        // First of all, so that the setting written next and the source files land in this test's
        // own environment.
        env_.emplace();
        WriteSetting(setting::kShowTips, false);
        env_->dir().Write("src/foo.cpp", kFoo);
        env_->dir().Write("src/use.cpp", kUser);
        startup_.emplace();
        // The directories and the wildcards have to be set before the rescan, which indexes what
        // they select: foo.cpp and use.cpp.
        auto database = startup_->OpenDatabase(env_->dir() / "db/");
        database->SetDirectories(env_->dir() / "src");
        database->SetWildcards("*.cpp");
        database->FullRescanIfNeeded();
        // The window takes over the database. From here on the tests reach it through
        // window_->Database().
        window_ = std::make_unique<CSearchDlg>(std::move(database), env_->dir() / "db/");
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        // The window goes first because it owns the open database; the folder holding the database
        // and the sources goes last.
        window_.reset();
        startup_.reset();
        env_.reset();
    }

    // AutoExpand expands the short list and Next previews the first occurrence outside
    // any function, its whole line selected.
    void listingAWordExpandsItsFilesAndPreviewsTheFirstOccurrence() {
        window_->ListItemsOfWord("m_count", true);
        QCOMPARE(Find<QTabWidget>(1043)->tabText(0), QStringLiteral("File View [2 files]"));
        // Nine leading spaces mark an occurrence. Headers of files and functions are indented
        // less, so the filter counts occurrences alone.
        QCOMPARE(Lines().filter(QRegularExpression("^ {9}")).size(), 3);
        QCOMPARE(SelectedLine(), QStringLiteral("         int m_count = 0;"));
        QCOMPARE(Find<QLineEdit>(1004)->text(), QString::fromStdString(Path("foo.cpp")));
        QCOMPARE(PreviewSelection(), QStringLiteral("int m_count = 0;\u2029"));

        // With "Globals first" on, scope counts before file: from the global line in foo.cpp the
        // first step goes to use.cpp, and the second comes back to foo.cpp for the use inside
        // CFoo::Bar.
        Click(1023);  // Next: the uses inside functions follow, from the top
        QCOMPARE(SelectedLine(), QStringLiteral("         foo.Bar(m_count);"));
        Click(1023);
        QCOMPARE(SelectedLine(), QStringLiteral("         return m_count+1;"));
        // One button serves both ways: it collapses a list that is expanded, as here, and expands
        // one that is collapsed, as in the single click test.
        Click(1034);  // Collapse All
        QVERIFY(Lines().filter(QRegularExpression("^ {9}")).isEmpty());
    }

    // Enter in the word box lists the word; the item list then has the focus, "Next"
    // is the default button, and Enter there steps on from the line the user chose.
    void enterOnTheItemListGoesToTheNextOccurrence() {
        Find<QCheckBox>(1035)->click();  // Globals first off: Next goes down the list
        window_->activateWindow();
        // A widget reports the keyboard focus only while its window is active, so the hasFocus
        // check below needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QLineEdit* edit = Find<QComboBox>(1022)->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "m_count");
        QTest::keyClick(edit, Qt::Key_Return);
        auto* list = Find<CKoListBox>(1021);
        QVERIFY(list->hasFocus());
        // Rows are collected rather than fixed numbers used, because header lines stand between
        // the occurrences.
        std::vector<int> occurrences;
        for (int row = 0; row < Lines().size(); ++row) {
            if (Lines()[row].startsWith(QStringLiteral("         "))) {
                occurrences.push_back(row);
            }
        }
        QCOMPARE(occurrences.size(), std::size_t{3});
        QCOMPARE(list->currentIndex().row(), occurrences[0]);
        // visualRect answers in the viewport's coordinates, so the click must go to the viewport
        // and not to the list itself.
        const QRect second = list->visualRect(list->model()->index(occurrences[1], 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(list->currentIndex().row(), occurrences[1]);
        // Long enough for the timer to fire at least once; a tick that moved the default button or
        // the current line would show in the checks that follow.
        QTest::qWait(250);  // the window's timer runs in between
        QVERIFY(Find<QPushButton>(1023)->isDefault());
        QVERIFY(!Find<QPushButton>(1019)->isDefault());
        // The step starts from the clicked row: from the second occurrence to the third. A list
        // that still counted from the first would land on the second again.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(list->currentIndex().row(), occurrences[2]);
    }

    void theLogicalViewGroupsAndOnlyCallsListsTheCalls() {
        // Bar occurs twice: in its definition in foo.cpp, outside any function, and as a call
        // inside Use in use.cpp.
        window_->ListItemsOfWord("Bar", true);
        // Tab 1 is the logical view. Changing the tab lists the current word again in the other
        // form, without a new search call.
        Find<QTabWidget>(1043)->setCurrentIndex(1);
        // The definition stands at the top, above the uses grouped by their function.
        QCOMPARE(Lines(), QStringList({"         int CFoo::Bar(int x)",
                                       " -------------------------------------------------------",
                                       "    void Use()", "         foo.Bar(m_count);"}));
        // The filter is a toggle. With it on, the call stays and the definition drops out; the
        // second click below takes it off again.
        Find<QAbstractButton>(1047)->click();  // Only Calls
        QVERIFY(Lines().contains(QStringLiteral("         foo.Bar(m_count);")));
        QVERIFY(!Lines().contains(QStringLiteral("         int CFoo::Bar(int x)")));
        Find<QAbstractButton>(1047)->click();
        Find<QTabWidget>(1043)->setCurrentIndex(0);
    }

    // The file view's count belongs to the file view's listing: the calls view has none.
    void theCallsViewHasNoCountOfFilesInTheTabTitle() {
        window_->ListItemsOfWord("m_count", true);
        QCOMPARE(Find<QTabWidget>(1043)->tabText(0), QStringLiteral("File View [2 files]"));
        Find<QTabWidget>(1043)->setCurrentIndex(1);
        Find<QAbstractButton>(1047)->click();  // Only Calls
        // The title of tab 0 is read while tab 1 is in front: the count must go from it although
        // the file view is not the one shown.
        QCOMPARE(Find<QTabWidget>(1043)->tabText(0), QStringLiteral("File View"));
        Find<QAbstractButton>(1047)->click();
        Find<QTabWidget>(1043)->setCurrentIndex(0);
    }

    // Nothing of the old database's listing stays after another database is opened.
    void openingAnotherDatabaseClearsTheListingAndThePreview() {
        window_->ListItemsOfWord("m_count", true);
        // Makes sure there is something to clear; otherwise the empty checks after the switch
        // would prove nothing.
        QVERIFY(!Lines().isEmpty());
        QVERIFY(!Preview()->toPlainText().isEmpty());
        // No such database exists yet, so an empty one is opened, and whatever text remained in
        // the window could come only from the old one.
        window_->SwitchDatabase(env_->dir() / "other.trv");
        QCOMPARE(Lines(), QStringList());
        QCOMPARE(Find<QTabWidget>(1043)->tabText(0), QStringLiteral("File View"));
        // With no lines there is nothing to expand, so the button has to be disabled too.
        QVERIFY(!Find<QAbstractButton>(1034)->isEnabled());  // Expand All
        QCOMPARE(Find<QLineEdit>(1004)->text(), QString());
        QCOMPARE(Find<QLabel>(1032)->text(), QString());
        QCOMPARE(Preview()->toPlainText(), QString());
    }

    void findSelectionAndFindContextListTheirWords() {
        window_->ListItemsOfWord("m_count", true);  // previews foo.cpp
        QTextCursor caret(Preview()->document()->findBlockByNumber(3));
        // m_count starts at offset 11, after four spaces and "return ". Offset 14 is thus between
        // "m_c" and "ount", and the button has to find both ends of the word by itself.
        caret.setPosition(caret.position() + 14);  // inside "m_count+1", nothing selected
        Preview()->setTextCursor(caret);
        Click(1036);  // Find Sel.
        QCOMPARE(window_->findChild<QComboBox*>(ControlName(1022))->currentText(),
                 QStringLiteral("m_count"));

        Find<QTabWidget>(1043)->setCurrentIndex(1);
        window_->ListItemsOfWord("m_count", true);
        // Four spaces mark the function header of the logical view, nine an occurrence. The exact
        // text picks the header and not a line of code.
        const int context = Lines().indexOf(QStringLiteral("    int CFoo::Bar(int x)"));
        QVERIFY(context >= 0);
        Find<CKoListBox>(1021)->setCurrentIndex(Find<CKoListBox>(1021)->model()->index(context, 0));
        Click(1042);  // Find Context
        // The word comes from the header "int CFoo::Bar(int x)": return type, class and parameters
        // are left out.
        QCOMPARE(window_->findChild<QComboBox*>(ControlName(1022))->currentText(),
                 QStringLiteral("Bar"));
        Find<QTabWidget>(1043)->setCurrentIndex(0);
    }

    void findInResultKeepsTheMatchingLinesOrSaysNotFound() {
        window_->ListItemsOfWord("m_count", true);
        Find<QTabWidget>(1043)->setCurrentIndex(1);
        const QStringList before = Lines();
        // Queued before the key press, since the dialog blocks keySequence until it is closed.
        QTimer::singleShot(0, qApp, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            dialog->findChild<QLineEdit*>(ControlName(1062))->setText(QStringLiteral("zzz"));
            QString refused;
            AnswerMessageBox(refused, QMessageBox::Ok);
            dialog->findChild<QAbstractButton*>(ControlName(1))->click();
            QTimer::singleShot(0, qApp, [dialog, &refused] {
                QCOMPARE(refused, QStringLiteral("Term 'zzz' not found in result."));
                dialog->findChild<QLineEdit*>(ControlName(1062))->setText(QStringLiteral("+1"));
                dialog->findChild<QAbstractButton*>(ControlName(1))->click();
            });
        });
        // Returns once the dialog has closed, so the list can be compared directly afterwards.
        QTest::keySequence(window_.get(), QKeySequence(QStringLiteral("Ctrl+F")));
        QVERIFY(Lines() != before);
        // "+1" is found as plain text: of the three occurrences only the return line contains it.
        QCOMPARE(Lines().filter(QRegularExpression("^ {9}")),
                 QStringList({"         return m_count+1;"}));
        Find<QTabWidget>(1043)->setCurrentIndex(0);
    }

    // F6 starts the editor with the file, line, word and flag as separate arguments.
    void openStartsTheEditorWithTheLocation() {
        const std::string record = env_->dir() / "arguments.txt";
        // The script writes one argument per line to a second file and then renames it. The test
        // polls for arguments.txt, and the rename keeps it from reading half a list.
        env_->dir().Write("editor.sh",
                          "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                              record + ".part' && mv '" + record + ".part' '" + record +
                              "'\n");  // whole or not at all
        ::chmod((env_->dir() / "editor.sh").c_str(), 0755);
        // Written after the window was made, which shows that the editor's path is read when F6 is
        // pressed.
        WriteSetting(setting::kEditorPath, env_->dir() / "editor.sh");
        window_->ListItemsOfWord("m_count", true);
        QTest::keyClick(window_.get(), Qt::Key_F6);
        // The editor runs as a separate process and F6 does not wait for it, hence the polling.
        QTRY_VERIFY(!env_->dir().Read("arguments.txt").empty());
        QCOMPARE(QString::fromStdString(env_->dir().Read("arguments.txt")),
                 QString::fromStdString(Path("foo.cpp") + "\n1\nm_count\n1\n"));
    }

    // With the default editor, F6 puts a running Neovim's cursor on the occurrence: the
    // Neovim at the default address (in this test's runtime folder).
    void openWithTheDefaultEditorMovesNeovimsCursor() {
        const QString nvim = QStandardPaths::findExecutable(QStringLiteral("nvim"));
        if (nvim.isEmpty()) {
            QSKIP("nvim is not installed");
        }
        const std::string runtime = env_->dir() / "run";
        const std::string address = runtime + "/trovine/editor.sock";
        // Neovim can only create its socket in a folder that exists, so this comes before the
        // server starts. A runtime folder must be accessible to its owner alone, hence mode 0700.
        std::filesystem::create_directories(runtime + "/trovine");
        ::chmod(runtime.c_str(), 0700);
        ::chmod((runtime + "/trovine").c_str(), 0700);
        QProcess server;
        // "--clean" keeps the user's own configuration and plugins out of the test, and
        // "--headless" does without a terminal.
        server.start(nvim, {"--headless", "--clean", "--listen", QString::fromStdString(address)});
        QVERIFY(server.waitForStarted());
        std::unique_ptr<editorrelay::RpcClient> client;
        // A started process is not yet a listening one, so the connection is tried again until the
        // socket answers or ten seconds have passed.
        QTRY_VERIFY_WITH_TIMEOUT(
            (client = editorrelay::RpcClient::Connect(address, std::chrono::seconds(5))) != nullptr,
            10000);
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        // The default address is derived from this variable, so it has to point at the test's
        // folder before F6 is pressed.
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
        // Neovim sets these variables for processes started inside it. Left in place, they could
        // lead the command to the developer's own editor when the test runs in its terminal.
        qunsetenv("NVIM");
        qunsetenv("NVIM_LISTEN_ADDRESS");
        WriteSetting(setting::kEditorPath, EDITORRELAY_PATH);  // beside Trovine, not the test

        window_->ListItemsOfWord("m_count", true);
        Click(1023);  // to "    foo.Bar(m_count);" on line 4 of use.cpp
        QTest::keyClick(window_.get(), Qt::Key_F6);
        // Asks the server for "name:line:column". Neovim counts the line from 1 and the column
        // from 0. A failed call gives an empty string, which matches nothing, so the polling below
        // goes on.
        const auto cursor = [&client]() -> QString {
            const auto state =
                client->Call("nvim_exec_lua",
                             {"local c = vim.api.nvim_win_get_cursor(0)\n"
                              "return vim.api.nvim_buf_get_name(0) .. ':' .. c[1] .. ':' .. c[2]",
                              editorrelay::RpcValue::Array{}});
            const std::string* text = state ? state->AsString() : nullptr;
            return text != nullptr ? QString::fromStdString(*text) : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(cursor(), QString::fromStdString(Path("use.cpp") + ":4:12"),
                                  10000);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        // The process has to end before server leaves scope; QProcess warns when it is destroyed
        // while still running.
        server.kill();
        server.waitForFinished();
    }

    // Preferences' "Single Click on Item List" takes effect at once: a selection previews.
    void aSingleClickPreviewsOnceThePreferencesSaySo() {
        // With automatic expansion the word would be previewed right after listing. The check box
        // is cleared too, because the open window took its state from the setting when it was
        // made.
        WriteSetting(setting::kAutoExpand, false);
        window_->findChild<QCheckBox*>(ControlName(1033))->setChecked(false);
        window_->ListItemsOfWord("m_count", true);
        QTimer::singleShot(0, qApp, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            dialog->findChild<QCheckBox*>(ControlName(1054))->setChecked(true);
            dialog->findChild<QAbstractButton*>(ControlName(1))->click();
        });
        Click(1052);
        Click(1034);  // Expand All
        const int line = Lines().indexOf(QStringLiteral("         return m_count+1;"));
        QVERIFY(line >= 0);
        // Only moves the current row: neither Preview nor Next is pressed, so the path and the
        // selection below can come only from the new preference.
        Find<CKoListBox>(1021)->setCurrentIndex(Find<CKoListBox>(1021)->model()->index(line, 0));
        QCOMPARE(Find<QLineEdit>(1004)->text(), QString::fromStdString(Path("foo.cpp")));
        // The preview keeps the source line's four spaces, while the list replaces them with its
        // own indent of nine.
        QCOMPARE(PreviewSelection(), QStringLiteral("    return m_count+1;\u2029"));
    }

    void backAndForwardRestoreTheWordAndItsSelection() {
        window_->ListItemsOfWord("m_count", true);
        // Steps off the line that a fresh listing would select. Without it, a Back that merely
        // listed the word again would pass as well.
        Click(1023);
        const QString selected = SelectedLine();
        window_->ListItemsOfWord("Bar", true);
        Click(1025);  // back
        QCOMPARE(window_->findChild<QComboBox*>(ControlName(1022))->currentText(),
                 QStringLiteral("m_count"));
        QCOMPARE(SelectedLine(), selected);
        Click(1040);  // forward
        QCOMPARE(window_->findChild<QComboBox*>(ControlName(1022))->currentText(),
                 QStringLiteral("Bar"));
    }

    // Edits are offered for saving before another file replaces them; Save writes
    // them in the file's own line ends.
    void editsAreSavedOnRequestOrWhenAnotherFileComes() {
        env_->dir().Write("src/foo.cpp", std::string(kFoo).replace(16, 1, "\r\n"));
        window_->ListItemsOfWord("m_count", true);
        // textCursor returns a copy, but text inserted through it goes into the preview's document
        // and marks it as modified.
        QTextCursor end = Preview()->textCursor();
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("// edited\n"));
        Click(1041);  // Save
        QVERIFY(env_->dir().Read("src/foo.cpp").ends_with("}\n// edited\n"));
        QVERIFY(env_->dir().Read("src/foo.cpp").starts_with("int m_count = 0;\r\n"));

        // The cursor made before the save is still valid and at the end, as saving does not load
        // the text anew.
        end.insertText(QStringLiteral("// again\n"));
        QString prompt;
        AnswerMessageBox(prompt, QMessageBox::No);
        // The word foo occurs in use.cpp alone, since CFoo is a different word. Its preview has to
        // replace the edited foo.cpp, which brings up the question.
        window_->ListItemsOfWord("foo", true);  // previews use.cpp
        QCOMPARE(prompt, QString::fromStdString("The contents of '" + Path("foo.cpp") +
                                                "' has changed.\n\nSave changes?"));
        QVERIFY(!env_->dir().Read("src/foo.cpp").ends_with("// again\n"));
    }

    // A Latin-1 file cannot store the euro sign: the save is refused.
    void aFailedSaveKeepsTheFileAndTheEdits() {
        // The byte E9 before a line end is not valid UTF-8, so the file is read as Latin-1 and
        // must be written back as Latin-1.
        const std::string latin1 = std::string(kFoo) + "// caf\xe9\n";
        env_->dir().Write("src/foo.cpp", latin1);
        window_->ListItemsOfWord("m_count", true);
        Preview()->appendPlainText(QStringLiteral("// \u20ac edited"));
        QString shown;
        AnswerMessageBox(shown, QMessageBox::Ok);
        Click(1041);
        QVERIFY2(
            shown.startsWith(QString::fromStdString("Cannot save the file '" + Path("foo.cpp"))),
            qPrintable(shown));
        // Compared byte for byte: a save that failed halfway must not have shortened or converted
        // the file.
        QVERIFY(env_->dir().Read("src/foo.cpp") == latin1);
        QVERIFY(Preview()->toPlainText().endsWith(QStringLiteral("edited")));
    }

    void showLogShowsTheLogOrSaysThereIsNone() {
        // Removed first, so that the first click meets the case without a log, whatever was logged
        // while the window was made.
        std::filesystem::remove(LogFilePath());
        QString shown;
        AnswerMessageBox(shown, QMessageBox::Ok);
        Click(1031);
        QCOMPARE(shown, QStringLiteral("No Logfile found."));
        LogError("Scanning failed somewhere.");
        // This message brings its own final line end. The expected text has no blank line after
        // it, so the log adds one only where it is missing.
        LogError("Cannot open file 'a.cpp'\n(in file 'FileUtil.cpp', line 3)\n");
        LogError("After it.");
        Click(1031);
        QCOMPARE(Find<QLineEdit>(1004)->text(), QStringLiteral("Log.txt"));
        QCOMPARE(Find<QLabel>(1032)->text(), QStringLiteral("Log File"));
        QCOMPARE(
            Preview()->toPlainText(),
            QStringLiteral("Error: Scanning failed somewhere.\n"
                           "Error: Cannot open file 'a.cpp'\n(in file 'FileUtil.cpp', line 3)\n"
                           "Error: After it.\n"));
        // Shows a source file in between, so that the second look at the log has to load it again
        // over another file's preview.
        window_->ListItemsOfWord("m_count", true);  // another file, and the log again
        Click(1031);
        QCOMPARE(Find<QLineEdit>(1004)->text(), QStringLiteral("Log.txt"));
    }

    // The Settings dialog's OK stores the lists, renames the window and scans at once.
    void settingsApplyToTheDatabaseAndTheWindow() {
        // Written after the first scan and not matched by "*.cpp", so its word can be found only
        // if the new wildcard leads to a new scan.
        env_->dir().Write("src/more.h", "int m_count_in_header;\n");
        QTimer::singleShot(0, qApp, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            dialog->findChild<QComboBox*>(ControlName(1003))->setEditText(QStringLiteral("*.h"));
            dialog->findChild<QLineEdit*>(ControlName(1045))->setText(QStringLiteral("Work"));
            dialog->findChild<QAbstractButton*>(ControlName(1))->click();
        });
        Click(1029);
        // The lists are stored as one string with semicolons between the entries; the added list
        // follows the one already set.
        QCOMPARE(window_->Database().GetWildcards(), std::string("*.cpp;*.h"));
        QVERIFY(window_->windowTitle().startsWith(QStringLiteral("Work, inspected by")));
        window_->ListItemsOfWord("m_count_in_header", true);  // found by the rescan
        QCOMPARE(Find<QTabWidget>(1043)->tabText(0), QStringLiteral("File View [1 file]"));
    }

    // Wildcards that select no file leave the index empty: the window says so after the
    // scan, naming the directories and the wildcards.
    void aScanThatIndexesNothingSaysSo() {
        QString shown;
        QTimer::singleShot(0, qApp, [&shown] {
            QWidget* dialog = QApplication::activeModalWidget();
            dialog->findChild<QComboBox*>(ControlName(1001))->setEditText(QStringLiteral("*.java"));
            // Queued before the click on OK, which starts the scan and returns only after the
            // message has been answered.
            AnswerMessageBox(shown, QMessageBox::Ok);
            dialog->findChild<QAbstractButton*>(ControlName(1))->click();
        });
        Click(1029);
        QCOMPARE(window_->Database().GetWildcards(), std::string("*.java"));
        QVERIFY2(shown.startsWith(QString::fromStdString("No file in " + env_->dir() / "src" +
                                                         " matches the wildcards \"*.java\": "
                                                         "nothing was scanned.\n")),
                 qPrintable(shown));

        shown.clear();
        QTimer::singleShot(0, qApp, [&shown] {
            QWidget* dialog = QApplication::activeModalWidget();
            dialog->findChild<QComboBox*>(ControlName(1001))->setEditText(QStringLiteral("*.cpp"));
            // Tolerates both outcomes: without a box the cast gives null and shown stays empty,
            // which is what the test expects. A box that did come is closed, so the test fails
            // instead of hanging.
            QTimer::singleShot(0, qApp, [&shown] {  // a message box, if one came, goes again
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    shown = box->text();
                    box->accept();
                }
            });
            dialog->findChild<QAbstractButton*>(ControlName(1))->click();
        });
        Click(1029);
        QCOMPARE(shown, QString());  // files were indexed: nothing to say
        QVERIFY(window_->findChild<QListWidget*>(ControlName(1018))->count() > 0);
    }

    // A file changed on disk is read again at its next preview; a vanished one gives
    // its message, and the window goes on.
    void previewsFollowTheFileOnDisk() {
        window_->ListItemsOfWord("m_count", true);
        env_->dir().Write("src/foo.cpp", std::string("// new first line\n") + kFoo);
        // Sets a modification time far from that of the first write, so the change is noticed even
        // if both writes fall within one tick of the file system's clock.
        const struct utimbuf later { 0, 2000000000 };
        ::utime(Path("foo.cpp").c_str(), &later);
        Click(1020);  // Preview
        QVERIFY(Preview()->toPlainText().startsWith(QStringLiteral("// new first line")));

        // The listing still names the file, so the next preview has to cope with a path that can
        // no longer be opened.
        std::remove(Path("foo.cpp").c_str());
        QString shown;
        AnswerMessageBox(shown, QMessageBox::Ok);
        Click(1020);  // the selected line is still one of foo.cpp
        QVERIFY2(shown.contains(QString::fromStdString(Path("foo.cpp"))), qPrintable(shown));
        QVERIFY(window_->isVisible());
    }
};

}  // namespace trovine

// Makes the QApplication that widgets need and runs the slots in their order of declaration. The
// class is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(trovine::ItemListWindowTest)
#include "ItemListWindowTest.moc"
