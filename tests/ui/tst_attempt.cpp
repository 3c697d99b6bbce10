// One attempt in the question window: display, navigation, the review page, scoring and the
// close guard.
#include "UiHarness.h"

#include <widgets/AnchorPanel.h>
#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/GroupBarGroup.h>
#include <widgets/GroupBarItem.h>
#include <widgets/LinkLabel.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/ReviewGrid.h>
#include <widgets/SizePanel.h>
#include <widgets/WinColor.h>

#include <QuestionForm/TAnswer.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Takes k counting from 1 and returns only the Radio, so it suits single-choice questions alone.
OptionRadioButton *option(TForm2 &f, int k)
{
    return f.shownOptions().at(k - 1).Radio;
}

// Answers the shown question right (1) or wrong (0) and moves on with Next.
void answerAll(TForm2 &f, const QList<int> &rights)
{
    // Option 1 is the right one in these fixtures (stored "11;1;0") and option 2 the wrong one
    // ("10;0;1"); Next saves each choice as it leaves.
    for (int r : rights) {
        option(f, r ? 1 : 2)->setChecked(true);
        f.btnNextClick();
    }
}

void clickTab(PageControl *pages, int index)
{
    QTabBar *bar = pages->tabBar();
    // A real mouse click on the tab's centre, so the page change goes through the tab bar as a
    // learner's would.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

}   // namespace

class TestAttempt : public QObject
{
    Q_OBJECT
private slots:
    void startShowsFirstQuestion();
    void oneQuestionTest();
    void questionTextTrimmedAndLinksCarryId();
    void jumpKeepsSpinnerValueAndRestoresChoices();
    void prevAtFirstSavesWithoutRebuild();
    void nextIncorrect();
    void reviewByTabSaves();
    void everyWayOutOfAQuestionKeepsItsAnswer_data();
    void everyWayOutOfAQuestionKeepsItsAnswer();
    void reviewPageInQuestionMode();
    void reviewPageAfterEndTesting();
    void percentage_data();
    void percentage();
    void sortThenDoubleClick();
    void doubleClickOutsideRowsIgnored();
    void explanationPanelOnlyInReviewMode();
    void missingQuestionKeepsPositions();
    void closeGuardRefusesEveryRouteInQuestionMode();
    void resizeKeepsAnchors();
    void keyboardCommands();
    void enterNeverEndsTheAttempt_data();
    void enterNeverEndsTheAttempt();
    void enterInJumpBoxJumps();
    void enterOnFocusedButtonPressesIt();
    void noButtonIsADefaultButton();
    void unreadableQuestionReportedOnce_data();
    void unreadableQuestionReportedOnce();
    void linkWithoutValidIdReported_data();
    void linkWithoutValidIdReported();
    void negativeQuestionIdListed();
    void captionShowsTheNameAsItIs();
    void reviewGridHasASelectedRow();
    void sortArrowUnsetAtEveryStart();
};

void TestAttempt::startShowsFirstQuestion()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    QVERIFY(f.attempt().testInProgress());
    QCOMPARE(f.attempt().currentQuestion(), 1);
    QCOMPARE(f.attempt().questionIds(), (QList<int>{1, 2, 3}));
    // Every position starts as "00", nothing ticked and not right, until it is first saved.
    QCOMPARE(f.attempt().states(), (QStringList{"00", "00", "00"}));
    QCOMPARE(f.RzPageControl1->tabText(0), QStringLiteral("Question 1 of 3"));
    QCOMPARE(f.RzSpinner1->maximum(), 3);
    QVERIFY(!f.btnPrev->isEnabled());
    QVERIFY(f.btnNext->isEnabled());
    QVERIFY(f.btnNextIncorrect->isHidden());
    QVERIFY(!f.RzBitBtn1->isHidden());
    QVERIFY(f.btnClose->isHidden());
    QVERIFY(f.RzSizePanel1->isHidden());
    QCOMPARE(f.lblQuestion->text(), QStringLiteral("Question 1?"));
    QCOMPARE(f.memoQuestion->toPlainText(), QStringLiteral("// code of 1"));
    // The grid has a heading row plus one row per question: 4 rows for 3 questions.
    QCOMPARE(f.AdvStringGrid1->gridRowCount(), 4);
    // cellText takes the grid row, where row 0 is the heading, then the column: column 1 holds
    // titles and column 3 the type name.
    QCOMPARE(f.AdvStringGrid1->cellText(2, 1), QStringLiteral("Title 2"));
    QCOMPARE(f.AdvStringGrid1->cellText(3, 3), QStringLiteral("Single Choice"));
}

