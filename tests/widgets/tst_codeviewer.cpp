/*
 * Exercises CodeViewer, the read-only code display. setCode replaces the whole text and turns each
 * tab into four spaces; the tests then inspect the document, its line layouts, the formats the C#
 * highlighter leaves on each block, the line-number gutter and grabbed pixels. Each test builds
 * its own viewer, so no state carries from one to the next. The focus test puts the viewer in a
 * window behind a line edit so that Tab can move focus into it and Shift+Tab back out.
 */
#include <widgets/CSharpHighlighter.h>
#include <widgets/CodeViewer.h>
#include <widgets/Fonts.h>
#include <widgets/WinColor.h>

#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtTest>

class TestCodeViewer : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any viewer is built, because several tests below measure font pixel sizes
    // and text widths.
    void initTestCase() { installFontSubstitutions(); }

    void tabsBecomeFourSpaces();
    void typingChangesNothing();
    void longLinesDoNotWrap();
    void gutterNumbersFromOne();
    void settings();
    void colouring_data();
    void colouring();
    void focusFrameWithoutCaret();
};

void TestCodeViewer::tabsBecomeFourSpaces()
{
    CodeViewer viewer;
    // Worked example: "\t\tx\t= 1;" becomes eight spaces, "x", four spaces and "= 1;". A tab turns
    // into four spaces wherever it stands, so the tab after "x" gives four spaces and is not
    // padding up to the next tab stop.
    viewer.setCode(QStringLiteral("class A\n{\n\tint x;\n\t\tx\t= 1;\n}"));
    QCOMPARE(viewer.toPlainText(), QStringLiteral("class A\n{\n    int x;\n        x    = 1;\n}"));
    // Every put-in replaces the whole text.
    viewer.setCode(QStringLiteral("\t"));
    QCOMPARE(viewer.toPlainText(), QStringLiteral("    "));
}

void TestCodeViewer::typingChangesNothing()
{
    CodeViewer viewer;
    const QString code = QStringLiteral("int x = 1;\nint y = 2;");
    viewer.setCode(code);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    viewer.setFocus();
    // Something distinct is put on the clipboard, so a paste that got through would show up in the
    // text.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

    // Letters, Return, Delete, Backspace, Ctrl+V and Ctrl+X are each tried in turn; if any of them
    // got through, the comparison with the original code would fail.
    QTest::keyClicks(viewer.viewport(), "abc");
    QTest::keyClick(&viewer, Qt::Key_Return);
    QTest::keyClick(&viewer, Qt::Key_Delete);
    QTest::keyClick(&viewer, Qt::Key_Backspace);
    QTest::keyClick(&viewer, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&viewer, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(viewer.toPlainText(), code);

    // Text can still be selected, by keyboard too, without a caret showing.
    QTest::keyClick(&viewer, Qt::Key_A, Qt::ControlModifier);
    // QTextCursor::selectedText reports the break between the two blocks as U+2029, so Ctrl+A
    // selecting both lines yields this string.
    QCOMPARE(viewer.textCursor().selectedText(), QStringLiteral("int x = 1;\u2029int y = 2;"));
    QCOMPARE(viewer.cursorWidth(), 0);
}

void TestCodeViewer::longLinesDoNotWrap()
{
    CodeViewer viewer;
    viewer.resize(300, 200);
    // The spaces before "y" and "z" are break opportunities, so a single layout line shows that
    // wrapping is off and not just that one long word could not be broken. Four hundred characters
    // are far wider than the 300-pixel viewer, so the horizontal bar must show and have a positive
    // maximum.
    viewer.setCode(QString(400, QLatin1Char('x')) + QStringLiteral(" y z"));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(viewer.document()->firstBlock().layout()->lineCount(), 1);
    QVERIFY(viewer.horizontalScrollBar()->isVisible());
    QVERIFY(viewer.horizontalScrollBar()->maximum() > 0);
}

void TestCodeViewer::gutterNumbersFromOne()
{
    CodeViewer viewer;
    viewer.resize(400, 200);
    QStringList lines;
    // Two hundred lines overflow the 200-pixel-high viewer, so it can later scroll fifty lines
    // down.
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i + 1);
    viewer.setCode(lines.join('\n'));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    // Room for "9999" in the gutter's own font, and the code starts right of it.
    const QFontMetrics gutterMetrics(viewer.gutterFont());
    // The two extra pixels are a minimum margin: a gutter only as wide as the four digits fails
    // this check.
    QVERIFY(viewer.gutterWidth() >= gutterMetrics.horizontalAdvance(QStringLiteral("9999")) + 2);
    // The viewport must start exactly gutterWidth pixels right of the contents rectangle, so the
    // gutter takes the left margin and no code is drawn under the numbers.
    QCOMPARE(viewer.viewport()->geometry().left(), viewer.contentsRect().left() + viewer.gutterWidth());
    QCOMPARE(QFontInfo(viewer.gutterFont()).pixelSize(), 13);

    QList<CodeViewer::GutterLine> shown = viewer.gutterLines();
    QVERIFY(shown.size() > 3);
    QCOMPARE(shown.first().number, 1);
    QCOMPARE(shown[1].number, 2);
    // Each number stands level with its line of code.
    const QRect second = viewer.cursorRect(QTextCursor(viewer.document()->findBlockByNumber(1)));
    // The vertical centre of the cursor rectangle of block 1, the second line, must fall between
    // the top and bottom of the second number's rectangle.
    QVERIFY(shown[1].rect.top() <= second.center().y() && second.center().y() <= shown[1].rect.bottom());

    viewer.verticalScrollBar()->setValue(50);
    shown = viewer.gutterLines();
    QCOMPARE(shown.first().number, 51);   // the scroll bar counts lines from 0
    QVERIFY(shown.first().number > 1);

    // The next question's code starts at 1 again.
    viewer.setCode(QStringLiteral("a\nb"));
    shown = viewer.gutterLines();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.first().number, 1);
}

