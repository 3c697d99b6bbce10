// The question window driven with the keyboard alone: where the focus rests after every
// move, and the key sequences that once ended an attempt or closed the window by accident.
#include "UiHarness.h"

#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/GroupBarGroup.h>
#include <widgets/GroupBarItem.h>
#include <widgets/GroupBarItemView.h>
#include <widgets/LinkLabel.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/ReviewGrid.h>

#include <QuestionForm/TAnswer.h>

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QStyleOption>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

namespace {

// Maps a 1-based option number to the button shown for it. The radio button is used when the entry
// has one, and the check box otherwise. It gives nullptr when k is past the end. For example, with
// three shown options, k = 2 reads at(1), while k = 4 returns nullptr.
QAbstractButton *optionControl(TForm2 &f, int k)
{
    // k equal to the size is still valid, because the entry read is k - 1; with three options, k =
    // 3 reads at(2).
    if (k > int(f.shownOptions().size()))
        return nullptr;
    const TAnswer r = f.shownOptions().at(k - 1);
    // Both branches are cast to QAbstractButton so that the conditional operator has one type,
    // whichever kind of button the option uses.
    return r.Radio ? static_cast<QAbstractButton *>(r.Radio.data()) : static_cast<QAbstractButton *>(r.Check.data());
}

// A key pressed as a learner presses it: it goes where the keyboard focus is.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // When no widget holds the focus, the key goes to the active window, so a press still lands
    // somewhere the window can handle it.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    // A failed QVERIFY2 here records the failure and returns from press only, so the calling test
    // goes on to its next line.
    QVERIFY2(target, "no window has the keyboard");
    // The key arrives as an int so that data rows can carry it in an int column, and it is turned
    // back into Qt::Key here.
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Tab until `widget` has the focus; false when a round of the chain never reaches it.
bool tabTo(QWidget *widget)
{
    // Each Tab is sent to whatever holds the focus at that moment, so the walk follows the real
    // focus chain. It stops at the target or after 40 presses. A widget five stops away takes five
    // presses; one outside the chain uses all 40 and gives false.
    for (int i = 0; i < 40 && QApplication::focusWidget() != widget; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The check comes after the loop, so a widget that already has the focus gives true with no
    // key pressed.
    return QApplication::focusWidget() == widget;
}

// The focus is shown on the widget the way the style draws it: a focus frame needs both.
bool focusDrawn(QWidget *widget)
{
    QStyleOption option;
    // initFrom copies the widget's state flags. It sets State_KeyboardFocusChange only when its
    // window has seen focus moved by the keyboard. A focus set by code or by the mouse alone
    // therefore does not count as drawn.
    option.initFrom(widget);
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

}   // namespace

// Each private slot is one Qt Test case. A slot ending in _data fills rows for the test of the
// same name, and QTest runs that test once per row.
class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void focusOnTheQuestionAfterEveryMove_data();
    void focusOnTheQuestionAfterEveryMove();
    void questionWithoutOptionsFocusesTheQuestion();
    void repeatedKeyNeverAnswers_data();
    void repeatedKeyNeverAnswers();
    void revisitedSingleChoiceTabsToTheCheckedOption();
    void endTestingIsTheLastStopOfTheQuestionPage();
    void altLettersUnderlinedAndNamedInTooltips();
    void wheelOverAnUnfocusedBoxChangesNothing_data();
    void wheelOverAnUnfocusedBoxChangesNothing();
    void jumpBoxRefusesANumberThatIsNoQuestion_data();
    void jumpBoxRefusesANumberThatIsNoQuestion();
    void secondAttemptFromTheCatalogueDoesNotEndOnEnter();
    void enterOnAGridRowThenEnterStaysInQuestionMode();
    void spaceAfterNextIncorrectDisablesKeepsTheWindowOpen();
    void spaceAfterPreviousReachesTheFirstOpensNoMail();
    void tabLeavesTheExplanation_data();
    void tabLeavesTheExplanation();
    void tickingEveryBoxIsNotARightAnswer();
    void viewQuestionsTooltipFollowsItsCaption();
};

void TestKeyboard::focusOnTheQuestionAfterEveryMove_data()
{
    // The route names the key sequence that the test plays before it checks where the focus rests.
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("position");   // the position shown afterwards
    // "open" matches no branch in the test, so this row checks the state straight after the window
    // opens.
    QTest::newRow("window opens") << "open" << 1;
    QTest::newRow("Alt+N from an option") << "Alt+N" << 2;
    QTest::newRow("Alt+P from an option") << "Alt+P" << 1;
    QTest::newRow("Alt+J from an option") << "Alt+J" << 3;
    QTest::newRow("Space on Next Question") << "Space on Next" << 2;
    // Alt+R leads to the review page and Continue Test comes back. Nothing moved the question, so
    // it is still 1.
    QTest::newRow("Continue Test") << "Continue Test" << 1;
    // The grid's current row starts at question 1, so two Downs and Enter open question 3.
    QTest::newRow("a row opened from the grid") << "grid row" << 3;
    QTest::newRow("View Questions after End testing") << "View Questions" << 1;
}

void TestKeyboard::focusOnTheQuestionAfterEveryMove()
{
    QFETCH(QString, route);
    QFETCH(int, position);
    // Three questions give the positions 1 to 3 used by the rows, and the heading check expects
    // "of 3".
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    // Keys are only sent once the window is active, because press aims at the focus widget or the
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(&f));