void TestAttempt::oneQuestionTest()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(1)));
    ui.start(1);
    TForm2 &f = ui.question();
    QCOMPARE(f.RzPageControl1->tabText(0), QStringLiteral("Question 1 of 1"));
    QVERIFY(!f.btnPrev->isEnabled());
    // With one question both Prev and Next are disabled from the start.
    QVERIFY(!f.btnNext->isEnabled());
    QCOMPARE(f.AdvStringGrid1->gridRowCount(), 2);
    f.RzBitBtn1Click();
    QVERIFY(!f.btnNextIncorrect->isHidden());
    // In review mode Next Incorrect is shown but disabled when there is no further question to go
    // to.
    QVERIFY(!f.btnNextIncorrect->isEnabled());
}

void TestAttempt::questionTextTrimmedAndLinksCarryId()
{
    FixtureQuestion q = rightWrong(17);
    q.textQuestion = QStringLiteral(" \t\r\nWhat is\r\nprinted?\n\t ");
    q.question = QStringLiteral("if (x)\n\treturn;");
    UiHarness ui(oneTestBank({q}));
    ui.start(1);
    TForm2 &f = ui.question();
    // Whitespace is trimmed at both ends only; the inner "\r\n" stays.
    QCOMPARE(f.lblQuestion->text(), QStringLiteral("What is\r\nprinted?"));
    // A tab in the code is shown as four spaces.
    QCOMPARE(f.memoQuestion->toPlainText(), QStringLiteral("if (x)\n    return;"));
    // Both mail links end in a URL-encoded subject and body that carry the question id, 17 here.
    QVERIFY(f.RzURLLabel1->url().endsWith(
        QStringLiteral("?subject=Question%20Feedback&body=Question%20id=17%0AYour%20Notes:%20")));
    QVERIFY(
        f.RzURLLabel2->url().endsWith(QStringLiteral("?subject=Explanation&body=Question%20id=17%0AExplanation:%20")));
    QVERIFY(f.RzURLLabel1->url().startsWith(QStringLiteral("mailto:")));
}

void TestAttempt::jumpKeepsSpinnerValueAndRestoresChoices()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(4)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.RzSpinner1->setValue(3);
    f.btnNextClick();
    // Next leaves the jump spinner as set; only the learner moves it.
    QCOMPARE(f.RzSpinner1->value(), 3);   // no command moves the spinner
    option(f, 2)->setChecked(true);
    // Jumping first saves the position being left: position 2 with the wrong option, "10;0;1".
    f.RzBitBtn4Click();   // jumps to 3, saving position 2
    QCOMPARE(f.attempt().currentQuestion(), 3);
    QCOMPARE(f.attempt().stateAt(2), QStringLiteral("10;0;1"));
    option(f, 1)->setChecked(true);
    // Jumping to the position already shown saves it and then rebuilds it from the save, so the
    // tick survives.
    f.RzBitBtn4Click();   // the shown position: saved and rebuilt from the save
    QCOMPARE(f.attempt().stateAt(3), QStringLiteral("11;1;0"));
    QVERIFY(option(f, 1)->isChecked());
    QCOMPARE(f.RzPageControl1->tabText(0), QStringLiteral("Question 3 of 4"));
}

void TestAttempt::prevAtFirstSavesWithoutRebuild()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(2)));
    ui.start(1);
    TForm2 &f = ui.question();
    OptionRadioButton *before = option(f, 1);
    before->setChecked(true);
    f.btnPrevClick();
    QCOMPARE(f.attempt().currentQuestion(), 1);
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("11;1;0"));
    // Prev at the first position saves but builds nothing new: the same widget is still shown.
    QCOMPARE(option(f, 1), before);
}

void TestAttempt::nextIncorrect()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(5)));
    ui.start(1);
    TForm2 &f = ui.question();
    // Positions 1 to 4 are answered right, wrong, right, right; Next moves the form to position 5.
    answerAll(f, {1, 0, 1, 1});
    f.RzBitBtn1Click();   // saves position 5 with nothing checked
    QCOMPARE(f.attempt().states(), (QStringList{"11;1;0", "10;0;1", "11;1;0", "11;1;0", "00;0;0"}));
    f.RzSpinner1->setValue(2);
    f.RzBitBtn4Click();
    QCOMPARE(f.attempt().currentQuestion(), 2);
    QVERIFY(f.btnNextIncorrect->isEnabled());
    // From position 2, Next Incorrect skips 3 and 4 (right) and stops at 5, which was saved with
    // nothing ticked and is wrong.
    f.btnNextIncorrectClick();
    QCOMPARE(f.attempt().currentQuestion(), 5);
    QVERIFY(!f.btnNextIncorrect->isEnabled());
    QVERIFY(!f.btnNext->isEnabled());
    // Calling the handler while its button is disabled still leaves position 5, since no wrong
    // question follows.
    f.btnNextIncorrectClick();   // run anyway: the position stays
    QCOMPARE(f.attempt().currentQuestion(), 5);
    QCOMPARE(f.attempt().states().last(), QStringLiteral("00;0;0"));   // review mode saves nothing
}

