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
        QVERIFY(!preview.document()->isModified());
        QVERIFY(preview.document()->blockCount() < 1'000);
        preview.SelectLine(15'000);
        preview.ScrollLines(15'000 - 12 - preview.FirstVisibleLine());
        QCOMPARE(SelectedLine(preview), QString("line 15000"));
        QCOMPARE(preview.FirstVisibleLine(), 15'000 - 12);

        QTRY_VERIFY(!preview.IsPartial());
        QCOMPARE(preview.toPlainText(), QString::fromStdString(text.text));
        QCOMPARE(SelectedLine(preview), QString("line 15000"));
        QCOMPARE(preview.FirstVisibleLine(), 15'000 - 12);
        QCOMPARE(preview.tabStopDistance(), tabStop);
        QVERIFY(!preview.isReadOnly());
        QVERIFY(!preview.document()->isModified());  // nothing to offer to save
    }

    // "Show in preview" selects a line whole, its line end included; in a long text also
    // while only a part is shown, and at the text's end.
    void aLineIsSelectedWhole() {
        struct Case {
            std::string text;
            int line;
            int start;
            int end;  // 0, 0: the caret at the start
        };
        const Case cases[] = {
            {"ab\ncd\n", 0, 0, 3},
            {"ab\ncd\n", 1, 3, 6},
            {"ab\ncd\n", 2, 6, 6},  // the empty line after the last line end
            {"ab\ncd\n", 3, 0, 0},
            {"ab\ncd\n", -1, 0, 0},
            {"ab\ncd", 1, 3, 5},  // the last line runs to the end
            {"", 0, 0, 0},
            // "é" is one character, the clef (four UTF-8 bytes) two.
            {"\xC3\xA9\n\xF0\x9D\x84\x9Ex\nz", 1, 2, 6},
            {"\xC3\xA9\n\xF0\x9D\x84\x9Ex\nz", 2, 6, 7},
        };
        for (const Case& c : cases) {
            CEditEx preview;
            preview.SetText(c.text, c.line);
            QVERIFY(!preview.document()->isModified());
            preview.SelectLine(c.line);
            QCOMPARE(preview.textCursor().selectionStart(), c.start);
            QCOMPARE(preview.textCursor().selectionEnd(), c.end);
        }
        const std::string longText = NumberedText(20'000).text + "tail";
        CEditEx preview;
        preview.SetText(longText, 20'000);
        preview.SelectLine(20'000);
        QVERIFY(preview.IsPartial());
        QCOMPARE(preview.textCursor().selectedText(), QString("tail"));
        preview.WaitForWholeText();
        QCOMPARE(preview.textCursor().selectedText(), QString("tail"));
        QCOMPARE(preview.textCursor().selectionEnd(), static_cast<int>(longText.size()));
        preview.SetText(longText, 30'000);  // past the end: the part of the first lines
        preview.SelectLine(30'000);
        QCOMPARE(preview.textCursor().position(), 0);
        QCOMPARE(preview.textCursor().hasSelection(), false);
    }

    // Typing, and selecting outside the part, wait for the whole text and act on it.
    void editsAndFarSelectionsWaitForTheWholeText() {
        const NumberedText text(20'000);
        {
            CEditEx preview;
            preview.SetText(text.text, 15'000);
            preview.SelectLine(15'000);
            QTest::keyClick(&preview, Qt::Key_X);
            QVERIFY(!preview.IsPartial());
            QCOMPARE(preview.document()->findBlockByNumber(15'000).text(), QString("xline 15001"));
            QVERIFY(preview.document()->isModified());
        }
        CEditEx preview;
        preview.SetText(text.text, 15'000);
        preview.SelectLine(10);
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
        preview.SetText("short", 0);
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
                text += "line " + std::to_string(line) + "\n";
            }
        }
        std::string text;
    };

    static QString SelectedLine(const CEditEx& preview) {
        return preview.textCursor().selectedText().chopped(1);  // without its line end
    }
};

}  // namespace trovine

QTEST_MAIN(trovine::KoListBoxTest)
#include "KoListBoxTest.moc"
