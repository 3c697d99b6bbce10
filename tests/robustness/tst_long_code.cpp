// Thousands of lines of code in the code viewer: lines are coloured when they come into
// view, by scrolling, by keyboard or by a larger viewer, and carry a block comment opened
// far above them; a new text starts over.
#include <widgets/CSharpHighlighter.h>
#include <widgets/CodeViewer.h>
#include <widgets/WinColor.h>

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Line k (from 0): a keyword and a number, except that lines 5 to 2500 are inside one
// block comment.
QString longCode(int lines)
{
    QStringList out;
    for (int k = 0; k < lines; ++k) {
        if (k == 5)
            out << QStringLiteral("int opened = 1; /* a comment over many lines");
        else if (k == 2500)
            out << QStringLiteral("   closed here */ int after = 2;");
        else
            out << QStringLiteral("int line%1 = %1;").arg(k);
    }
    return out.join(QLatin1Char('\n'));
}

// The format at `pos` of the block, or null when the block has none there.
const QTextLayout::FormatRange *formatAt(const QList<QTextLayout::FormatRange> &ranges, int pos)
{
    for (const QTextLayout::FormatRange &r : ranges)
        if (r.start <= pos && pos < r.start + r.length)
            return &r;
    return nullptr;
}

bool isKeywordColoured(const QTextBlock &block)
{
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    const QTextLayout::FormatRange *r = formatAt(ranges, int(block.text().indexOf(QLatin1String("int"))));
    return r && r->format.foreground().color() == winColor(0x008000) && r->format.fontWeight() >= QFont::Bold;
}

bool isCommentColoured(const QTextBlock &block)
{
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    const QTextLayout::FormatRange *r = formatAt(ranges, 0);
    return r && r->format.foreground().color() == winColor(0x800000) && r->format.fontItalic();
}

}   // namespace

class TstLongCode : public QObject
{
    Q_OBJECT
private slots:
    void linesAreColouredWhenShown_data();
    void linesAreColouredWhenShown();
    void newTextStartsOver();
};

void TstLongCode::linesAreColouredWhenShown_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("scroll bar to the end") << "scroll";
    QTest::newRow("Ctrl+End") << "keyboard";
    QTest::newRow("scroll bar into the comment") << "comment";
    QTest::newRow("a taller viewer") << "resize";
}

void TstLongCode::linesAreColouredWhenShown()
{
    QFETCH(QString, how);
    CodeViewer viewer;
    viewer.resize(400, 300);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setCode(longCode(3000));

    QTextDocument *document = viewer.document();
    QVERIFY(isKeywordColoured(document->findBlockByNumber(0)));
    QVERIFY(isCommentColoured(document->findBlockByNumber(6)));
    // Far below the view nothing is coloured yet: that work waits until the line shows.
    QVERIFY(!viewer.highlighter()->isFormatted(document->findBlockByNumber(2990)));
    QVERIFY(document->findBlockByNumber(2990).layout()->formats().isEmpty());

    QScrollBar *bar = viewer.verticalScrollBar();
    if (how == QLatin1String("scroll")) {
        bar->setValue(bar->maximum());
    } else if (how == QLatin1String("keyboard")) {
        viewer.setFocus();
        QTest::keyClick(&viewer, Qt::Key_End, Qt::ControlModifier);
    } else if (how == QLatin1String("comment")) {
        bar->setValue(2480);
    } else {
        viewer.resize(400, 300 + 200 * 14);   // taller than 200 lines more
    }
    QCoreApplication::processEvents();

    // Every line now in view is coloured, the comment carried from far above included.
    const int first = viewer.cursorForPosition(QPoint(5, 5)).blockNumber();
    const int last = viewer.cursorForPosition(QPoint(5, viewer.viewport()->height() - 5)).blockNumber();
    QVERIFY2(last > first + 5, qPrintable(QStringLiteral("lines %1 to %2 in view").arg(first).arg(last)));
    if (how != QLatin1String("resize"))
        QVERIFY2(last >= 2490 || how == QLatin1String("comment"), qPrintable(QString::number(last)));
    for (int n = first; n <= last; ++n) {
        const QTextBlock block = document->findBlockByNumber(n);
        const bool inComment = n > 5 && n < 2500;
        QVERIFY2(inComment ? isCommentColoured(block) : isKeywordColoured(block),
                 qPrintable(QStringLiteral("line %1: %2").arg(n).arg(block.text())));
    }
}

void TstLongCode::newTextStartsOver()
{
    CodeViewer viewer;
    viewer.resize(400, 300);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setCode(longCode(3000));
    viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->maximum());
    QVERIFY(viewer.highlighter()->isFormatted(viewer.document()->findBlockByNumber(2999)));

    viewer.setCode(QStringLiteral("/* short\nstill */ int x;"));
    QVERIFY(isCommentColoured(viewer.document()->findBlockByNumber(1)));
    QVERIFY(isKeywordColoured(viewer.document()->findBlockByNumber(1)));

    viewer.setCode(longCode(3000));
    QCOMPARE(viewer.verticalScrollBar()->value(), 0);
    QVERIFY(!viewer.highlighter()->isFormatted(viewer.document()->findBlockByNumber(2999)));
    QVERIFY(isCommentColoured(viewer.document()->findBlockByNumber(40)));
}

QTEST_MAIN(TstLongCode)
#include "tst_long_code.moc"