void TestAttempt::reviewByTabSaves()
{
    // Leaving the question page by its tab stores the shown choices, as Review does: the
    // page counts them at once.
    UiHarness ui(oneTestBank(rightWrongQuestions(2)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    option(f, 1)->setChecked(true);
    clickTab(f.RzPageControl1, 1);
    QCOMPARE(f.RzPageControl1->currentIndex(), 1);
    QCOMPARE(f.lblAnsweredQuestions->text(), QStringLiteral("1"));
    // checkBoxState(row, 2) reads the Attempted mark of grid row 1, that is, position 1.
    QVERIFY(f.AdvStringGrid1->checkBoxState(1, 2));
    QTest::mouseClick(f.RzBitBtn2, Qt::LeftButton);   // Continue Test
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    QVERIFY(option(f, 1)->isChecked());
    option(f, 2)->setChecked(true);
    // Review saves the changed tick; the answered count stays 1 since position 1 is still
    // answered, now wrong.
    QTest::mouseClick(f.RzBitBtn3, Qt::LeftButton);   // Review saves too
    QCOMPARE(f.lblAnsweredQuestions->text(), QStringLiteral("1"));
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("10;0;1"));
    f.CloseAllowed = true;
    f.close();
}

void TestAttempt::everyWayOutOfAQuestionKeepsItsAnswer_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("Ctrl+Tab") << "Ctrl+Tab";
    QTest::newRow("a click on the Review tab") << "tab";
    QTest::newRow("Ctrl+Tab, then Enter on another row") << "Ctrl+Tab, Enter";
    QTest::newRow("the Review tab, then a double click on another row") << "tab, double click";
}

void TestAttempt::everyWayOutOfAQuestionKeepsItsAnswer()
{
    QFETCH(QString, route);
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Ticked with the keyboard: Tab from the question to its first option, Space.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), option(f, 1));
    QTest::keyClick(option(f, 1), Qt::Key_Space);
    QVERIFY(option(f, 1)->isChecked());

    if (route.startsWith(QLatin1String("Ctrl+Tab")))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    else
        clickTab(f.RzPageControl1, 1);
    QCOMPARE(f.RzPageControl1->currentIndex(), 1);
    QCOMPARE(f.lblAnsweredQuestions->text(), QStringLiteral("1"));
    ReviewGrid *grid = f.AdvStringGrid1;
    if (route.endsWith(QLatin1String("Enter"))) {
        QCOMPARE(QApplication::focusWidget(), grid);
        // Down moves from position 1's row to position 2's; Return opens that question on the
        // question page.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(f.attempt().currentQuestion(), 2);
    } else if (route.endsWith(QLatin1String("double click"))) {
        // The model's rows have no heading, so model row 2 is position 3, which the grid's
        // cellText would number row 3.
        const QPoint at = grid->visualRect(grid->model()->index(2, 1)).center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(f.attempt().currentQuestion(), 3);
    }
    // Alt+T (Continue Test) is only needed on the review page; after Enter or a double click the
    // question page is already current.
    if (f.RzPageControl1->currentIndex() == 1)   // End testing is on the question page
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);   // Continue Test
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);   // End testing
    // QTRY waits, since the shortcut's End testing may be handled after keyClick returns.
    QTRY_VERIFY(!f.attempt().testInProgress());
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("11;1;0"));
    QCOMPARE(f.lblAnsweredQuestions->text(), QStringLiteral("1"));
    QCOMPARE(f.lblRightAnsweredQuestions->text(), QStringLiteral("1"));
    // rowOfNumber finds the row with number 1 in column 0, whatever order the rows stand in.
    QVERIFY(grid->checkBoxState(grid->rowOfNumber(0, 1), 2));
    f.CloseAllowed = true;
    f.close();
}

void TestAttempt::reviewPageInQuestionMode()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1, QStringLiteral("Iterators"));
    TForm2 &f = ui.question();
    option(f, 2)->setChecked(true);
    f.RzBitBtn3Click();
    QCOMPARE(f.AdvStringGrid1->cellText(0, 2), QStringLiteral("Attempted"));
    QVERIFY(f.AdvStringGrid1->checkBoxState(1, 2));
    QVERIFY(!f.AdvStringGrid1->checkBoxState(2, 2));
    QCOMPARE(f.lblTestName->text(), QStringLiteral("Iterators"));
    QCOMPARE(f.lblTotalQuestions->text(), QStringLiteral("3"));
    QCOMPARE(f.lblAnsweredQuestions->text(), QStringLiteral("1"));
    // The right count stays "-" while the attempt is in progress.
    QCOMPARE(f.lblRightAnsweredQuestions->text(), QStringLiteral("-"));
    QCOMPARE(f.lblStatusPercent->text(), QStringLiteral("In Progress"));
    QVERIFY(f.lblResult->isHidden());
    QVERIFY(f.RzBitBtn5->isHidden());
    QCOMPARE(f.RzBitBtn2->text(), QStringLiteral("Continue Test"));
    // Continue Test takes the place of the hidden RzBitBtn5.
    QCOMPARE(f.RzBitBtn2->x(), f.RzBitBtn5->x());
}