    if (route == QLatin1String("Alt+N")) {
        press(Qt::Key_N, Qt::AltModifier);
    } else if (route == QLatin1String("Alt+P")) {
        press(Qt::Key_N, Qt::AltModifier);
        press(Qt::Key_P, Qt::AltModifier);
    } else if (route == QLatin1String("Alt+J")) {
        // Alt+J jumps to the number in the jump box, so the box is set first and the row expects
        // position 3.
        f.RzSpinner1->setValue(3);
        press(Qt::Key_J, Qt::AltModifier);
    } else if (route == QLatin1String("Space on Next")) {
        QVERIFY(tabTo(f.btnNext));
        press(Qt::Key_Space);
    } else if (route == QLatin1String("Continue Test")) {
        press(Qt::Key_R, Qt::AltModifier);
        // tabTo sits inside QVERIFY, so a button the chain never reaches ends the test here
        // instead of pressing Space elsewhere.
        QVERIFY(tabTo(f.RzBitBtn2));
        press(Qt::Key_Space);
    } else if (route == QLatin1String("grid row")) {
        press(Qt::Key_R, Qt::AltModifier);
        // Alt+R puts the focus straight on the grid, so the arrow keys below move its rows.
        QCOMPARE(QApplication::focusWidget(), f.AdvStringGrid1);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
    } else if (route == QLatin1String("View Questions")) {
        press(Qt::Key_E, Qt::AltModifier);
        // End testing shows the review page with the grid focused and the focus frame drawn,
        // before Alt+Q goes back.
        QCOMPARE(QApplication::focusWidget(), f.AdvStringGrid1);   // the review page: its current row
        QVERIFY(focusDrawn(f.AdvStringGrid1));
        press(Qt::Key_Q, Qt::AltModifier);
    }
    // Every route has to end on page 0, the question page, including those that passed through the
    // review page.
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    QCOMPARE(f.attempt().currentQuestion(), position);
    // The focus is on the question, drawn, and read with its place in the test.
    QCOMPARE(QApplication::focusWidget(), f.lblQuestion);
    QVERIFY(focusDrawn(f.lblQuestion));
    // For position 2, the accessible name has to begin with "Question 2 of 3: Question 2?", so a
    // screen reader hears the place in the test before the text.
    QAccessibleInterface *heading = QAccessible::queryAccessibleInterface(f.lblQuestion);
    QVERIFY2(
        heading->text(QAccessible::Name).startsWith(QStringLiteral("Question %1 of 3: Question %1?").arg(position)),
        qPrintable(heading->text(QAccessible::Name)));
    // One Tab reaches the first option.
    press(Qt::Key_Tab);
    // optionControl gives nullptr when the question shows no options, so the QVERIFY stops the
    // test before a null is compared.
    QAbstractButton *first = optionControl(f, 1);
    QVERIFY(first);
    QCOMPARE(QApplication::focusWidget(), first);
    QVERIFY(focusDrawn(first));
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::questionWithoutOptionsFocusesTheQuestion()
{
    QVector<FixtureQuestion> questions = rightWrongQuestions(2);
    // The second question is given qType 2; the first stays as built, so Alt+N moves from a normal
    // question into this one.
    questions[1].qType = 2;
    UiHarness ui(oneTestBank(questions));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    press(Qt::Key_N, Qt::AltModifier);
    QCOMPARE(f.attempt().currentQuestion(), 2);
    QCOMPARE(QApplication::focusWidget(), f.lblQuestion);
    // Shift+Tab reaches the code.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.memoQuestion);
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::secondAttemptFromTheCatalogueDoesNotEndOnEnter()
{
    // Enter on a catalogue item, Shift+Tab, Space, Alt+E, Alt+C, Enter on the item again,
    // then Enter: the attempt is still in question mode.
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    TForm1 &main = ui.main();
    TForm2 *form = &ui.question();
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Focus and current item are set on the catalogue so that Enter there opens the question
    // window for this item.
    GroupBarItemView *catalogue = main.RzGroup1->view();
    GroupBarItem *item = main.RzGroup1->items().first();
    catalogue->setCurrentItem(item);
    catalogue->setFocus();

    // The keys are queued with a zero-delay timer before the Enter that opens the window. That
    // press only returns when the window's modal loop ends, so the timer fires inside that loop.
    // whileShown must therefore be called before each opening press.
    const auto whileShown = [form](const std::function<void()> &keys) {
        QTimer::singleShot(0, form, [form, keys] {
            if (QTest::qWaitForWindowActive(form))
                keys();
            // Closing with CloseAllowed set ends the modal loop even when the keys failed. Without
            // it, the opening press would never return and the test would hang.
            if (form->isVisible()) {   // whatever happened, the modal loop ends
                form->CloseAllowed = true;
                form->close();
            }
        });
    };

    // A window manager gives the main window back the keyboard when the question window
    // closes; the offscreen platform needs asking.
    const auto backToTheCatalogue = [&main, catalogue, item] {
        // The catalogue must again hold the focus and the same item, or the next Enter would not
        // open the same test.
        main.activateWindow();
        return QTest::qWaitForWindowActive(&main) && QApplication::focusWidget() == catalogue
            && catalogue->currentItem() == item;
    };

    // Set inside the modal loop and read after the opening press returns; it is captured by
    // reference for that reason.
    bool firstRoundClosedByAltC = false;
    QVERIFY(backToTheCatalogue());
    whileShown([&] {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        press(Qt::Key_Space);
        press(Qt::Key_E, Qt::AltModifier);
        press(Qt::Key_C, Qt::AltModifier);
        firstRoundClosedByAltC = !form->isVisible();
    });
    // Opens the question window; the queued keys run and close it before this call returns.
    press(Qt::Key_Return);
    QVERIFY(firstRoundClosedByAltC);

    bool questionMode = false;
    QWidget *focusAtStart = nullptr;
    QVERIFY(backToTheCatalogue());
    whileShown([&] {
        // Taken as the first thing in the second round, so it shows where the window puts the
        // focus when it opens again.
        focusAtStart = QApplication::focusWidget();
        press(Qt::Key_Return);
        // Read before whileShown's own close, so it reflects the state just after Enter and not
        // after the cleanup.
        questionMode = form->attempt().testInProgress() && form->isVisible();
    });
    // The second opening of the same item; the queued lambda above runs inside its modal loop.
    press(Qt::Key_Return);
    QVERIFY(questionMode);
    QVERIFY(focusAtStart);
    // On the second opening, the focus has to rest on the question label, the same as on the
    // first.
    QCOMPARE(focusAtStart, form->lblQuestion);
}

void TestKeyboard::enterOnAGridRowThenEnterStaysInQuestionMode()
{
    // Alt+R, Shift+Tab into the grid, Down, Enter, Enter: still in question mode.
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    press(Qt::Key_R, Qt::AltModifier);
    // Alt+R shows page 1, the review page.
    QCOMPARE(f.RzPageControl1->currentIndex(), 1);
    // Tab moves off the grid and Shift+Tab comes back, so the grid is a stop in the Tab chain and
    // not only the target of Alt+R.
    press(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != f.AdvStringGrid1);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.AdvStringGrid1);
    // One Down from the first row and Enter open question 2 on page 0.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    QCOMPARE(f.attempt().currentQuestion(), 2);
    // The second Enter lands on the question page. It must neither end the attempt nor leave page
    // 0, and RzBitBtn1 must stay shown.
    press(Qt::Key_Return);
    QVERIFY(f.attempt().testInProgress());
    QVERIFY(!f.RzBitBtn1->isHidden());
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::spaceAfterNextIncorrectDisablesKeepsTheWindowOpen()
{
    // Five unanswered questions: after End testing every one of them counts as wrong.
    UiHarness ui(oneTestBank(rightWrongQuestions(5)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    press(Qt::Key_E, Qt::AltModifier);   // nothing answered: every question is wrong
    press(Qt::Key_Q, Qt::AltModifier);   // View Questions: question 1 in review mode
    QCOMPARE(f.attempt().currentQuestion(), 1);
    int presses = 0;
    // The loop is capped at 10 presses so that a button that never disables cannot loop forever.
    while (f.btnNextIncorrect->isEnabled() && presses < 10) {
        QVERIFY(tabTo(f.btnNextIncorrect));
        press(Qt::Key_Space);
        ++presses;
    }
    // From question 1, with all five wrong, each press moves on to the next one: 2, 3, 4, then 5.
    // That makes four presses, after which there is no later wrong question and the button
    // disables.
    QCOMPARE(presses, 4);
    QCOMPARE(f.attempt().currentQuestion(), 5);
    QVERIFY(!f.btnNextIncorrect->isEnabled());
    QWidget *focus = QApplication::focusWidget();
    // The disabled button gave up the focus. It must not have gone to Close or either link label,
    // since the next Space acts on the focus.
    QVERIFY(focus != f.btnClose && focus != f.RzURLLabel1 && focus != f.RzURLLabel2);
    press(Qt::Key_Space);
    QVERIFY(f.isVisible());
    f.CloseAllowed = true;
    f.close();
}

namespace {
// Catches the URLs that the links would hand to the mail program.
class MailCatcher : public QObject
{
    Q_OBJECT
public:
    // Makes this object the handler of mailto URLs, so QDesktopServices::openUrl calls the slot
    // named "open" instead of a mail program. The string must match the slot's name.
    MailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    // Removes the handler again, so tests that run later do not find this object registered.
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};
}   // namespace

void TestKeyboard::spaceAfterPreviousReachesTheFirstOpensNoMail()
{
    // Made before the window, so any mailto link opened during the test is recorded in opened.
    MailCatcher mail;
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    press(Qt::Key_N, Qt::AltModifier);
    QCOMPARE(f.attempt().currentQuestion(), 2);
    QVERIFY(tabTo(f.btnPrev));
    press(Qt::Key_Space);
    QCOMPARE(f.attempt().currentQuestion(), 1);
    // On question 1 Previous disables, so its focus moves on, and the next Space goes to whatever
    // received it.
    QVERIFY(!f.btnPrev->isEnabled());
    press(Qt::Key_Space);
    // The Space must neither have opened a mail link nor ended the attempt.
    QVERIFY(mail.opened.isEmpty());
    QVERIFY(f.attempt().testInProgress());
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::tabLeavesTheExplanation_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void TestKeyboard::tabLeavesTheExplanation()
{
    QFETCH(bool, backwards);
    UiHarness ui(oneTestBank(rightWrongQuestions(2)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    press(Qt::Key_E, Qt::AltModifier);
    press(Qt::Key_Q, Qt::AltModifier);
    // The explanation editor is visible in review mode, which is reached through End testing and
    // View Questions.
    QVERIFY(f.RzRichEdit1->isVisible());
    QVERIFY(tabTo(f.RzRichEdit1));
    // Up to three presses are allowed while the editor keeps the focus. The text check below then
    // shows whether any of them was typed in as a tab character.
    for (int i = 0; i < 3 && QApplication::focusWidget() == f.RzRichEdit1; ++i)
        press(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(QApplication::focusWidget() != f.RzRichEdit1);
    QCOMPARE(f.RzRichEdit1->toPlainText(), QStringLiteral("Notes of 1"));
    // Leaving by the keyboard must not rely on making the editor read-only.
    QVERIFY(!f.RzRichEdit1->isReadOnly());   // it stays editable
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::tickingEveryBoxIsNotARightAnswer()
{
    // Options a and c carry the <%RA%> mark and b does not. qType 1 makes them boxes that are
    // ticked one by one.
    FixtureQuestion q = rightWrong(1);
    q.qType = 1;
    q.answers = QStringLiteral("# a<%RA%>\n# b\n# c<%RA%>");
    UiHarness ui(oneTestBank({q}));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    for (int k = 1; k <= 3; ++k) {
        // Each option is reached by Tab and ticked by Space, the way a keyboard user would answer.
        QVERIFY(tabTo(optionControl(f, k)));
        press(Qt::Key_Space);
        QVERIFY(optionControl(f, k)->isChecked());
    }
    press(Qt::Key_E, Qt::AltModifier);
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("10;1;1;1"));
    // With b ticked as well, the question counts as wrong: 0 right answers and the result Failed.
    QCOMPARE(f.lblRightAnsweredQuestions->text(), QStringLiteral("0"));
    QCOMPARE(f.lblResult->text(), QStringLiteral("Failed"));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("   Your answered wrong"));
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::viewQuestionsTooltipFollowsItsCaption()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(2)));
    ui.start(1);
    TForm2 &f = ui.question();
    // The click handlers are called directly, with the window never shown. RzBitBtn3Click switches
    // RzBitBtn2 to Continue Test, and RzBitBtn2Click switches it back.
    f.RzBitBtn3Click();
    QCOMPARE(f.RzBitBtn2->text(), QStringLiteral("Continue Test"));
    QVERIFY(f.RzBitBtn2->toolTip().startsWith(QStringLiteral("Continue Test (")));
    f.RzBitBtn2Click();
    // After RzBitBtn1Click ends testing, the caption becomes View Questions, and the tooltip has
    // to follow it and name its letter Q.
    f.RzBitBtn1Click();
    QCOMPARE(f.RzBitBtn2->text(), QStringLiteral("View Questions"));
    QVERIFY2(f.RzBitBtn2->toolTip().startsWith(QStringLiteral("View Questions (")), qPrintable(f.RzBitBtn2->toolTip()));
    QVERIFY(f.RzBitBtn2->toolTip().contains(QStringLiteral("Q")));
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(f.RzBitBtn2);
    QVERIFY(button);
    // The accessible name matches the caption, and the description begins with it, as the tooltip
    // does.
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("View Questions"));
    QVERIFY2(button->text(QAccessible::Description).startsWith(QStringLiteral("View Questions")),
             qPrintable(button->text(QAccessible::Description)));
}

void TestKeyboard::repeatedKeyNeverAnswers_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");   // shown after the two presses
    // Four routes are built for both Space and Enter. The grid row below is built for Enter only.
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Return)}) {
        const QString name = key == Qt::Key_Space ? QStringLiteral("Space") : QStringLiteral("Enter");
        // Next moves from 1 to 2; the second press must not answer question 2 or move again.
        QTest::newRow(qPrintable(name + " twice on Next Question")) << "Next" << key << 2;
        // Two Alt+N presses reach question 3, so Previous lands on 2.
        QTest::newRow(qPrintable(name + " twice on Previous Question")) << "Previous" << key << 2;
        QTest::newRow(qPrintable(name + " twice on Jump to Question")) << "Jump" << key << 3;
        // Continue Test returns from the review page to question 1, which is unchanged.
        QTest::newRow(qPrintable(name + " twice on Continue Test")) << "Continue" << key << 1;
    }
    // Down moves the grid from row 1 to row 2, so Enter opens question 2.
    QTest::newRow("Enter twice on a row of the grid") << "grid" << int(Qt::Key_Return) << 2;
}

