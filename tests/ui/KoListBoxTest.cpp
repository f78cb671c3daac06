// The custom controls: the item list (what it tells screen readers, the "+" and "-"
// keys, that styled and tabbed lines draw) and the preview pane's fonts.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <utility>
#include <vector>

#include "ui/EditEx.h"
#include "ui/KoListBox.h"
#include "view/KoListBoxRules.h"

namespace trovine {

class KoListBoxTest : public QObject {
    Q_OBJECT

private slots:
    void linesReachScreenReadersAsTheirText() {
        CKoListBox list;
        list.SetLines({{"+ a.cpp", "a.cpp\t1", kLineBold},
                       {"caf\xc3\xa9 & co", "", 0},
                       {"caf\xe9", "", kLineItalic}});
        const QAbstractItemModel& model = *list.model();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleTextRole).toString(), QString("+ a.cpp"));
        QCOMPARE(model.index(1, 0).data().toString(), QString::fromUtf8("café & co"));
        QCOMPARE(model.index(2, 0).data().toString(), QString::fromUtf8("café"));  // Latin-1
    }

    void plusAndMinusAskTheOwnerForFileHeadersOnly() {
        CKoListBox list;
        std::vector<std::pair<int, bool>> asked;
        list.SetExpandHandler([&](int row, bool expand) { asked.emplace_back(row, expand); });
        list.SetLines(
            {{"+ a.cpp", "", kLineBold}, {"- b.cpp", "", kLineBold}, {"  x = 1;", "", 0}});
        list.setCurrentIndex(list.model()->index(0, 0));
        QTest::keyClick(&list, Qt::Key_Plus);
        list.setCurrentIndex(list.model()->index(1, 0));
        QTest::keyClick(&list, Qt::Key_Minus);
        QTest::keyClick(&list, Qt::Key_Plus);  // already expanded: swallowed
        list.setCurrentIndex(list.model()->index(2, 0));
        QTest::keyClick(&list, Qt::Key_Minus);  // not a header
        QCOMPARE(asked, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}}));
        QCOMPARE(list.currentIndex().row(), 2);
    }

    void styledAndTabbedLinesDraw() {
        CKoListBox list;
        list.resize(300, 100);
        list.SetLines({{"int\tf()\t& g", "", kLineBold | kLineUnderline}, {"", "", kLineItalic}});
        QImage image(list.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        list.render(&image);
        QVERIFY(!image.isNull());
    }

    // The list scrolls sideways to the end of its longest line, whichever line that is.
    void aLongLineMakesTheListScrollSideways() {
        CKoListBox list;
        list.resize(200, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const std::string longLine = "+ a.cpp\t/" + std::string(300, 'x') + "/";
        list.SetLines({{"+ b.cpp\t/src/", "", kLineBold}, {longLine, "", kLineBold}});
        QCoreApplication::processEvents();
        const int width = QFontMetrics(list.font()).horizontalAdvance(QString(300, 'x'));
        QVERIFY2(list.horizontalScrollBar()->maximum() > width - 200,
                 qPrintable(QString::number(list.horizontalScrollBar()->maximum())));
    }

    void thePreviewTakesTheNormalOrTheAlternativeFont() {
        CEditEx preview;
        preview.SetFont(-12, 0x31, "Courier New");
        QCOMPARE(preview.font().pixelSize(), 12);
        QCOMPARE(preview.font().styleHint(), QFont::TypeWriter);
        preview.SetFont(-8, 0, "MS Sans Serif");
        QCOMPARE(preview.font(), QApplication::font());
    }
};

}  // namespace trovine

QTEST_MAIN(trovine::KoListBoxTest)
#include "KoListBoxTest.moc"