void TestAttempt::reviewPageAfterEndTesting()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    answerAll(f, {1, 0});
    // The tick on position 3 is saved by End testing itself, so it counts as answered and right.
    option(f, 1)->setChecked(true);   // chosen right before End testing: it counts
    f.RzBitBtn1Click();
    QCOMPARE(f.RzPageControl1->currentIndex(), 1);
    QCOMPARE(f.AdvStringGrid1->cellText(0, 2), QStringLiteral("Answered Correct"));
    QVERIFY(f.AdvStringGrid1->checkBoxState(1, 2));
    QVERIFY(!f.AdvStringGrid1->checkBoxState(2, 2));
    QVERIFY(f.AdvStringGrid1->checkBoxState(3, 2));
    QCOMPARE(f.lblAnsweredQuestions->text(), QStringLiteral("3"));
    QCOMPARE(f.lblRightAnsweredQuestions->text(), QStringLiteral("2"));
    // 2 of 3 shows 66%: the percentage is rounded down.
    QCOMPARE(f.lblStatusPercent->text(), QStringLiteral("66% (need 80%)"));
    QVERIFY(!f.lblResult->isHidden());
    QVERIFY(!f.RzBitBtn5->isHidden());
    QCOMPARE(f.RzBitBtn2->text(), QStringLiteral("View Questions"));
    // After End testing RzBitBtn2 reads View Questions and stands 144 pixels left of RzBitBtn5.
    QCOMPARE(f.RzBitBtn2->x(), f.RzBitBtn5->x() - 144);
    QVERIFY(f.RzBitBtn1->isHidden());
    QVERIFY(!f.btnClose->isHidden());
    // Review mode starts on question 1, with read-only options.
    QCOMPARE(f.attempt().currentQuestion(), 1);
    QVERIFY(option(f, 1)->isReadOnly());
}

void TestAttempt::percentage_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("result");
    // The pass mark is 80% and is included: 4 of 5 passes, 3 of 4 fails.
    QTest::newRow("4 of 5") << 4 << 5 << "80% (need 80%)"
                            << "Passed";
    QTest::newRow("3 of 4") << 3 << 4 << "75% (need 80%)"
                            << "Failed";
    QTest::newRow("2 of 3") << 2 << 3 << "66% (need 80%)"
                            << "Failed";
    QTest::newRow("none") << 0 << 3 << "0% (need 80%)"
                          << "Failed";
    QTest::newRow("all") << 3 << 3 << "100% (need 80%)"
                         << "Passed";
    // 53 and 59 of 100 check whole percentages where no rounding is involved.
    QTest::newRow("53 of 100") << 53 << 100 << "53% (need 80%)"
                               << "Failed";
    QTest::newRow("59 of 100") << 59 << 100 << "59% (need 80%)"
                               << "Failed";
}

void TestAttempt::percentage()
{
    QFETCH(int, right);
    QFETCH(int, total);
    QFETCH(QString, status);
    QFETCH(QString, result);
    UiHarness ui(oneTestBank(rightWrongQuestions(total)));
    ui.start(1);
    TForm2 &f = ui.question();
    QList<int> answers;
    // The first `right` positions are answered right and the rest wrong, so rounding is checked
    // exactly as in the data rows.
    for (int p = 1; p <= total; ++p)
        answers << (p <= right ? 1 : 0);
    answerAll(f, answers);
    f.RzBitBtn1Click();
    QCOMPARE(f.lblStatusPercent->text(), status);
    QCOMPARE(f.lblResult->text(), result);
    QCOMPARE(f.lblResult->palette().color(QPalette::WindowText),
             result == QLatin1String("Passed") ? winColor(0x008000) : winColor(0x0000FF));
}

void TestAttempt::sortThenDoubleClick()
{
    UiHarness ui(oneTestBank(
        {rightWrong(1, QStringLiteral("b")), rightWrong(2, QStringLiteral("c")), rightWrong(3, QStringLiteral("a"))}));
    ui.start(1);
    TForm2 &f = ui.question();
    // Only position 1 is saved, as right; End testing then saves position 2 as it leaves.
    answerAll(f, {1});   // position 1 right; 2 and 3 never saved
    f.RzBitBtn1Click();
    ReviewGrid *grid = f.AdvStringGrid1;
    grid->sortByColumn(1);   // the first click on Title sorts descending: c, b, a
    QCOMPARE(grid->cellText(1, 1), QStringLiteral("c"));
    QCOMPARE(grid->cellText(1, 0), QStringLiteral("2"));
    f.RzPageControl1->setActivePageIndex(0);
    // Leaving and re-entering the page redraws the marks by question number rather than by row, so
    // row 2 (position 1) has its mark.
    f.RzPageControl1->setActivePageIndex(1);   // re-entry: marks follow the numbers, not the rows
    QVERIFY(!grid->checkBoxState(1, 2));
    QVERIFY(grid->checkBoxState(2, 2));   // row 2 holds position 1
    QCOMPARE(grid->cellText(2, 0), QStringLiteral("1"));

    // The double-click handler takes grid rows counting the heading, as cellText does, so row 3 is
    // position 3 ("a").
    f.AdvStringGrid1DblClickCell(3, 1);   // row 3 holds position 3 ("a")
    QCOMPARE(f.attempt().currentQuestion(), 3);
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    QCOMPARE(f.lblQuestion->text(), QStringLiteral("Question 3?"));
    QCOMPARE(f.RzPageControl1->tabText(0), QStringLiteral("Question 3 of 3"));
}

