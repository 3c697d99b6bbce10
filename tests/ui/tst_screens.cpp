// The question window on the screens and scales learners have: one run per screen (CTest
// gives each its screen and QT_SCALE_FACTOR; KELVO_TEST_AREA names the area Qt must then
// report, in device-independent pixels). The window stays inside the screen's available
// area, every command of both pages lies inside the window, fully uncovered and clickable,
// many options scroll, and each attempt opens at the designed size.
#include "UiHarness.h"

#include <widgets/AnchorPanel.h>
#include <widgets/AnswerScrollArea.h>
#include <widgets/AutoSizePanel.h>
#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/LinkLabel.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/ReviewGrid.h>
#include <widgets/SizePanel.h>

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace {

FixtureQuestion question(int id, int options)
{
    FixtureQuestion q;
    q.id = id;
    q.qType = 0;
    QStringList lines;
    for (int i = 1; i <= options; ++i)
        lines << QStringLiteral("# option %1%2").arg(i).arg(i == 1 ? QStringLiteral("<%RA%>") : QString());
    q.answers = lines.join(QLatin1Char('\n'));
    q.title = QStringLiteral("Question %1").arg(id);
    q.textQuestion = QStringLiteral("Which option of question %1 is right?").arg(id);
    q.question = QStringLiteral("class C\n{\n    static void Main()\n    {\n    }\n}");
    q.notes = QStringLiteral("Option 1.");
    return q;
}

// Test 1: three questions of 4 options; test 2: one question of 25 options.
FixtureBank twoTests()
{
    FixtureBank bank;
    bank.tests = {{1, QStringLiteral("Four options")}, {2, QStringLiteral("Twenty-five options")}};
    bank.questions = {question(1, 4), question(2, 4), question(3, 4), question(4, 25)};
    bank.links = {{1, 1}, {1, 2}, {1, 3}, {2, 4}};
    return bank;
}

QSize sizeFrom(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split('x');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

QRect inWindow(const QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

QString describe(const QWidget *w)
{
    const QRect r = inWindow(w);
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

}   // namespace

class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void commandsOfBothPagesInsideAndApart();
    void manyOptionsScrollAndTheNextAttemptOpensAsDesigned();

private:
    // Every shown command of the window's current page: inside the window and its bar, no
    // two overlapping, and each the control found at its own centre.
    void checkCommands(TForm2 &f, const QList<QWidget *> &commands);
    QRect m_area;
    int m_grabs = 0;
};

void TestScreens::initTestCase()
{
    m_area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize expected = sizeFrom(qgetenv("KELVO_TEST_AREA"));
    QVERIFY2(expected.isValid(), "KELVO_TEST_AREA (WxH) names the screen's area in device-independent pixels");
    QCOMPARE(m_area.size(), expected);
}

void TestScreens::checkCommands(TForm2 &f, const QList<QWidget *> &commands)
{
    QVERIFY2(m_area.contains(f.frameGeometry()),
             qPrintable(QStringLiteral("window %1,%2 %3x%4")
                            .arg(f.frameGeometry().x())
                            .arg(f.frameGeometry().y())
                            .arg(f.frameGeometry().width())
                            .arg(f.frameGeometry().height())));
    QList<QWidget *> shown;
    for (QWidget *w : commands)
        if (w->isVisible())
            shown << w;
    // (A bar that takes another row has the page laid out again, after the event that
    // showed or hid a command.)
    QTRY_VERIFY(std::all_of(shown.cbegin(), shown.cend(), [&f](QWidget *w) { return f.rect().contains(inWindow(w)); }));
    QVERIFY(!shown.isEmpty());
    if (!qEnvironmentVariableIsEmpty("KELVO_TEST_GRABS"))
        f.grab().save(
            qEnvironmentVariable("KELVO_TEST_GRABS")
            + QStringLiteral("/%1-%2.png").arg(QString::fromLatin1(qgetenv("KELVO_TEST_AREA"))).arg(++m_grabs));
    for (QWidget *w : shown) {
        const QRect r = inWindow(w);
        QVERIFY2(f.rect().contains(r), qPrintable(describe(w)));
        QVERIFY2(QRect(QPoint(0, 0), w->parentWidget()->size()).contains(w->geometry()), qPrintable(describe(w)));
        // Nothing drawn over it: the window finds this control at its centre and corners.
        for (const QPoint &p : {r.center(), r.topLeft() + QPoint(1, 1), r.bottomRight() - QPoint(1, 1)}) {
            QWidget *found = f.childAt(p);
            QVERIFY2(found == w || w->isAncestorOf(found),
                     qPrintable(describe(w) + QStringLiteral(" covered by ")
                                + (found ? describe(found) : QStringLiteral("nothing"))));
        }
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            QVERIFY2(!inWindow(shown[i]).intersects(inWindow(shown[j])),
                     qPrintable(describe(shown[i]) + QStringLiteral(" overlaps ") + describe(shown[j])));
}

void TestScreens::commandsOfBothPagesInsideAndApart()
{
    UiHarness ui(twoTests());
    ui.start(1, QStringLiteral("Four options"));
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const QList<QWidget *> questionBar{f.btnPrev,     f.btnNext,   f.btnNextIncorrect, f.RzSpinner1, f.RzBitBtn4,
                                       f.RzURLLabel2, f.RzBitBtn3, f.RzURLLabel1,      f.RzBitBtn1,  f.btnClose};
    const QList<QWidget *> reviewBar{f.RzBitBtn2, f.RzBitBtn5};

    // Question mode, the question page; then the review page of a running test.
    checkCommands(f, questionBar);
    if (QTest::currentTestFailed())
        return;
    // The code viewer keeps a few lines, the options are in view.
    QVERIFY(f.memoQuestion->height() >= f.memoQuestion->minimumSizeHint().height());
    QVERIFY(f.answersScrollArea->height() > 0);
    QTest::mouseClick(f.RzBitBtn3, Qt::LeftButton);
    QTRY_COMPARE(f.RzPageControl1->currentIndex(), 1);
    checkCommands(f, reviewBar);
    QTest::mouseClick(f.RzBitBtn2, Qt::LeftButton);
    QTRY_COMPARE(f.RzPageControl1->currentIndex(), 0);

    // End testing, clicked where it is: the review page with Close, then the questions in
    // review mode, with "Next Incorrect", Close and the explanation panel.
    f.shownOptions().at(1).Radio->click();
    QTest::mouseClick(f.RzBitBtn1, Qt::LeftButton);
    QTRY_COMPARE(f.RzPageControl1->currentIndex(), 1);
    QVERIFY(f.RzBitBtn5->isVisible());
    checkCommands(f, reviewBar);
    QTest::mouseClick(f.RzBitBtn2, Qt::LeftButton);
    QTRY_COMPARE(f.RzPageControl1->currentIndex(), 0);
    QVERIFY(f.btnNextIncorrect->isVisible());
    QVERIFY(f.RzSizePanel1->isVisible());
    checkCommands(f, questionBar);
    QVERIFY(f.memoQuestion->height() >= f.memoQuestion->minimumSizeHint().height());
    // Four options and the verdict need no scrolling on any of these screens.
    QTRY_COMPARE(f.answersScrollArea->height(), f.pnlAnswers->height());
    QTRY_VERIFY(!f.answersScrollArea->verticalScrollBar()->isVisible());

    // Every command can be clicked where it is: Jump goes to question 3, Close closes.
    f.RzSpinner1->setValue(3);
    QTest::mouseClick(f.RzBitBtn4, Qt::LeftButton);
    QCOMPARE(f.attempt().currentQuestion(), 3);
    QTest::mouseClick(f.btnClose, Qt::LeftButton);
    QTRY_VERIFY(!f.isVisible());
}

void TestScreens::manyOptionsScrollAndTheNextAttemptOpensAsDesigned()
{
    UiHarness ui(twoTests());
    TForm2 &f = ui.question();
    ui.start(2, QStringLiteral("Twenty-five options"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The designed client size, where the frame around it fits the area.
    const QSize frame = f.frameGeometry().size() - f.size();
    const QSize designed = QSize(TForm2::kDesignedWidth, TForm2::kDesignedHeight).boundedTo(m_area.size() - frame);
    QCOMPARE(int(f.shownOptions().size()), 25);
    QCOMPARE(f.size(), designed);

    // The answers take at most half of the question area and scroll; the code keeps its lines.
    const int area = f.RzPanel5->height();
    QVERIFY2(f.answersScrollArea->height() <= area / 2 + 1, qPrintable(QString::number(f.answersScrollArea->height())));
    QVERIFY(f.pnlAnswers->height() > f.answersScrollArea->height());
    QVERIFY(f.answersScrollArea->verticalScrollBar()->isVisible());
    QVERIFY(f.memoQuestion->height() >= f.memoQuestion->minimumSizeHint().height());
    // Options span the panel beside the scroll bar.
    QCOMPARE(f.shownOptions().at(0).Radio->width(), f.pnlAnswers->width() - 20);
    QVERIFY(f.pnlAnswers->width() <= f.answersScrollArea->viewport()->width());

    // The keyboard reaches the last option, and it comes into view.
    OptionRadioButton *last = f.shownOptions().back().Radio;
    f.shownOptions().front().Radio->setFocus();
    for (int i = 1; i < 25; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(last));
    const QRect lastInView(last->mapTo(f.answersScrollArea->viewport(), QPoint(0, 0)), last->size());
    QVERIFY2(f.answersScrollArea->viewport()->rect().contains(lastInView),
             qPrintable(QStringLiteral("%1,%2").arg(lastInView.y()).arg(lastInView.bottom())));

    // The next attempt, of a test with few options, opens at the designed size again, even
    // after the learner made the window larger.
    f.resize(f.size() + QSize(40, 40));
    QTest::mouseClick(f.RzBitBtn1, Qt::LeftButton);
    QTest::mouseClick(f.RzBitBtn5, Qt::LeftButton);
    QTRY_VERIFY(!f.isVisible());
    ui.start(1, QStringLiteral("Four options"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.size(), designed);
    QVERIFY(m_area.contains(f.frameGeometry()));
    QTRY_COMPARE(f.answersScrollArea->height(), f.pnlAnswers->height());   // four options: no scrolling
    QTRY_VERIFY(!f.answersScrollArea->verticalScrollBar()->isVisible());
    f.CloseAllowed = true;
    f.close();
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
