// The custom controls: the item list (what it tells screen readers, the "+" and "-"
// keys, that styled and tabbed lines draw) and the preview pane (its fonts, and a long
// text shown at once).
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

    // A long text shows the lines around the one asked for at once; the whole text then
    // takes their place with the same selection, lines on screen and tab stops.
    void aLongTextShowsItsLineAtOnceThenTheWhole() {
        CEditEx preview;
        preview.resize(400, 300);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.SetFont(-12, 0x31, "Courier New");
        const qreal tabStop = preview.tabStopDistance();
        const NumberedText text(20'000);
        preview.SetText(text.text, 15'000);
        QVERIFY(preview.IsPartial());
        QVERIFY(preview.isReadOnly());
        QVERIFY(preview.document()->blockCount() < 1'000);
        preview.Select(text.Start(15'000), text.Start(15'001));
        preview.ScrollLines(15'000 - 12 - preview.FirstVisibleLine());
        QCOMPARE(SelectedLine(preview), QString("line 15000"));
        QCOMPARE(preview.FirstVisibleLine(), 15'000 - 12);

        QTRY_VERIFY(!preview.IsPartial());
        QCOMPARE(preview.toPlainText(), text.text);
        QCOMPARE(SelectedLine(preview), QString("line 15000"));
        QCOMPARE(preview.FirstVisibleLine(), 15'000 - 12);
        QCOMPARE(preview.tabStopDistance(), tabStop);
        QVERIFY(!preview.isReadOnly());
    }

    // Typing, and selecting outside the part, wait for the whole text and act on it.
    void editsAndFarSelectionsWaitForTheWholeText() {
        const NumberedText text(20'000);
        {
            CEditEx preview;
            preview.SetText(text.text, 15'000);
            preview.Select(text.Start(15'000), text.Start(15'000) + 4);
            QTest::keyClick(&preview, Qt::Key_X);
            QVERIFY(!preview.IsPartial());
            QCOMPARE(preview.document()->findBlockByNumber(15'000).text(), QString("x 15000"));
            QVERIFY(preview.document()->isModified());
        }
        CEditEx preview;
        preview.SetText(text.text, 15'000);
        preview.Select(text.Start(10), text.Start(11));
        QVERIFY(!preview.IsPartial());
        QCOMPARE(SelectedLine(preview), QString("line 10"));
        QCOMPARE(preview.LineOf(preview.textCursor().selectionStart()), 10);
    }

    // A text set while a long one is still being made replaces it for good.
    void aLaterTextSupersedesOneBeingMade() {
        const NumberedText first(50'000);
        const NumberedText second(20'000);
        CEditEx preview;
        preview.SetText(first.text, 100);
        preview.SetText(second.text, 100);
        QTRY_VERIFY(!preview.IsPartial());
        QCOMPARE(preview.document()->blockCount(), 20'000 + 1);

        preview.SetText(first.text, 100);
        preview.SetText(QStringLiteral("short"), 0);
        QVERIFY(!preview.IsPartial());
        QTest::qWait(300);  // time for the long one to be made and dropped
        QCOMPARE(preview.toPlainText(), QString("short"));
        {
            CEditEx closed;
            closed.SetText(first.text, 0);
        }  // closing while one is made
    }

private:
    // "line 0\n" to "line <count - 1>\n".
    struct NumberedText {
        explicit NumberedText(int count) {
            for (int line = 0; line < count; ++line) {
                starts.push_back(text.size());
                text += QStringLiteral("line %1\n").arg(line);
            }
        }
        std::int64_t Start(int line) const { return starts[static_cast<std::size_t>(line)]; }
        QString text;
        std::vector<qsizetype> starts;
    };

    static QString SelectedLine(const CEditEx& preview) {
        return preview.textCursor().selectedText().chopped(1);  // without its line end
    }
};

}  // namespace trovine

QTEST_MAIN(trovine::KoListBoxTest)
#include "KoListBoxTest.moc"