void TestAttempt::doubleClickOutsideRowsIgnored()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(2)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.btnNextClick();
    f.RzBitBtn3Click();
    // The heading row, a negative row and a row past the two data rows are all ignored, and no
    // error is raised.
    for (int row : {0, -1, 3}) {
        f.AdvStringGrid1DblClickCell(row, 0);
        QCOMPARE(f.attempt().currentQuestion(), 2);
        QCOMPARE(f.RzPageControl1->currentIndex(), 1);
    }
    QVERIFY(ui.errors.isEmpty());
}

void TestAttempt::explanationPanelOnlyInReviewMode()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(2)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.RzBitBtn3Click();
    f.RzBitBtn2Click();
    // Continue Test in question mode keeps the explanation panel hidden.
    QVERIFY(f.RzSizePanel1->isHidden());
    f.RzBitBtn1Click();
    // View Questions after End testing shows question 1 in review mode, with the panel and its
    // notes.
    f.RzBitBtn2Click();   // View Questions: question 1 in review mode
    QVERIFY(!f.RzSizePanel1->isHidden());
    QCOMPARE(f.RzRichEdit1->toPlainText(), QStringLiteral("Notes of 1"));
    QVERIFY(!f.btnClose->isHidden());
}

void TestAttempt::missingQuestionKeepsPositions()
{
    FixtureBank bank = oneTestBank({rightWrong(1), rightWrong(2)});
    // The second link points at id 99, which has no row in the bank, so positions 1 to 3 still
    // hold the questions 1, 99 and 2.
    bank.links = {{1, 1}, {1, 99}, {1, 2}};
    UiHarness ui(bank);
    ui.start(1);
    TForm2 &f = ui.question();
    QCOMPARE(f.AdvStringGrid1->gridRowCount(), 4);
    // The missing question still gets its grid row, which names the id 99.
    QVERIFY(f.AdvStringGrid1->cellText(2, 1).contains(QStringLiteral("99")));
    QCOMPARE(f.AdvStringGrid1->cellText(3, 0), QStringLiteral("3"));
    QCOMPARE(f.AdvStringGrid1->cellText(3, 1), QStringLiteral("Title 2"));

    option(f, 1)->setChecked(true);
    f.btnNextClick();
    QCOMPARE(f.attempt().currentQuestion(), 2);
    // Position 2 shows nothing: options, question text and code are all cleared.
    QCOMPARE(int(f.shownOptions().size()), 0);   // nothing of question 1 stays on the page
    QVERIFY(f.lblQuestion->text().isEmpty());
    QVERIFY(f.memoQuestion->toPlainText().isEmpty());
    f.btnNextClick();
    // The missing question stores "00" and reports no error.
    QCOMPARE(f.attempt().stateAt(2), QStringLiteral("00"));
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("11;1;0"));
    QVERIFY(ui.errors.isEmpty());
}

void TestAttempt::closeGuardRefusesEveryRouteInQuestionMode()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(1)));
    ui.start(1);
    TForm2 &f = ui.question();
    // The window has no close or minimize button.
    QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(f.windowFlags() & Qt::WindowMinimizeButtonHint));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(f.isVisible());
    // Escape, close(), reject(), accept() and done() are all refused while the attempt is running.
    QVERIFY(!f.close());
    f.reject();
    f.accept();
    f.done(QDialog::Accepted);
    QVERIFY(f.isVisible());
    QVERIFY(f.attempt().testInProgress());

    f.RzBitBtn1Click();
    // End testing alone does not allow closing; only the Close command does.
    QVERIFY(!f.close());   // review mode without the Close command: still refused
    QVERIFY(f.isVisible());
    f.RzBitBtn5Click();
    QVERIFY(!f.isVisible());
    // CloseAllowed resets after one close, so the next Escape is refused again.
    QVERIFY(!f.CloseAllowed);   // one-shot
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(f.isVisible());
    // Closes the window again for the test's cleanup.
    f.RzBitBtn5Click();
}