void TestKeyboard::repeatedKeyNeverAnswers()
{
    // The key that moved to a question, pressed once more, must not answer it.
    QFETCH(QString, route);
    QFETCH(int, key);
    QFETCH(int, position);
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    if (route == QLatin1String("Next")) {
        QVERIFY(tabTo(f.btnNext));
    } else if (route == QLatin1String("Previous")) {
        press(Qt::Key_N, Qt::AltModifier);
        press(Qt::Key_N, Qt::AltModifier);
        QVERIFY(tabTo(f.btnPrev));
    } else if (route == QLatin1String("Jump")) {
        f.RzSpinner1->setValue(3);
        QVERIFY(tabTo(f.RzBitBtn4));
    } else if (route == QLatin1String("Continue")) {
        press(Qt::Key_R, Qt::AltModifier);
        QVERIFY(tabTo(f.RzBitBtn2));
    } else {
        press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), f.AdvStringGrid1);
        // No Enter is sent here; the two presses below are the ones under test.
        press(Qt::Key_Down);
    }
    press(key);
    press(key);
    QCOMPARE(f.attempt().currentQuestion(), position);
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    QVERIFY(f.attempt().testInProgress());
    // Neither of the first two options may be checked, which shows the second press answered
    // nothing.
    for (int k = 1; k <= 2; ++k)
        QVERIFY2(!optionControl(f, k)->isChecked(), qPrintable(QStringLiteral("option %1 checked").arg(k)));
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::revisitedSingleChoiceTabsToTheCheckedOption()
{
    QVector<FixtureQuestion> questions = rightWrongQuestions(2);
    // Only option two carries the <%RA%> mark, so ticking it is the right answer.
    questions[0].answers = QStringLiteral("# one\n# two<%RA%>\n# three");
    UiHarness ui(oneTestBank(questions));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), optionControl(f, 1));
    // Down moves the focus from option 1 to option 2 inside the group; Space then checks it.
    press(Qt::Key_Down);   // within the group the arrows move
    QCOMPARE(QApplication::focusWidget(), optionControl(f, 2));
    press(Qt::Key_Space);
    QVERIFY(optionControl(f, 2)->isChecked());
    press(Qt::Key_N, Qt::AltModifier);
    press(Qt::Key_P, Qt::AltModifier);
    QCOMPARE(f.attempt().currentQuestion(), 1);
    QVERIFY(optionControl(f, 2)->isChecked());
    // After Alt+N and Alt+P the focus rests on the label, and the earlier choice is kept.
    QCOMPARE(QApplication::focusWidget(), f.lblQuestion);
    press(Qt::Key_Tab);
    // Tab goes into the group at the checked option, option 2, not at option 1.
    QCOMPARE(QApplication::focusWidget(), optionControl(f, 2));
    // The group is one stop: the next Tab leaves it for the commands.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.btnNext);
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::endTestingIsTheLastStopOfTheQuestionPage()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The middle of three questions, so both Previous and Next are enabled and in the chain.
    press(Qt::Key_N, Qt::AltModifier);   // the middle question: every command enabled
    // The same walk is done in question mode and then in review mode, which End testing and View
    // Questions open.
    for (const bool review : {false, true}) {
        if (review) {
            press(Qt::Key_E, Qt::AltModifier);
            press(Qt::Key_Q, Qt::AltModifier);
        }
        QCOMPARE(QApplication::focusWidget(), f.lblQuestion);
        QList<QWidget *> stops;
        // Tab goes round the whole chain until it is back at the label, with a 40-press cap. Each
        // widget passed on the way is recorded.
        for (int i = 0; i < 40; ++i) {
            press(Qt::Key_Tab);
            if (QApplication::focusWidget() == f.lblQuestion)
                break;
            stops << QApplication::focusWidget();
        }
        QVERIFY(QApplication::focusWidget() == f.lblQuestion);
        QList<QWidget *> commands;
        // Only BitButton stops count as commands; options and other widgets are passed over.
        for (QWidget *w : stops)
            if (qobject_cast<BitButton *>(w))
                commands << w;
        QVERIFY(commands.size() >= 5);
        QCOMPARE(commands.first(), f.btnNext);   // the first command after the options
        // The last command is RzBitBtn1 in question mode, and btnClose in review mode.
        QCOMPARE(commands.last(), review ? static_cast<QWidget *>(f.btnClose) : f.RzBitBtn1);
        QCOMPARE(stops.first(), optionControl(f, 1));
    }
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::altLettersUnderlinedAndNamedInTooltips()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(2)));
    ui.start(1);
    TForm2 &f = ui.question();
    // Every BitButton in a window must have a shortcut letter, an underlined index and a tooltip
    // ending "(Alt+letter)". A failed QVERIFY in the lambda returns from the lambda only.
    const auto checkButtons = [](QWidget *window) {
        const auto buttons = window->findChildren<BitButton *>();
        QVERIFY(!buttons.isEmpty());
        for (BitButton *b : buttons) {
            const QChar letter = b->shortcutLetter();
            QVERIFY2(!letter.isNull(), qPrintable(b->objectName()));
            QVERIFY2(b->underlinedIndex() >= 0, qPrintable(b->objectName() + QStringLiteral(": ") + b->text()));
            QVERIFY2(b->toolTip().endsWith(QStringLiteral("(Alt+%1)").arg(letter)), qPrintable(b->toolTip()));
        }
    };
    checkButtons(&ui.main());
    checkButtons(&f);
    QCOMPARE(f.RzBitBtn1->toolTip(), QStringLiteral("Click for end testing and view result (Alt+E)"));
    // RzBitBtn3Click switches RzBitBtn2 to Continue Test with T as its letter; RzBitBtn2Click then
    // switches it back.
    f.RzBitBtn3Click();
    QCOMPARE(f.RzBitBtn2->toolTip(), QStringLiteral("Continue Test (Alt+T)"));
    QCOMPARE(f.RzBitBtn2->shortcutLetter(), QLatin1Char('T'));
    f.RzBitBtn2Click();

    // Held Alt underlines the letters; let go, the captions are drawn as before.
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The button is grabbed with Alt up, Alt down and Alt up again. The underline must change the
    // image, and releasing Alt must give back exactly the first image.
    const QImage plain = f.btnNext->grab().toImage();
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    // altHeld is a static flag, shared by all BitButtons, that follows the Alt key.
    QVERIFY(BitButton::altHeld());
    const QImage underlined = f.btnNext->grab().toImage();
    QVERIFY(underlined != plain);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    QVERIFY(!BitButton::altHeld());
    QCOMPARE(f.btnNext->grab().toImage(), plain);
    // Alt+T continues the test from the review page, as the underlined letter says.
    press(Qt::Key_R, Qt::AltModifier);
    QCOMPARE(f.RzPageControl1->currentIndex(), 1);
    press(Qt::Key_T, Qt::AltModifier);
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::wheelOverAnUnfocusedBoxChangesNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("the jump box") << "jump";
    QTest::newRow("an option's number box") << "option";
}