void TestCodeViewer::settings()
{
    CodeViewer viewer;
    // These are the defaults of a fresh viewer with no code set, so none of them depends on
    // setCode.
    QVERIFY(viewer.isReadOnly());
    QCOMPARE(viewer.lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(viewer.accessibleName(), QStringLiteral("Code"));
    QCOMPARE(viewer.viewport()->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(viewer.palette().color(QPalette::Highlight), QColor(0, 0, 0x80));
    QCOMPARE(viewer.palette().color(QPalette::HighlightedText), QColor(Qt::white));
    QCOMPARE(QFontInfo(viewer.font()).pixelSize(), 13);
    QVERIFY(QFontInfo(viewer.font()).fixedPitch());
    QVERIFY(viewer.extraSelections().isEmpty());   // no current-line band
}

void TestCodeViewer::colouring_data()
{
    // Each row gives a zero-based block number and a token, together with the colour and the bold,
    // italic and underline flags that every character of the token must carry.
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");

    const QColor navy = winColor(0x800000), green = winColor(0x008000), blue = winColor(0xFF0000),
                 red = winColor(0x0000FF), fuchsia = winColor(0xFF00FF), black(Qt::black);
    const QString code = QStringLiteral("#region Main\npublic INT x = 0x1F; // note\n"
                                        "string s = \"hi\"; new Foo();\n/* open\nstill */ int y;");
    QTest::newRow("region") << code << 0 << "#region" << blue << true << false << false;
    // "INT" is expected in keyword colour, so keywords must match in any case.
    QTest::newRow("keyword, any case") << code << 1 << "INT" << green << true << false << false;
    QTest::newRow("hex number") << code << 1 << "0x1F" << fuchsia << true << false << false;
    QTest::newRow("symbol") << code << 1 << "=" << red << false << false << false;
    QTest::newRow("line comment") << code << 1 << "// note" << navy << false << true << false;
    QTest::newRow("quote") << code << 2 << "\"hi\"" << blue << false << false << false;
    // "new" is expected plain black, so it must not be treated as a keyword.
    QTest::newRow("not a keyword") << code << 2 << "new" << black << false << false << false;
    QTest::newRow("comment carried to the next line") << code << 4 << "still */" << navy << false << true << false;
    QTest::newRow("after the comment") << code << 4 << "int" << green << true << false << false;
    // This row uses code of its own because "#if" is expected in bold navy, while "#region" above
    // is expected in bold blue.
    QTest::newRow("conditional define") << "#if DEBUG" << 0 << "#if" << navy << true << false << false;
}

void TestCodeViewer::colouring()
{
    QFETCH(QString, code);
    QFETCH(int, line);
    QFETCH(QString, token);
    QFETCH(QColor, colour);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);

    CodeViewer viewer;
    viewer.setCode(code);
    const QTextBlock block = viewer.document()->findBlockByNumber(line);
    const int start = block.text().indexOf(token);
    QVERIFY(start >= 0);

    // Every character of the token carries the format.
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    for (int pos = start; pos < start + token.size(); ++pos) {
        const QTextLayout::FormatRange *hit = nullptr;
        // When several ranges cover a position, the last one in the list is kept, because the loop
        // keeps overwriting hit.
        for (const QTextLayout::FormatRange &r : ranges) {
            if (r.start <= pos && pos < r.start + r.length)
                hit = &r;
        }
        QVERIFY2(hit, qPrintable(QStringLiteral("no format at %1").arg(pos)));
        QCOMPARE(hit->format.foreground().color(), colour);
        // Any weight at or above QFont::Bold counts as bold.
        QCOMPARE(hit->format.fontWeight() >= QFont::Bold, bold);
        QCOMPARE(hit->format.fontItalic(), italic);
        QCOMPARE(hit->format.fontUnderline(), underline);
        // Only colour and style: the typeface stays the viewer's.
        QVERIFY(!hit->format.hasProperty(QTextFormat::FontFamilies));
        QVERIFY(!hit->format.hasProperty(QTextFormat::FontPixelSize));
    }
}

void TestCodeViewer::focusFrameWithoutCaret()
{
    // The line edit ahead of the viewer gives focus a starting place, so that Tab moves it into
    // the viewer and Shift+Tab moves it back out.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *viewer = new CodeViewer(&window);
    layout->addWidget(before);
    layout->addWidget(viewer);
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("int x%1 = %1;").arg(i);
    // Two hundred lines let PageDown scroll, which checks that the frame stays on the viewport's
    // edges and does not scroll away with the text.
    viewer->setCode(lines.join(QLatin1Char('\n')));
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QVERIFY(before->hasFocus());

    const QColor navy(0x00, 0x00, 0x80);
    // A pixel on the frame's line: the top edge of the text area, away from any text.
    const auto frameOnTop = [viewer](const QColor &colour) {
        const QImage image = viewer->viewport()->grab().toImage();
        // One point lies on the top row near the right edge and the other on the first column at
        // half height. Both must have the expected colour, so a frame painted on only one edge
        // fails.
        const QPoint right(image.width() - 10, 0);
        const QPoint left(0, image.height() / 2);
        return image.pixelColor(right) == colour && image.pixelColor(left) == colour;
    };
    // Without focus the edges are white; they must turn navy once Tab gives the viewer focus, and
    // white again once Shift+Tab takes it away.
    QVERIFY(frameOnTop(Qt::white));
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(viewer->hasFocus());
    QVERIFY(frameOnTop(navy));
    QCOMPARE(viewer->cursorWidth(), 0);   // still no caret
    // Scrolled, the frame stays at the edges.
    QTest::keyClick(viewer, Qt::Key_PageDown);
    QVERIFY(viewer->verticalScrollBar()->value() > 0);
    QVERIFY(frameOnTop(navy));
    QTest::keyClick(viewer, Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(!viewer->hasFocus());
    QVERIFY(frameOnTop(Qt::white));
}

QTEST_MAIN(TestCodeViewer)
#include "tst_codeviewer.moc"