void TestAttempt::resizeKeepsAnchors()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(2)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const int barWidth = f.RzPanel1->width();
    const int memoHeight = f.memoQuestion->height();
    const int gridWidth = f.AdvStringGrid1->width();
    // 200 wider and 100 taller. Left-anchored controls keep their x, right-anchored ones keep
    // their right margins (5, 118, 9), and the code viewer grows by the full 100.
    f.resize(f.width() + 200, f.height() + 100);
    QTRY_COMPARE(f.RzPanel1->width(), barWidth + 200);
    QCOMPARE(f.btnPrev->x(), 8);
    // The jump spinner keeps its place at x 429, as btnPrev keeps 8.
    QCOMPARE(f.RzSpinner1->x(), 429);
    QCOMPARE(f.RzBitBtn1->geometry().right(), f.RzPanel1->width() - 1 - 5);
    QCOMPARE(f.RzBitBtn3->geometry().right(), f.RzPanel1->width() - 1 - 118);
    QCOMPARE(f.RzURLLabel1->geometry().right(), f.RzPanel1->width() - 1 - 9);
    // The two mail links keep a 7-pixel gap between them.
    QCOMPARE(f.RzURLLabel1->x() - f.RzURLLabel2->geometry().right() - 1, 7);
    QCOMPARE(f.memoQuestion->height(), memoHeight + 100);
    f.RzPageControl1->setActivePageIndex(1);
    // The grid is only laid out on its page, so the review page is shown first and QTRY waits for
    // it.
    QTRY_COMPARE(f.AdvStringGrid1->width(), gridWidth + 200);
    QCOMPARE(f.RzBitBtn5->geometry().right(), f.RzPanel4->width() - 1 - 4);
    f.CloseAllowed = true;
    f.close();
}

void TestAttempt::keyboardCommands()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    option(f, 1)->setChecked(true);
    QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);   // Next saves, like the button
    QCOMPARE(f.attempt().currentQuestion(), 2);
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("11;1;0"));
    QTest::keyClick(&f, Qt::Key_I, Qt::AltModifier);   // Next Incorrect is hidden in question mode
    QCOMPARE(f.attempt().currentQuestion(), 2);
    QTest::keyClick(&f, Qt::Key_E, Qt::AltModifier);   // End testing
    QVERIFY(!f.attempt().testInProgress());
    QCOMPARE(f.RzPageControl1->currentIndex(), 1);

    // Enter on a grid row opens it like a double click.
    f.AdvStringGrid1->setFocus();
    // setCurrentCell counts data rows from 0, so row 2 is position 3.
    f.AdvStringGrid1->setCurrentCell(2, 0);   // data row 3
    QTest::keyClick(f.AdvStringGrid1, Qt::Key_Return);
    QCOMPARE(f.attempt().currentQuestion(), 3);
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);

    // Alt+C is the Close command; it closes the window once the attempt has ended.
    QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);   // Close
    QVERIFY(!f.isVisible());
}

void TestAttempt::enterNeverEndsTheAttempt_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Five targets times two keys give ten rows. The number box target exists only because the
    // test gives question 1 a box.
    const QStringList targets{"jump box", "code viewer", "option", "number box", "review grid"};
    for (const QString &t : targets) {
        QTest::newRow(qPrintable(t + " Return")) << t << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow(qPrintable(t + " keypad Enter")) << t << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
}

void TestAttempt::enterNeverEndsTheAttempt()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QVector<FixtureQuestion> questions = rightWrongQuestions(3);
    // The first question's second option gets a number box, so the "number box" target has a
    // widget to focus.
    questions[0].answers = QStringLiteral("# right<%RA%>\n# count <%ENL=3%>");
    UiHarness ui(oneTestBank(questions));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    QWidget *w = nullptr;
    if (target == QLatin1String("jump box")) {
        w = f.RzSpinner1;
    } else if (target == QLatin1String("code viewer")) {
        w = f.memoQuestion;
    } else if (target == QLatin1String("option")) {
        w = option(f, 1);
    } else if (target == QLatin1String("number box")) {
        w = f.shownOptions().at(1).Spinner;
    } else {
        // The grid is reached with Review while still in question mode, so Enter there must not
        // end the attempt either.
        QTest::mouseClick(f.RzBitBtn3, Qt::LeftButton);   // Review, still in question mode
        w = f.AdvStringGrid1;
    }
    QVERIFY(w);
    w->setFocus();
    QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(f.attempt().testInProgress());
    QVERIFY(!f.RzBitBtn1->isHidden());
    QVERIFY(f.isVisible());
    f.CloseAllowed = true;
    f.close();
}

