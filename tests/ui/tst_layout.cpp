// The question window as created: every control by name, its caption, place and first state.
#include "UiHarness.h"

#include <widgets/AnchorPanel.h>
#include <widgets/AutoSizePanel.h>
#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/LinkLabel.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/ReviewGrid.h>
#include <widgets/SizePanel.h>
#include <widgets/WinColor.h>

#include <QuestionForm/TAnswer.h>

#include <QAccessible>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

// Qt Test case class for the question window: each private slot is one test, and each slot ending
// in _data supplies the rows for the slot of the same name without that suffix.
class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void windowAsCreated();
    void questionPageStack();
    void attemptStartedOnShownWindowKeepsItShown();
    void everyFocusableControlHasAName();
    void windowFontReachesEveryControl();
    void pageControlGeometry();
    void questionBarColourAndLinkGap();
    void longTestNameEndsBeforeStatus_data();
    void longTestNameEndsBeforeStatus();
};

// Builds one row per control: the objectName to look up, its expected button or label text, its
// expected geometry on a 910-wide bar, and whether it starts shown.
void TestLayout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");   // empty: not checked
    QTest::addColumn<bool>("visible");

    QTest::newRow("btnPrev") << "btnPrev"
                             << "Previous Question" << QRect(8, 4, 137, 25) << true;
    QTest::newRow("btnNext") << "btnNext"
                             << "Next Question" << QRect(145, 4, 137, 25) << true;
    QTest::newRow("btnNextIncorrect") << "btnNextIncorrect"
                                      << "Next Incorrect" << QRect(283, 4, 137, 25) << false;
    // RzBitBtn1 and btnClose are both expected at x 792 and both start not hidden, so the two rows
    // share one place.
    QTest::newRow("RzBitBtn4") << "RzBitBtn4"
                               << "Jump to Question" << QRect(511, 4, 137, 25) << true;
    QTest::newRow("RzURLLabel2") << "RzURLLabel2"
                                 << "Send your explanation" << QRect() << true;
    QTest::newRow("RzBitBtn3") << "RzBitBtn3"
                               << "Review" << QRect(671, 4, 121, 25) << true;
    QTest::newRow("RzURLLabel1") << "RzURLLabel1"
                                 << "Send feedback about this question" << QRect() << true;
    QTest::newRow("RzBitBtn1") << "RzBitBtn1"
                               << "End testing" << QRect(792, 4, 113, 25) << true;
    QTest::newRow("btnClose") << "btnClose"
                              << "Close" << QRect(792, 4, 113, 25) << true;
    QTest::newRow("RzLabel1") << "RzLabel1"
                              << "Test Name:" << QRect() << true;
    QTest::newRow("RzLabel2") << "RzLabel2"
                              << "Total Questions:" << QRect() << true;
    QTest::newRow("RzLabel3") << "RzLabel3"
                              << "Answered Questions:" << QRect() << true;
    QTest::newRow("RzLabel4") << "RzLabel4"
                              << "Right Answered Questions:" << QRect() << true;
    QTest::newRow("RzLabel5") << "RzLabel5"
                              << "Status:" << QRect() << true;
    QTest::newRow("lblResult") << "lblResult"
                               << "Failed" << QRect() << true;
    QTest::newRow("RzLabel12") << "RzLabel12"
                               << "Double click on a question or press Enter to view it" << QRect() << true;
    QTest::newRow("RzBitBtn2") << "RzBitBtn2"
                               << "Continue Test" << QRect(625, 4, 137, 25) << true;
    QTest::newRow("RzBitBtn5") << "RzBitBtn5"
                               << "Close" << QRect(769, 4, 137, 25) << true;
    QTest::newRow("lblStatus") << "lblStatus"
                               << "   Your answered wrong" << QRect() << true;
    QTest::newRow("lblQuestion") << "lblQuestion"
                                 << "Question" << QRect() << true;
}

