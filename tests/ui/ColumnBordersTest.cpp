// The borders between the main window's columns under the offscreen platform: moved by
// mouse and keys, restored by a double click and Home, and kept per screen size with
// the window's placement.
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <memory>

#include "app/DatabaseParameters.h"
#include "app/Settings.h"
#include "index/WordIndex.h"
#include "platform/AppProfile.h"
#include "tests/support/TempDir.h"
#include "ui/ColumnBorder.h"
#include "ui/SearchDlg.h"
#include "ui/WidgetLayoutTarget.h"

namespace trovine {

class ColumnBordersTest : public QObject {
    Q_OBJECT

private:
    testing::IsolatedEnvironment env_;

    std::unique_ptr<CSearchDlg> OpenWindow() {
        const std::string folder = env_.dir() / "db/";
        auto window = std::make_unique<CSearchDlg>(WordIndex::Open(folder), folder);
        window->ShowAsPlaced();
        window->showNormal();
        window->setGeometry(0, 0, 1280, 900);
        return window;
    }
    static QRect Geometry(QWidget& window, int id) {
        return window.findChild<QWidget*>(ControlName(id))->geometry();
    }
    static ColumnBorder* Border(QWidget& window, int which) {
        const QList<ColumnBorder*> borders = window.findChildren<ColumnBorder*>();
        return borders.at(which);
    }
    static void Drag(ColumnBorder* border, int dx) {
        const QPoint from = border->rect().center();
        QTest::mousePress(border, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(dx, 0)),
                         QPointF(border->mapToGlobal(from + QPoint(dx, 0))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(border, &move);
        QTest::mouseRelease(border, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
    // The columns' widths as the index list and the tab control show them, and the
    // left edge of the preview.
    static QList<int> Columns(QWidget& window) {
        return {Geometry(window, 1018).width(), Geometry(window, 1043).width(),
                Geometry(window, 1030).left()};
    }

private slots:
    void init() { WriteProfileInt("Settings", "ShowTips", 0); }

    void draggingABorderWidensItsColumnAndADoubleClickRestoresIt() {
        auto window = OpenWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(Columns(*window), (QList<int>{230, 380, 644}));
        const QRect preview = Geometry(*window, 1030);

        Drag(Border(*window, 0), 100);
        QCOMPARE(Columns(*window), (QList<int>{330, 380, 744}));
        QCOMPARE(Geometry(*window, 1022).width(), 330);  // the word box with its list
        QCOMPARE(Geometry(*window, 1021).left(), 354);   // the item list moves along
        QCOMPARE(Geometry(*window, 1019).width(), 112);  // the buttons keep their size
        QCOMPARE(Geometry(*window, 1023).left(), 348);
        QCOMPARE(Geometry(*window, 1030).right(), preview.right());
        Drag(Border(*window, 1), 150);
        QCOMPARE(Columns(*window), (QList<int>{330, 530, 894}));
        QCOMPARE(Geometry(*window, 1021).width(), 518);
        QCOMPARE(Geometry(*window, 1041).left(), 894 + 280);  // Save moves with the preview
        Drag(Border(*window, 1), 1000);  // the preview side keeps what its buttons need
        QCOMPARE(Geometry(*window, 1041).right() + 1, Geometry(*window, 1030).right() + 1);
        Drag(Border(*window, 0), -1000);  // never narrower than designed
        QCOMPARE(Geometry(*window, 1018).width(), 230);

        QTest::mouseDClick(Border(*window, 1), Qt::LeftButton);
        QTest::mouseDClick(Border(*window, 0), Qt::LeftButton);
        QCOMPARE(Columns(*window), (QList<int>{230, 380, 644}));
        QCOMPARE(Geometry(*window, 1030), preview);
    }

    void theBordersAreReachedAndMovedByKeys() {
        auto window = OpenWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        for (int which : {0, 1}) {
            QVERIFY(!Border(*window, which)->accessibleName().isEmpty());
        }
        window->findChild<QWidget*>(ControlName(1038))->setFocus();  // Rescan...
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Border(*window, 0));
        QTest::keyClick(Border(*window, 0), Qt::Key_Right);
        QTest::keyClick(Border(*window, 0), Qt::Key_Right);
        QCOMPARE(Geometry(*window, 1018).width(), 230 + 2 * ColumnBorder::kKeyStep);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(window->findChild<QWidget*>(ControlName(1043))
                    ->isAncestorOf(QApplication::focusWidget()));  // on to the views
        QTest::keyClick(Border(*window, 0), Qt::Key_Home);
        QCOMPARE(Geometry(*window, 1018).width(), 230);

        // From the item list over the middle column's buttons to the second border.
        window->findChild<QWidget*>(ControlName(1021))->setFocus();
        for (int tabs = 0; tabs < 8 && QApplication::focusWidget() != Border(*window, 1); ++tabs) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), Border(*window, 1));
        QTest::keyClick(Border(*window, 1), Qt::Key_Right);
        QCOMPARE(Geometry(*window, 1043).width(), 380 + ColumnBorder::kKeyStep);
        QTest::keyClick(Border(*window, 1), Qt::Key_Tab);  // on to the preview side
        QCOMPARE(QApplication::focusWidget(), window->findChild<QWidget*>(ControlName(1004)));
        QTest::keyClick(Border(*window, 1), Qt::Key_Left);
        QTest::keyClick(Border(*window, 1), Qt::Key_Left);  // not below the design
        QCOMPARE(Geometry(*window, 1043).width(), 380);
    }

    // The widths come back with the placement of the screen size; a window too narrow
    // for them shows them narrower and gives them back when it is widened again.
    void theWidthsAreKeptWithThePlacement() {
        const ScreenSize screen{QApplication::primaryScreen()->geometry().width(),
                                QApplication::primaryScreen()->geometry().height()};
        const DatabaseParameters parameters(env_.dir() / "db/");
        {
            auto window = OpenWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            window->close();
            QCOMPARE(ReadColumnWidths(parameters, screen), ColumnWidthSettings{});
            QVERIFY(env_.dir().Read("db.trv").find("Width") == std::string::npos);  // no keys
        }
        {
            auto window = OpenWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            Drag(Border(*window, 0), 40);
            Drag(Border(*window, 1), 60);
            window->close();
            QCOMPARE(ReadColumnWidths(parameters, screen), (ColumnWidthSettings{270, 440}));
            QVERIFY(!ReadWindowPlacement(parameters, screen).maximized);
        }
        auto window = OpenWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(Columns(*window), (QList<int>{270, 440, 744}));
        window->resize(1008 + 60, 700);  // room for 70 beyond the design
        QCOMPARE(Columns(*window), (QList<int>{270, 410, 714}));
        window->resize(1280, 900);
        QCOMPARE(Columns(*window), (QList<int>{270, 440, 744}));
    }
};

}  // namespace trovine

QTEST_MAIN(trovine::ColumnBordersTest)
#include "ColumnBordersTest.moc"