void TestAttempt::enterInJumpBoxJumps()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(4)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    option(f, 1)->setChecked(true);
    f.RzSpinner1->setFocus();
    // Ctrl+A selects the spinner's text so the typed 3 replaces it before Return.
    QTest::keyClick(f.RzSpinner1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.RzSpinner1, QStringLiteral("3"));
    QTest::keyClick(f.RzSpinner1, Qt::Key_Return);
    QCOMPARE(f.attempt().currentQuestion(), 3);
    // Enter in the jump box saves position 1 before jumping, as the button does.
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("11;1;0"));   // saved first, as the button does
    QCOMPARE(f.RzPageControl1->tabText(0), QStringLiteral("Question 3 of 4"));
    // Down lowers the spinner to 2, and keypad Enter jumps the same way as Return.
    QTest::keyClick(f.RzSpinner1, Qt::Key_Down);
    QTest::keyClick(f.RzSpinner1, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.attempt().currentQuestion(), 2);
    QVERIFY(f.attempt().testInProgress());
    f.CloseAllowed = true;
    f.close();
}

void TestAttempt::enterOnFocusedButtonPressesIt()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.btnNext->setFocus();
    QTest::keyClick(f.btnNext, Qt::Key_Return);
    QCOMPARE(f.attempt().currentQuestion(), 2);
    QTest::keyClick(f.btnNext, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.attempt().currentQuestion(), 3);
    QVERIFY(f.attempt().testInProgress());
    f.RzBitBtn1->setFocus();
    // Enter on a focused End testing button presses it; only then does the attempt end.
    QTest::keyClick(f.RzBitBtn1, Qt::Key_Return);   // End testing, chosen on purpose
    QVERIFY(!f.attempt().testInProgress());
    f.CloseAllowed = true;
    f.close();
}

void TestAttempt::noButtonIsADefaultButton()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(2)));
    ui.start(1);
    ui.question().show();
    ui.main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.question()));
    // Both the main window and the question window are checked; each must have push buttons, and
    // none may be default or auto-default.
    for (QWidget *window : {static_cast<QWidget *>(&ui.main()), static_cast<QWidget *>(&ui.question())}) {
        const auto buttons = window->findChildren<QPushButton *>();
        QVERIFY(!buttons.isEmpty());
        for (QPushButton *b : buttons) {
            QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
            QVERIFY2(!b->autoDefault(), qPrintable(b->objectName()));
        }
    }
    ui.question().CloseAllowed = true;
    ui.question().close();
}

void TestAttempt::unreadableQuestionReportedOnce_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("first question") << 1;
    QTest::newRow("second question") << 2;
}

void TestAttempt::unreadableQuestionReportedOnce()
{
    QFETCH(int, position);
    QVector<FixtureQuestion> questions = rightWrongQuestions(3);
    // A type that is not a number makes the question unreadable at the start of the attempt.
    questions[position - 1].qType = QStringLiteral("single");
    UiHarness ui(oneTestBank(questions));
    ui.main().show();
    TForm2 *form = &ui.question();
    // Queued before the click, so the window is closed even if the attempt does start.
    QTimer::singleShot(0, form, [form] {   // should the attempt start after all, its window is closed again
        form->CloseAllowed = true;
        form->close();
    });
    // The attempt is started the learner's way, through the first item of the main window's group.
    ui.main().RzGroup1->items().first()->click();
    QVERIFY(!ui.question().isVisible());
    // The bad type is reported exactly once, and the message names qType.
    QCOMPARE(ui.errors.size(), 1);
    QVERIFY2(ui.errors.first().contains(QStringLiteral("qType")), qPrintable(ui.errors.first()));
}

void TestAttempt::linkWithoutValidIdReported_data()
{
    QTest::addColumn<QVariant>("questionId");
    QTest::addColumn<QString>("shown");
    // A missing id, text and a fraction are each shown in the message the way the second column
    // gives them.
    QTest::newRow("no value") << QVariant() << "no value";
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << "'abc'";
    QTest::newRow("fraction") << QVariant(2.5) << "'2.5'";
}

void TestAttempt::linkWithoutValidIdReported()
{
    QFETCH(QVariant, questionId);
    QFETCH(QString, shown);
    FixtureBank bank = oneTestBank(rightWrongQuestions(2));
    // Only the middle link has the bad id; the message must name test 1, position 2, the 'tests'
    // table and the shown value.
    bank.links = {{1, 1}, {1, questionId}, {1, 2}};
    UiHarness ui(bank);
    ui.main().show();
    TForm2 *form = &ui.question();
    QTimer::singleShot(0, form, [form] {   // should the attempt start after all, its window is closed again
        form->CloseAllowed = true;
        form->close();
    });
    ui.main().RzGroup1->items().first()->click();
    QVERIFY(!ui.question().isVisible());
    QCOMPARE(ui.errors.size(), 1);
    for (const QString &part :
         {QStringLiteral("(test 1)"), QStringLiteral("question 2"), QStringLiteral("'tests'"), shown})
        QVERIFY2(ui.errors.first().contains(part), qPrintable(ui.errors.first()));
}

