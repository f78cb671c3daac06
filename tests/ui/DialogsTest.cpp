// The small dialogs under the offscreen platform: OK, Cancel and the refusals, driven
// through the functions the main window calls.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include "app/Settings.h"
#include "tests/support/TempDir.h"
#include "ui/FindInResultDlg.h"
#include "ui/InfoDlg.h"
#include "ui/OpenDatabaseDlg.h"
#include "ui/PreferencesDlg.h"
#include "ui/RescanDlg.h"
#include "ui/TipsDlg.h"
#include "ui/WidgetLayoutTarget.h"

namespace trovine {

namespace {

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
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        act(*dialog);
    });
}

// Clicks the button id of the next modal dialog.
void ClickWhenModal(int id) {
    WhenModal([id](QWidget& dialog) { Find<QPushButton>(dialog, id)->click(); });
}

// Records the text of the next message box and closes it; the dialog under it then
// goes on with after.
void AnswerMessageBox(QString& text, std::function<void(QWidget&)> after = {}) {
    WhenModal([&text, after = std::move(after)](QWidget& box) {
        auto* message = qobject_cast<QMessageBox*>(&box);
        QVERIFY(message != nullptr);
        text = message->text();
        QWidget* owner = message->parentWidget();
        message->accept();
        if (after && owner != nullptr) {
            QTimer::singleShot(0, owner, [after, owner] { after(*owner); });
        }
    });
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private:
    std::optional<testing::IsolatedEnvironment> env_;

private slots:
    void init() { env_.emplace(); }
    void cleanup() { env_.reset(); }

    void everyControlHasItsNameAndAnAccessibleName() {
        struct Case {
            std::function<QDialog*()> make;
            std::vector<int> ids;
        };
        const Case cases[] = {
            {[] { return new PreferencesDlg(nullptr, {}); },
             {1053, 1054, 1055, 1017, 1018, 1058, 1, 2}},
            {[] { return new RescanDlg(nullptr); }, {1, 5, 2}},
            {[] { return new FindInResultDlg(nullptr, {}); }, {1062, 1, 2}},
            {[] { return new OpenDatabaseDlg(nullptr, {}); }, {31005, 3, 1, 2}},
            {[] { return new InfoDlg(nullptr); }, {1, 1005}},
            {[] { return new TipsDlg(nullptr, true); }, {1003, 1002, 1}},
        };
        for (const Case& c : cases) {
            std::unique_ptr<QDialog> dialog(c.make());
            for (const int id : c.ids) {
                auto* control = Find<QWidget>(*dialog, id);
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(ControlName(id)));
                QVERIFY(!control->accessibleName().contains(QLatin1Char('&')));
                QVERIFY(control->focusPolicy() & Qt::TabFocus);
            }
        }
    }

    void preferencesOkAppliesEveryValue() {
        const PreferencesValues current = CurrentPreferences(false, true, 500);
        WhenModal([](QWidget& dialog) {
            for (const int id : {1053, 1054, 1055, 1017, 1018}) {
                Find<QCheckBox>(dialog, id)->click();
            }
            QCOMPARE(Find<QLineEdit>(dialog, 1058)->text(), QString("500"));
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
        const auto click = [](int id) {
            return [id](QWidget& dialog) { Find<QPushButton>(dialog, id)->click(); };
        };
        const auto key = [](Qt::Key k) {
            return [k](QWidget& dialog) { QTest::keyClick(&dialog, k); };
        };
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

    void findInResultAcceptsATermOfTheList() {
        const std::vector<std::string> lines = {"+ main.cpp\t/src/", "  12: int foo = 1;"};
        WhenModal([](QWidget& dialog) {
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
        const Case cases[] = {
            {{"  12: int foo = 1;"}, "bar"}, {{}, ""},  // an empty list refuses even the empty term
        };
        for (const Case& c : cases) {
            QString message;
            bool stayedOpen = false;
            WhenModal([&](QWidget& dialog) {
                Find<QLineEdit>(dialog, 1062)->setText(c.term);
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
            QCOMPARE(Find<QComboBox>(dialog, 31005)->currentText(), QString());
            QTest::keyClicks(Find<QComboBox>(dialog, 31005)->lineEdit(), "/x/y");
            Find<QPushButton>(dialog, 2)->click();
        });
        QCOMPARE(RunOpenDatabaseDialog(nullptr, {}), std::nullopt);

        ClickWhenModal(1);
        QCOMPARE(RunOpenDatabaseDialog(nullptr, {}), std::optional<std::string>(""));
    }

    void openDatabaseBrowsesForADatabaseFile() {
        env_->dir().Write("dbs/Project.trv", "");
        const QString path = QString::fromStdString(env_->dir().path() + "dbs/Project.trv");
        WhenModal([&](QWidget& dialog) {
            WhenModal([&](QWidget& chooser) {
                auto* files = qobject_cast<QFileDialog*>(&chooser);
                QVERIFY(files != nullptr);
                QCOMPARE(files->nameFilters(), QStringList("Trovine databases (*.trv)"));
                files->selectFile(path);
                static_cast<QDialog*>(files)->accept();  // as the Open button does
                QTimer::singleShot(0, &dialog,
                                   [&dialog] { Find<QPushButton>(dialog, 1)->click(); });
            });
            Find<QPushButton>(dialog, 3)->click();
        });
        QCOMPARE(RunOpenDatabaseDialog(nullptr, {"/data/old/SymbolDB.trv"}),
                 std::optional<std::string>(path.toStdString()));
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
            bool initial = !c.stored;
            QString text;
            WhenModal([&](QWidget& dialog) {
                initial = Find<QCheckBox>(dialog, 1002)->isChecked();
                text = Find<QPlainTextEdit>(dialog, 1003)->toPlainText();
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

QTEST_MAIN(trovine::DialogsTest)
#include "DialogsTest.moc"