// Runs once per row of controls_data, each time on a fresh window built from an empty FixtureBank.
void TestLayout::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    UiHarness ui(FixtureBank{});
    QWidget *w = ui.question().findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    // Only buttons and labels have their caption compared; any other widget type passes this step
    // without a text check.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        QCOMPARE(b->text(), caption);
    else if (auto *l = qobject_cast<QLabel *>(w))
        QCOMPARE(l->text(), caption);
    // The bars' places are given for a bar 910 wide; right-anchored controls keep their
    // distance from the right edge of the bar as it really is.
    auto *bar = qobject_cast<AnchorPanel *>(w->parentWidget());
    // A negative rightDistance is taken to mean the control is not anchored to the right edge, so
    // it keeps its design x. For a right-anchored control on a 1110-wide bar the shift is 1110 -
    // 910 = 200, e.g. RzBitBtn1 moves from 792 to 992, as pageControlGeometry also expects.
    if (bar && bar->rightDistance(w) >= 0)
        geometry.translate(bar->width() - 910, 0);
    // A null QRect, the value used for the link and label rows, skips the geometry comparison
    // entirely.
    if (!geometry.isNull())
        QCOMPARE(w->geometry(), geometry);
    if (name == QLatin1String("RzLabel12")) {
        // The hint, which names Enter beside the double click, is shown whole, left of the buttons.
        QCOMPARE(w->pos(), QPoint(6, 8));
        QVERIFY(w->width() >= w->fontMetrics().horizontalAdvance(caption));
        QVERIFY(w->geometry().right() < 625);   // left of "Continue Test" on a bar 910 wide
    }
    if (name.startsWith(QLatin1String("RzURLLabel"))) {
        // The feedback link keeps its right edge, the explanation link stands 7 pixels left
        // of it (181 from the right edge where the font is the one the bar was laid out
        // with); both are wide enough for their caption.
        if (name.endsWith(QLatin1Char('1')))
            QCOMPARE(bar->width() - 1 - w->geometry().right(), 9);
        else
            QCOMPARE(bar->findChild<QWidget *>(QStringLiteral("RzURLLabel1"))->x() - w->geometry().right() - 1, 7);
        QVERIFY(w->width() >= w->fontMetrics().horizontalAdvance(caption));
    }
    // isHidden reflects the control's own flag even though the window is never shown here;
    // isVisible would be false for every row.
    QCOMPARE(!w->isHidden(), visible);
}

// Checks the window before it is ever shown: its size, the two pages and their order, the
// spinner's range and start value, the hidden explanation panel, and the review grid's headings
// and column widths.
void TestLayout::windowAsCreated()
{
    UiHarness ui(FixtureBank{});
    TForm2 &f = ui.question();
    QCOMPARE(f.objectName(), QStringLiteral("Form2"));
    QVERIFY(!f.isVisible());
    QCOMPARE(f.size(), QSize(914, 590));
    QCOMPARE(f.RzPageControl1->count(), 2);
    QCOMPARE(f.RzPageControl1->widget(0), f.tshQuestion);
    QCOMPARE(f.RzPageControl1->widget(1), f.tshReview);
    QCOMPARE(f.RzPageControl1->tabText(1), QStringLiteral("Review"));
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    QCOMPARE(f.RzSpinner1->minimum(), 1);
    QCOMPARE(f.RzSpinner1->maximum(), 100);
    QCOMPARE(f.RzSpinner1->value(), 1);
    QVERIFY(f.RzSizePanel1->isHidden());
    QCOMPARE(f.RzSizePanel1->toolTip(), QStringLiteral("Explanation"));
    QCOMPARE(f.RzBitBtn1->toolTip(), QStringLiteral("Click for end testing and view result (Alt+E)"));
    QCOMPARE(f.AdvStringGrid1->columnCount(), 4);
    // Row 0 of the grid holds the column headings compared below.
    QCOMPARE(f.AdvStringGrid1->gridRowCount(), 3);
    const QStringList headings{QStringLiteral("Question \u2116"), QStringLiteral("Title"),
                               QStringLiteral("Answered Correct"), QStringLiteral("Question Type")};
    for (int c = 0; c < 4; ++c)
        QCOMPARE(f.AdvStringGrid1->cellText(0, c), headings[c]);
    // Column 1 is left out of the width checks.
    QCOMPARE(f.AdvStringGrid1->columnWidth(0), 76);
    QCOMPARE(f.AdvStringGrid1->columnWidth(2), 113);
    QCOMPARE(f.AdvStringGrid1->columnWidth(3), 198);
}