void TestAttempt::negativeQuestionIdListed()
{
    FixtureQuestion negative = rightWrong(-5, QStringLiteral("Below zero"));
    // A negative id is listed like any other: type 1 shows "Multiple Choice" with its check box in
    // row 2, and no error.
    negative.qType = 1;
    UiHarness ui(oneTestBank({rightWrong(1), negative}));
    ui.start(1);
    TForm2 &f = ui.question();
    QCOMPARE(f.AdvStringGrid1->gridRowCount(), 3);
    QCOMPARE(f.AdvStringGrid1->cellText(2, 0), QStringLiteral("2"));
    QCOMPARE(f.AdvStringGrid1->cellText(2, 1), QStringLiteral("Below zero"));
    QCOMPARE(f.AdvStringGrid1->cellText(2, 3), QStringLiteral("Multiple Choice"));
    QVERIFY(f.AdvStringGrid1->hasCheckBox(2, 2));
    QVERIFY(ui.errors.isEmpty());
}

void TestAttempt::captionShowsTheNameAsItIs()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(1)));
    const QString name = QStringLiteral("Generics [*] and [*][*] more");
    ui.start(1, name);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowHandle()->title(), name);
    f.RzBitBtn3Click();
    QCOMPARE(f.lblTestName->text(), name);
    // A title set while the window is shown also keeps "[*]" literally.
    f.setWindowTitle(QStringLiteral("[*]"));   // a new name while shown
    QCOMPARE(f.windowHandle()->title(), QStringLiteral("[*]"));
    f.CloseAllowed = true;
    f.close();
}

void TestAttempt::reviewGridHasASelectedRow()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(4)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    ReviewGrid *grid = f.AdvStringGrid1;
    // Collects the selected rows as model rows, counted from 0 with no heading.
    const auto selectedRows = [grid] {
        QList<int> rows;
        for (const QModelIndex &index : grid->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    };
    QTest::mouseClick(f.RzBitBtn3, Qt::LeftButton);
    // currentRow counts data rows from 0, so 0 is position 1, the question shown.
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(selectedRows(), QList<int>{0});

    // Entering the page puts the current row on the question being shown, also after the
    // learner moved it elsewhere.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(selectedRows(), QList<int>{2});
    QTest::mouseClick(f.RzBitBtn2, Qt::LeftButton);   // Continue Test: question 1
    QTest::mouseClick(f.RzBitBtn3, Qt::LeftButton);
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(selectedRows(), QList<int>{0});
    QTest::mouseClick(f.RzBitBtn2, Qt::LeftButton);
    f.btnNextClick();
    f.btnNextClick();
    QTest::mouseClick(f.RzBitBtn3, Qt::LeftButton);   // question 3
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(selectedRows(), QList<int>{2});

    // After a sort the row is found by its number: question 3 ("Title 3") stands second
    // when the titles descend.
    grid->sortByColumn(1);
    QTest::mouseClick(f.RzBitBtn2, Qt::LeftButton);
    QTest::mouseClick(f.RzBitBtn3, Qt::LeftButton);
    QCOMPARE(grid->cellText(grid->currentRow() + 1, 0), QStringLiteral("3"));
    QCOMPARE(grid->currentRow(), 1);

    // After End testing the question shown is the first one.
    QTest::mouseClick(f.RzBitBtn2, Qt::LeftButton);
    // End testing shows question 1, so the current row moves to position 1's row wherever the sort
    // put it.
    f.RzBitBtn1Click();
    QCOMPARE(grid->cellText(grid->currentRow() + 1, 0), QStringLiteral("1"));

    // A new attempt starts again on the first row.
    f.RzBitBtn5Click();
    ui.start(1);
    f.RzBitBtn3Click();
    QCOMPARE(selectedRows(), QList<int>{0});
}

void TestAttempt::sortArrowUnsetAtEveryStart()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QHeaderView *heading = f.AdvStringGrid1->horizontalHeader();
    // Section -1 means no sort arrow, since the rows stand in position order.
    QCOMPARE(heading->sortIndicatorSection(), -1);   // rows in position order: no arrow
    f.RzBitBtn3Click();
    // A click on heading section 3 (type) sorts by that column and sets its arrow.
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(3) + 10, heading->height() / 2));
    QCOMPARE(heading->sortIndicatorSection(), 3);
    f.RzBitBtn1Click();
    f.RzBitBtn5Click();
    ui.start(1);
    // A new start clears the arrow and puts the rows back in position order.
    QCOMPARE(heading->sortIndicatorSection(), -1);
    QCOMPARE(f.AdvStringGrid1->cellText(1, 0), QStringLiteral("1"));
    // The first click on Title still sorts as before: descending.
    f.RzBitBtn3Click();
    f.AdvStringGrid1->sortByColumn(1);
    QCOMPARE(heading->sortIndicatorSection(), 1);
    QCOMPARE(heading->sortIndicatorOrder(), Qt::DescendingOrder);
    f.RzBitBtn1Click();
    f.RzBitBtn5Click();
}

QTEST_MAIN(TestAttempt)
#include "tst_attempt.moc"
