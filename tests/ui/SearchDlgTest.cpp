// The main window under the offscreen platform: its controls, their names and how they
// follow the window's size.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "index/WordIndex.h"
#include "tests/support/TempDir.h"
#include "ui/MainWindowDesign.h"
#include "ui/SearchDlg.h"
#include "ui/WidgetLayoutTarget.h"

namespace trovine {

class SearchDlgTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CSearchDlg> OpenWindow() {
        return std::make_unique<CSearchDlg>(WordIndex::Open(env_.dir() / "db"));
    }
    static QWidget* Control(QWidget& window, int id) {
        return window.findChild<QWidget*>(ControlName(id));
    }

    testing::IsolatedEnvironment env_;

private slots:
    void everyControlHasItsNameAndAnAccessibleName() {
        auto window = OpenWindow();
        for (const ControlDesign& design : MainWindowControls()) {
            QWidget* control = Control(*window, design.id);
            QVERIFY2(control != nullptr, qPrintable(ControlName(design.id)));
            if (!design.hidden && design.kind != ControlKind::kSeparator &&
                design.kind != ControlKind::kStaticText) {
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(ControlName(design.id)));
                QVERIFY(!control->accessibleName().contains(QLatin1Char('&')));
            }
        }
    }

    void controlsFollowTheWindowsSize() {
        auto window = OpenWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (const QSize size : {QSize(1100, 700), QSize(1400, 900), QSize(1024, 700)}) {
            window->resize(size);
            QCoreApplication::processEvents();
            const QRect preview = Control(*window, 1030)->geometry();
            QCOMPARE(preview.right() + 1, size.width() - 8);
            QCOMPARE(Control(*window, 1023)->geometry().bottom() + 1, size.height() - 10);
            QCOMPARE(Control(*window, 1018)->geometry(), QRect(8, 76, 230, 340));
        }
    }

    void escapeMinimisesTheWindow() {
        auto window = OpenWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(window->isMinimized());
        QVERIFY(window->isVisible());
    }
};

}  // namespace trovine

QTEST_MAIN(trovine::SearchDlgTest)
#include "SearchDlgTest.moc"