void TestKeyboard::wheelOverAnUnfocusedBoxChangesNothing()
{
    QFETCH(QString, box);
    QVector<FixtureQuestion> questions = rightWrongQuestions(6);
    // The second option carries a number box, which at(1).Spinner reads below.
    questions[0].answers = QStringLiteral("# right<%RA%>\n# count <%ENL=3%>");
    UiHarness ui(oneTestBank(questions));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    NumberBox *target = box == QLatin1String("jump") ? f.RzSpinner1 : f.shownOptions().at(1).Spinner.data();
    QVERIFY(target);
    const int before = target->value();

    // A wheel event the box leaves unaccepted goes on to the panel behind it (Qt passes an
    // ignored wheel to the parent), which scrolls where it can.
    const auto wheel = [target] {
        // An angleDelta of 120 is one notch of a standard mouse wheel, sent to the middle of the
        // box.
        const QPointF pos(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        // Reports whether the box accepted the event; an ignored wheel goes on to the parent.
        return event.isAccepted();
    };
    // Three notches over the unfocused box must all be ignored, leaving the value and the focus
    // unchanged.
    for (int notch = 0; notch < 3; ++notch)
        QVERIFY(!wheel());
    QCOMPARE(target->value(), before);
    QVERIFY(!target->hasFocus());

    // With the focus the wheel is the box's own.
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(wheel());
    QCOMPARE(target->value(), before + 1);
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::jumpBoxRefusesANumberThatIsNoQuestion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown");   // in the box afterwards
    // The bank has four questions. 0 and an empty box show 1, while 5 and 9999 show 4, for each of
    // the three ways of jumping.
    for (const QString how : {"Enter", "click", "Alt+J"}) {
        QTest::newRow(qPrintable("0, " + how)) << "0" << how << "1";
        QTest::newRow(qPrintable("N + 1, " + how)) << "5" << how << "4";
        QTest::newRow(qPrintable("9999, " + how)) << "9999" << how << "4";
        QTest::newRow(qPrintable("nothing, " + how)) << "" << how << "1";
    }
}

void TestKeyboard::jumpBoxRefusesANumberThatIsNoQuestion()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, shown);
    // Hides any tooltip left from an earlier row, so the QTRY_VERIFY below sees the one this row
    // raises.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    UiHarness ui(oneTestBank(rightWrongQuestions(4)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    press(Qt::Key_N, Qt::AltModifier);   // at 2: a jump to the box's old value, 1, would show
    QVERIFY(tabTo(f.RzSpinner1));
    // Ctrl+A and Delete empty the box before typing, so the text is exactly the typed string.
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
    QTest::keyClicks(f.RzSpinner1, typed);
    QCOMPARE(f.RzSpinner1->text(), typed);   // as typed: "9999" does not become "99"

    if (how == QLatin1String("Enter"))
        press(Qt::Key_Return);
    else if (how == QLatin1String("click"))
        QTest::mouseClick(f.RzBitBtn4, Qt::LeftButton);
    else
        press(Qt::Key_J, Qt::AltModifier);
    // QTRY_VERIFY polls until the refusal tooltip appears, since it may not show at once.
    QTRY_VERIFY(QToolTip::isVisible());

    // A refused jump leaves the attempt on question 2.
    QCOMPARE(f.attempt().currentQuestion(), 2);
    QCOMPARE(f.RzSpinner1->text(), shown);
    // The tooltip and the accessible description both name the valid range, 1 to 4.
    QVERIFY2(QToolTip::text().contains(QStringLiteral("1 to 4")), qPrintable(QToolTip::text()));
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(f.RzSpinner1);
    QVERIFY(box->text(QAccessible::Description).contains(QStringLiteral("1 to 4")));
    QCOMPARE(QApplication::focusWidget(), f.RzSpinner1);

    // What the box shows now is a question: Enter goes there.
    press(Qt::Key_Return);
    QCOMPARE(f.attempt().currentQuestion(), shown.toInt());
    QToolTip::hideText();
    f.CloseAllowed = true;
    f.close();
}

// QTEST_MAIN builds the QApplication and runs every test slot. The moc include is needed because
// TestKeyboard and MailCatcher both declare Q_OBJECT here.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