// Shows the window so layouts run, then checks that the question page's parts stack with no gaps
// and that showing the explanation panel takes its height from the code viewer.
void TestLayout::questionPageStack()
{
    UiHarness ui(FixtureBank{});
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Top to bottom: heading, code, answers, separator, (explanation), button bar.
    QCOMPARE(f.lblQuestion->y(), 0);
    // geometry().bottom() is the last pixel row, so bottom() + 1 is the first row below it;
    // equality means no gap and no overlap.
    QCOMPARE(f.memoQuestion->y(), f.lblQuestion->geometry().bottom() + 1);
    // (The answer panel stands in its scroll area, right below the code viewer.)
    QCOMPARE(f.pnlAnswers->mapTo(f.RzPanel5, QPoint(0, 0)).y(), f.memoQuestion->geometry().bottom() + 1);
    QCOMPARE(f.RzPanel1->height(), 50);
    QCOMPARE(f.RzSeparator1->geometry().bottom() + 1, f.RzPanel1->y());
    // The button bar must end exactly at the bottom edge of the question page.
    QCOMPARE(f.RzPanel1->geometry().bottom() + 1, f.tshQuestion->height());
    const int memoHeight = f.memoQuestion->height();
    f.RzSizePanel1->show();
    // QTRY_COMPARE waits for the deferred relayout after show(); with the 96-pixel panel the
    // viewer loses exactly 96 pixels.
    QTRY_COMPARE(f.memoQuestion->height(), memoHeight - f.RzSizePanel1->height());
    QCOMPARE(f.RzSizePanel1->height(), 96);
    QCOMPARE(f.RzSizePanel1->geometry().bottom() + 1, f.RzPanel1->y());
    // CloseAllowed is set before close() here and in every later test that shows the window.
    f.CloseAllowed = true;
    f.close();
}

void TestLayout::attemptStartedOnShownWindowKeepsItShown()
{
    // An attempt lays out a window that was never shown by showing it off the screen and
    // hiding it again; a window already on the screen must be left as it is.
    FixtureQuestion q;
    q.id = 1;
    q.answers = QStringLiteral("# one<%RA%>\n# two");
    UiHarness ui(oneTestBank({q}));
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // ui.start(1) starts the attempt while the window is already exposed, which is the case the
    // comment above guards.
    ui.start(1);
    QVERIFY(f.isVisible());
    // WA_DontShowOnScreen is the attribute used for off-screen layout; it must not be left set on
    // a window already shown.
    QVERIFY(!f.testAttribute(Qt::WA_DontShowOnScreen));
    QCOMPARE(int(f.shownOptions().size()), 2);
    // The answer panel must have been laid out at the real window width rather than a minimal
    // size.
    QVERIFY(f.pnlAnswers->width() > 400);
    f.CloseAllowed = true;
    f.close();
}

