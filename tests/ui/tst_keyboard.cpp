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
#include <QUrl>

namespace {

QAbstractButton *optionControl(TForm2 &f, int k)
{
    if (k > int(f.shownOptions().size()))
        return nullptr;
    const TAnswer r = f.shownOptions().at(k - 1);
    return r.Radio ? static_cast<QAbstractButton *>(r.Radio.data()) : static_cast<QAbstractButton *>(r.Check.data());
}

// A key pressed as a learner presses it: it goes where the keyboard focus is.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY2(target, "no window has the keyboard");
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Tab until `widget` has the focus; false when a round of the chain never reaches it.
bool tabTo(QWidget *widget)
{
    for (int i = 0; i < 40 && QApplication::focusWidget() != widget; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == widget;
}

// The focus is shown on the widget the way the style draws it: a focus frame needs both.
bool focusDrawn(QWidget *widget)
{
    QStyleOption option;
    option.initFrom(widget);
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void focusOnTheQuestionAfterEveryMove_data();
    void focusOnTheQuestionAfterEveryMove();
    void questionWithoutOptionsFocusesTheCode();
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
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("position");   // the position shown afterwards
    QTest::newRow("window opens") << "open" << 1;
    QTest::newRow("Alt+N from an option") << "Alt+N" << 2;
    QTest::newRow("Alt+P from an option") << "Alt+P" << 1;
    QTest::newRow("Alt+J from an option") << "Alt+J" << 3;
    QTest::newRow("Space on Next Question") << "Space on Next" << 2;
    QTest::newRow("Continue Test") << "Continue Test" << 1;
    QTest::newRow("a row opened from the grid") << "grid row" << 3;
    QTest::newRow("View Questions after End testing") << "View Questions" << 1;
}

void TestKeyboard::focusOnTheQuestionAfterEveryMove()
{
    QFETCH(QString, route);
    QFETCH(int, position);
    UiHarness ui(oneTestBank(rightWrongQuestions(3)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    if (route == QLatin1String("Alt+N")) {
        press(Qt::Key_N, Qt::AltModifier);
    } else if (route == QLatin1String("Alt+P")) {
        press(Qt::Key_N, Qt::AltModifier);
        press(Qt::Key_P, Qt::AltModifier);
    } else if (route == QLatin1String("Alt+J")) {
        f.RzSpinner1->setValue(3);
        press(Qt::Key_J, Qt::AltModifier);
    } else if (route == QLatin1String("Space on Next")) {
        QVERIFY(tabTo(f.btnNext));
        press(Qt::Key_Space);
    } else if (route == QLatin1String("Continue Test")) {
        press(Qt::Key_R, Qt::AltModifier);
        QVERIFY(tabTo(f.RzBitBtn2));
        press(Qt::Key_Space);
    } else if (route == QLatin1String("grid row")) {
        press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), f.AdvStringGrid1);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
    } else if (route == QLatin1String("View Questions")) {
        press(Qt::Key_E, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), f.AdvStringGrid1);   // the review page: its current row
        QVERIFY(focusDrawn(f.AdvStringGrid1));
        press(Qt::Key_Q, Qt::AltModifier);
    }
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    QCOMPARE(f.attempt().currentQuestion(), position);
    QAbstractButton *first = optionControl(f, 1);
    QVERIFY(first);
    QCOMPARE(QApplication::focusWidget(), first);
    QVERIFY(focusDrawn(first));
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::questionWithoutOptionsFocusesTheCode()
{
    QVector<FixtureQuestion> questions = rightWrongQuestions(2);
    questions[1].qType = 2;
    UiHarness ui(oneTestBank(questions));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    press(Qt::Key_N, Qt::AltModifier);
    QCOMPARE(f.attempt().currentQuestion(), 2);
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
    GroupBarItemView *catalogue = main.RzGroup1->view();
    GroupBarItem *item = main.RzGroup1->items().first();
    catalogue->setCurrentItem(item);
    catalogue->setFocus();

    const auto whileShown = [form](const std::function<void()> &keys) {
        QTimer::singleShot(0, form, [form, keys] {
            if (QTest::qWaitForWindowActive(form))
                keys();
            if (form->isVisible()) {   // whatever happened, the modal loop ends
                form->CloseAllowed = true;
                form->close();
            }
        });
    };

    // A window manager gives the main window back the keyboard when the question window
    // closes; the offscreen platform needs asking.
    const auto backToTheCatalogue = [&main, catalogue, item] {
        main.activateWindow();
        return QTest::qWaitForWindowActive(&main) && QApplication::focusWidget() == catalogue
               && catalogue->currentItem() == item;
    };

    bool firstRoundClosedByAltC = false;
    QVERIFY(backToTheCatalogue());
    whileShown([&] {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        press(Qt::Key_Space);
        press(Qt::Key_E, Qt::AltModifier);
        press(Qt::Key_C, Qt::AltModifier);
        firstRoundClosedByAltC = !form->isVisible();
    });
    press(Qt::Key_Return);
    QVERIFY(firstRoundClosedByAltC);

    bool questionMode = false;
    QWidget *focusAtStart = nullptr;
    QVERIFY(backToTheCatalogue());
    whileShown([&] {
        focusAtStart = QApplication::focusWidget();
        press(Qt::Key_Return);
        questionMode = form->attempt().testInProgress() && form->isVisible();
    });
    press(Qt::Key_Return);
    QVERIFY(questionMode);
    QVERIFY(focusAtStart);
    QCOMPARE(focusAtStart, optionControl(*form, 1));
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
    QCOMPARE(f.RzPageControl1->currentIndex(), 1);
    press(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != f.AdvStringGrid1);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.AdvStringGrid1);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    QCOMPARE(f.attempt().currentQuestion(), 2);
    press(Qt::Key_Return);
    QVERIFY(f.attempt().testInProgress());
    QVERIFY(!f.RzBitBtn1->isHidden());
    QCOMPARE(f.RzPageControl1->currentIndex(), 0);
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::spaceAfterNextIncorrectDisablesKeepsTheWindowOpen()
{
    UiHarness ui(oneTestBank(rightWrongQuestions(5)));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    press(Qt::Key_E, Qt::AltModifier);   // nothing answered: every question is wrong
    press(Qt::Key_Q, Qt::AltModifier);   // View Questions: question 1 in review mode
    QCOMPARE(f.attempt().currentQuestion(), 1);
    int presses = 0;
    while (f.btnNextIncorrect->isEnabled() && presses < 10) {
        QVERIFY(tabTo(f.btnNextIncorrect));
        press(Qt::Key_Space);
        ++presses;
    }
    QCOMPARE(presses, 4);
    QCOMPARE(f.attempt().currentQuestion(), 5);
    QVERIFY(!f.btnNextIncorrect->isEnabled());
    QWidget *focus = QApplication::focusWidget();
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
    MailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};
} // namespace

void TestKeyboard::spaceAfterPreviousReachesTheFirstOpensNoMail()
{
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
    QVERIFY(!f.btnPrev->isEnabled());
    press(Qt::Key_Space);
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
    QVERIFY(f.RzRichEdit1->isVisible());
    QVERIFY(tabTo(f.RzRichEdit1));
    for (int i = 0; i < 3 && QApplication::focusWidget() == f.RzRichEdit1; ++i)
        press(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(QApplication::focusWidget() != f.RzRichEdit1);
    QCOMPARE(f.RzRichEdit1->toPlainText(), QStringLiteral("Notes of 1"));
    QVERIFY(!f.RzRichEdit1->isReadOnly());   // it stays editable
    f.CloseAllowed = true;
    f.close();
}

void TestKeyboard::tickingEveryBoxIsNotARightAnswer()
{
    FixtureQuestion q = rightWrong(1);
    q.qType = 1;
    q.answers = QStringLiteral("# a<%RA%>\n# b\n# c<%RA%>");
    UiHarness ui(oneTestBank({q}));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    for (int k = 1; k <= 3; ++k) {
        QVERIFY(tabTo(optionControl(f, k)));
        press(Qt::Key_Space);
        QVERIFY(optionControl(f, k)->isChecked());
    }
    press(Qt::Key_E, Qt::AltModifier);
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("10;1;1;1"));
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
    f.RzBitBtn3Click();
    QCOMPARE(f.RzBitBtn2->text(), QStringLiteral("Continue Test"));
    QVERIFY(f.RzBitBtn2->toolTip().startsWith(QStringLiteral("Continue Test (")));
    f.RzBitBtn2Click();
    f.RzBitBtn1Click();
    QCOMPARE(f.RzBitBtn2->text(), QStringLiteral("View Questions"));
    QVERIFY2(f.RzBitBtn2->toolTip().startsWith(QStringLiteral("View Questions (")), qPrintable(f.RzBitBtn2->toolTip()));
    QVERIFY(f.RzBitBtn2->toolTip().contains(QStringLiteral("Q")));
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(f.RzBitBtn2);
    QVERIFY(button);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("View Questions"));
    QVERIFY2(button->text(QAccessible::Description).startsWith(QStringLiteral("View Questions")),
             qPrintable(button->text(QAccessible::Description)));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