// Walks every widget of the main and question windows after a test is started and fails on the
// first focusable, visible control whose accessible name is blank after trimming.
void TestLayout::everyFocusableControlHasAName()
{
    FixtureQuestion q;
    q.id = 1;
    q.qType = 1;
    q.answers = QStringLiteral("# first <%ENL=3%>\n# second<%RA%>");
    q.textQuestion = QStringLiteral("Which?");
    FixtureBank bank;
    bank.tests = {{1, QStringLiteral("T")}};
    bank.questions = {q};
    bank.links = {{1, 1}};
    UiHarness ui(bank);
    ui.main().show();
    ui.question().setWindowTitle(QStringLiteral("T"));
    ui.question().StartTest(1);
    ui.question().show();
    for (QWidget *window : {static_cast<QWidget *>(&ui.main()), static_cast<QWidget *>(&ui.question())}) {
        const auto widgets = window->findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            // Widgets that cannot take focus, are hidden within their window, or hand focus to a
            // proxy are skipped; the proxy itself is checked when the loop reaches it.
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(window) || w->focusProxy())
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
            QVERIFY(iface);
            // The failure message names the offending widget by objectName and class so it can be
            // found.
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("%1 (%2) has no accessible name")
                                    .arg(w->objectName(), w->metaObject()->className())));
        }
    }
    ui.question().CloseAllowed = true;
    ui.question().close();
}

// Checks that the window's 11-pixel font family and size reach the created answer controls, the
// main spinner, the answer panel and both pages.
void TestLayout::windowFontReachesEveryControl()
{
    FixtureQuestion q;
    q.id = 1;
    q.answers = QStringLiteral("# first<%RA%>\n# second <%ENL=3%>");
    UiHarness ui(oneTestBank({q}));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // QFontInfo reports the font actually resolved rather than the one requested, so a family the
    // platform substitutes is compared as it is really drawn.
    const QFontInfo window(f.font());
    QCOMPARE(window.pixelSize(), 11);
    const TAnswer second = f.shownOptions().at(1);
    // The second option must have both a Radio and a Spinner, or the list below would hold a null
    // pointer.
    QVERIFY(second.Radio && second.Spinner);
    const QList<QWidget *> controls{f.shownOptions().at(0).Radio.data(),
                                    static_cast<QWidget *>(second.Spinner.data()),
                                    f.RzSpinner1,
                                    f.pnlAnswers,
                                    f.tshQuestion,
                                    f.tshReview};
    for (QWidget *w : controls) {
        const QFontInfo shown(w->font());
        QVERIFY2(shown.family() == window.family(),
                 qPrintable(w->metaObject()->className() + QStringLiteral(": ") + shown.family()));
        QCOMPARE(shown.pixelSize(), 11);
    }
    f.CloseAllowed = true;
    f.close();
}

// Checks the page control fills the 914 x 590 window: the 19-pixel tab bar and the frame leave a
// 910 x 567 page, and each bar sits at the page bottom (567 - 50 = 517, 567 - 32 = 535).
void TestLayout::pageControlGeometry()
{
    UiHarness ui(FixtureBank{});
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.size(), QSize(914, 590));
    QCOMPARE(f.RzPageControl1->geometry(), QRect(0, 0, 914, 590));
    QCOMPARE(f.RzPageControl1->tabBar()->height(), 19);
    QCOMPARE(f.tshQuestion->size(), QSize(910, 567));
    QCOMPARE(f.RzPanel1->geometry(), QRect(0, 517, 910, 50));
    QCOMPARE(f.RzBitBtn1->x(), 792);
    QCOMPARE(f.btnClose->x(), 792);
    QCOMPARE(f.RzBitBtn3->x(), 671);
    f.RzPageControl1->setActivePageIndex(1);
    QTRY_COMPARE(f.tshReview->size(), QSize(910, 567));
    QCOMPARE(f.RzPanel4->geometry(), QRect(0, 535, 910, 32));
    QCOMPARE(f.RzBitBtn5->x(), 769);
    // Growing the window by 200 x 100 grows each page by the same amount and moves right-anchored
    // buttons 200 pixels right: RzBitBtn5 goes from 769 to 969.
    f.resize(1114, 690);
    QTRY_COMPARE(f.tshReview->size(), QSize(1110, 667));
    QCOMPARE(f.RzBitBtn5->x(), 969);
    f.RzPageControl1->setActivePageIndex(0);
    // The question page is relaid out only once it is active again, so its button position is
    // waited for.
    QTRY_COMPARE(f.RzBitBtn1->x(), 992);
    f.CloseAllowed = true;
    f.close();
}

// Paints the button bar to an image and checks an empty spot takes the palette's Button colour,
// then checks the two links' spacing and widths.
void TestLayout::questionBarColourAndLinkGap()
{
    UiHarness ui(FixtureBank{});
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // An empty spot of the button bar, below the buttons and left of the links.
    const QImage bar = f.tshQuestion->grab(f.RzPanel1->geometry()).toImage();
    QCOMPARE(bar.pixelColor(300, 40), f.palette().color(QPalette::Button));
    // Beyond matching the palette, the bar must not use this fixed colour.
    QVERIFY(bar.pixelColor(300, 40) != winColor(0xF5F6F7));
    // The two links stand 7 pixels apart, also where the font makes them wider.
    QCOMPARE(f.RzURLLabel1->x() - (f.RzURLLabel2->geometry().right() + 1), 7);
    for (const LinkLabel *link : {f.RzURLLabel1, f.RzURLLabel2})
        QVERIFY(link->width() >= link->fontMetrics().horizontalAdvance(link->text()));
    f.CloseAllowed = true;
    f.close();
}

// Rows pair a test name with whether lblTestName must elide it; the two 60-character rows show
// that the width in pixels, not the character count, decides.
void TestLayout::longTestNameEndsBeforeStatus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short: whole") << QStringLiteral("C# 2.0 generics") << false;
    QTest::newRow("60 characters of narrow letters: whole") << QString(60, QLatin1Char('i')) << false;
    QTest::newRow("75 characters") << QStringLiteral(
        "Generics, anonymous methods, iterators and nullable types: a long test name")
                                   << true;
    QTest::newRow("60 wide letters") << QString(60, QLatin1Char('W')) << true;
}

// Starts an attempt under the given test name, opens the review page, and checks the name label
// ends before the "Status:" label and is wide enough for the text it shows.
void TestLayout::longTestNameEndsBeforeStatus()
{
    QFETCH(QString, name);
    QFETCH(bool, elided);
    UiHarness ui(oneTestBank({rightWrong(1)}));
    ui.start(1, name);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Index 1 is the review page, where lblTestName and RzLabel5 sit.
    f.RzPageControl1->setActivePageIndex(1);
    QTRY_VERIFY(f.lblTestName->isVisible());
    QVERIFY2(f.lblTestName->geometry().right() < f.RzLabel5->x(),
             qPrintable(QStringLiteral("%1 >= %2").arg(f.lblTestName->geometry().right()).arg(f.RzLabel5->x())));
    QVERIFY2(f.lblTestName->width() >= f.lblTestName->fontMetrics().horizontalAdvance(f.lblTestName->text()),
             qPrintable(QStringLiteral("%1 < %2")
                            .arg(f.lblTestName->width())
                            .arg(f.lblTestName->fontMetrics().horizontalAdvance(f.lblTestName->text()))));
    if (elided) {
        QVERIFY(f.lblTestName->text().endsWith(QChar(0x2026)));
        // Removing the trailing ellipsis must leave a prefix of the full name.
        QVERIFY(name.startsWith(f.lblTestName->text().chopped(1)));
        QCOMPARE(f.lblTestName->toolTip(), name);
    } else {
        QCOMPARE(f.lblTestName->text(), name);
        // An unelided name gets no tooltip, so a tooltip appears only when text was cut.
        QVERIFY(f.lblTestName->toolTip().isEmpty());
    }
    // A reader hears the whole name either way.
    QVERIFY(f.lblTestName->accessibleName().contains(name));
    f.CloseAllowed = true;
    f.close();
}

// QTEST_MAIN creates the application object and runs every slot; the moc include supplies the
// Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
