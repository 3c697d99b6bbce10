// The main window: start-up on good and bad banks, the catalogue, feedback, Exit, and
// starting a test from the catalogue.
#include "UiHarness.h"

#include <bank/QuestionBank.h>

#include <widgets/BitButton.h>
#include <widgets/GroupBar.h>
#include <widgets/GroupBarGroup.h>
#include <widgets/GroupBarItem.h>
#include <widgets/GroupBarItemView.h>
#include <widgets/LinkLabel.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/SizePanel.h>

#include <QuestionForm/TAnswer.h>

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <memory>

// Receives the URLs that QDesktopServices hands to it once it is registered as the handler for a
// scheme. QDesktopServices calls the handler by slot name, so open has to be a slot.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL passed to open, in the order of the calls.
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

namespace {

// Builds a one-line question of qType 0 with two options. Its title, texts and code all carry the
// id, so that pages for different questions can be told apart.
FixtureQuestion simpleQuestion(int id)
{
    FixtureQuestion q;
    q.id = id;
    q.qType = 0;
    // wholeAttemptFromCatalogueToClose shows that choosing the first option here counts as a right
    // answer: one such question out of two gives "1" right and 50%.
    q.answers = QStringLiteral("# yes<%RA%>\n# no");
    q.title = QStringLiteral("Title %1").arg(id);
    q.textQuestion = QStringLiteral("Question %1?").arg(id);
    q.question = QStringLiteral("int x = %1;").arg(id);
    return q;
}

// Collects the captions of the group's items in the order items() returns them, so that order and
// duplicates can be compared in one QCOMPARE.
QStringList captions(GroupBarGroup *group)
{
    QStringList out;
    for (GroupBarItem *item : group->items())
        out << item->caption();
    return out;
}

// Runs `step` on the modal question window as soon as it is shown.
void whenModal(std::function<void(TForm2 &)> step)
{
    // The zero-delay timer only fires once an event loop runs. A click that starts a test opens
    // the question window modally and blocks, so the step runs inside that modal loop.
    QTimer::singleShot(0, [step] {
        // QTRY_VERIFY and QCOMPARE return from the enclosing function on failure. Wrapping the
        // checks in a lambda that is called at once means such a return leaves only that lambda,
        // and the close below still runs.
        [&] {
            QTRY_VERIFY(Form2->isVisible());
            step(*Form2);
        }();
        // A failed step must not leave the modal window open for ever.
        if (Form2->isVisible()) {
            // Without CloseAllowed the window refuses close(), as the tests below show, and the
            // modal click would never return.
            Form2->CloseAllowed = true;
            Form2->close();
        }
    });
}

}   // namespace

// Each slot builds its own harness and bank, so no state is carried from one test to the next.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void catalogueInStoredOrderWithDuplicates();
    void emptyCatalogue();
    void missingBankReportsPathAndExitStillWorks();
    void feedbackLinkOpensMailto();
    void closingClosesTheBank();
    void wholeAttemptFromCatalogueToClose();
    void secondAttemptStartsFresh();
    void testWithoutQuestionsIsNotStarted();
    void keyboardCycle();
    void focusedItemScrolledIntoView_data();
    void focusedItemScrolledIntoView();
    void catalogueItemsForScreenReaders();
    void longTestNameInTheTooltip();
    void feedbackWithoutAMailProgramSaysSo();
    void questionWindowMadeOnceAfterFirstPaint();
    void clickBeforeTheLoopRunsStillStartsTheTest();
};

void TestMainWindow::layout()
{
    UiHarness ui(FixtureBank{});
    TForm1 &f = ui.main();
    QCOMPARE(f.objectName(), QStringLiteral("Form1"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Kelvo C# 2005 (.NET 2.0)"));
    // 191 + 20 + 25 = 236: the group bar, the link and the button fill the height from top to
    // bottom, each at the full width of 318.
    QCOMPARE(f.size(), QSize(318, 236));
    QCOMPARE(f.findChild<GroupBar *>(QStringLiteral("RzGroupBar1")), f.RzGroupBar1);
    QCOMPARE(f.RzGroup1->caption(), QStringLiteral("Available tests"));
    QCOMPARE(f.findChild<LinkLabel *>(QStringLiteral("RzURLLabel1"))->text(),
             QStringLiteral("Send feedback about this program"));
    QCOMPARE(f.findChild<BitButton *>(QStringLiteral("RzBitBtn1"))->text(), QStringLiteral("Exit"));
    QVERIFY(!(f.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.RzGroupBar1->geometry(), QRect(0, 0, 318, 191));
    QCOMPARE(f.RzURLLabel1->geometry(), QRect(0, 191, 318, 20));
    QCOMPARE(f.RzBitBtn1->geometry(), QRect(0, 211, 318, 25));
}

void TestMainWindow::catalogueInStoredOrderWithDuplicates()
{
    FixtureBank bank;
    // The ids are deliberately out of order and "A" appears twice. The catalogue must keep the
    // stored order and must not merge or sort the entries.
    bank.tests = {{7, QStringLiteral("A")}, {2, QStringLiteral("B")}, {5, QStringLiteral("A")}};
    UiHarness ui(bank);
    QVERIFY(ui.errors.isEmpty());
    QCOMPARE(captions(ui.main().RzGroup1), (QStringList{"A", "B", "A"}));
    const auto items = ui.main().RzGroup1->items();
    // The tag of each item carries its test id, so the duplicate captions can still be told apart.
    QCOMPARE(items[0]->tag(), 7);
    QCOMPARE(items[1]->tag(), 2);
    QCOMPARE(items[2]->tag(), 5);
}

void TestMainWindow::emptyCatalogue()
{
    UiHarness ui(FixtureBank{});
    QVERIFY(ui.errors.isEmpty());
    QCOMPARE(ui.main().RzGroup1->count(), 0);
}

void TestMainWindow::missingBankReportsPathAndExitStillWorks()
{
    // The false argument makes the harness start without a usable bank. Exactly one error must be
    // reported, and it must name the missing path.
    UiHarness ui(FixtureBank{}, false);
    QCOMPARE(ui.errors.size(), 1);
    QVERIFY2(ui.errors.first().contains(ui.bankPath()), qPrintable(ui.errors.first()));
    // The failed opening must not create the bank file.
    QVERIFY(!QFile::exists(ui.bankPath()));
    QCOMPARE(ui.main().RzGroup1->count(), 0);
    ui.main().show();
    // Exit has to close the window even though no bank was opened.
    QTest::mouseClick(ui.main().RzBitBtn1, Qt::LeftButton);
    QVERIFY(!ui.main().isVisible());
    QCOMPARE(ui.errors.size(), 1);   // closing after a failed opening raises nothing
}

void TestMainWindow::feedbackLinkOpensMailto()
{
    UiHarness ui(FixtureBank{});
    UrlCatcher catcher;
    // The handler is set before the click and removed right after it. The click delivers the URL
    // synchronously, so it is already in urls when the handler is unset, and later tests see no
    // handler.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    ui.main().show();
    QTest::mouseClick(ui.main().RzURLLabel1, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QCOMPARE(catcher.urls.size(), 1);
    QVERIFY(catcher.urls.first().toString(QUrl::FullyEncoded).startsWith(QStringLiteral("mailto:")));
    // The link ends with a URL-encoded subject: the space is sent as %20.
    QVERIFY(catcher.urls.first().toString(QUrl::FullyEncoded).endsWith(QStringLiteral("?subject=Program%20Feedback")));
    // The link is marked visited only because opening succeeded; feedbackWithoutAMailProgramSaysSo
    // checks the opposite case.
    QVERIFY(ui.main().RzURLLabel1->visited());
}

void TestMainWindow::closingClosesTheBank()
{
    FixtureBank bank;
    bank.tests = {{1, QStringLiteral("A")}};
    UiHarness ui(bank);
    QVERIFY(ui.main().bank().isOpen());
    ui.main().show();
    ui.main().close();   // the title bar's close box takes the same path as Exit
    QVERIFY(!ui.main().bank().isOpen());
    // Closing the window must also deactivate both tables, not only the bank connection.
    QVERIFY(!ui.main().bank().tblQuestions.active());
    QVERIFY(!ui.main().bank().tblTest.active());
}

void TestMainWindow::wholeAttemptFromCatalogueToClose()
{
    // oneTestBank links the given questions to a test. Replacing tests keeps that test's id 1 and
    // gives it the name "Generics", which becomes the window title.
    FixtureBank bank = oneTestBank({simpleQuestion(3), simpleQuestion(4)});
    bank.tests = {{1, QStringLiteral("Generics")}};
    UiHarness ui(bank);
    ui.main().show();
    bool reviewed = false;
    whenModal([&](TForm2 &f) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Generics"));
        QCOMPARE(f.RzPageControl1->currentIndex(), 0);
        QCOMPARE(f.RzPageControl1->tabText(0), QStringLiteral("Question 1 of 2"));
        // The first option of question 1 is chosen, and question 2 is left unanswered before End
        // testing. This yields 1 right out of 2, that is 50%, below the 80% needed, so the result
        // is "Failed".
        f.shownOptions().at(0).Radio->setChecked(true);
        QTest::mouseClick(f.btnNext, Qt::LeftButton);
        QTest::mouseClick(f.RzBitBtn1, Qt::LeftButton);   // End testing
        QCOMPARE(f.RzPageControl1->currentIndex(), 1);
        QCOMPARE(f.lblTestName->text(), QStringLiteral("Generics"));
        QCOMPARE(f.lblRightAnsweredQuestions->text(), QStringLiteral("1"));
        QCOMPARE(f.lblStatusPercent->text(), QStringLiteral("50% (need 80%)"));
        QCOMPARE(f.lblResult->text(), QStringLiteral("Failed"));
        // Escape and the window manager's close request are refused while CloseAllowed is off.
        QTest::keyClick(&f, Qt::Key_Escape);
        f.close();
        QVERIFY(f.isVisible());
        reviewed = true;
        // RzBitBtn5 is the control that closes the window from the review page; Escape and close()
        // did not.
        QTest::mouseClick(f.RzBitBtn5, Qt::LeftButton);
    });
    // The click is made on the item's rectangle in the viewport, as a user would make it. Calling
    // click() on the item would skip the view's mouse handling.
    GroupBarItemView *catalogue = ui.main().RzGroup1->view();
    QTest::mouseClick(catalogue->viewport(), Qt::LeftButton, {},
                      catalogue->itemRect(ui.main().RzGroup1->items().first()).center());
    // The click returns only after the modal window has closed. If the step had never run,
    // reviewed would still be false here.
    QVERIFY(reviewed);
    QVERIFY(!ui.question().isVisible());
    // CloseAllowed is switched on only while closing from the review page and is off again
    // afterwards, so the next attempt starts with closing refused.
    QVERIFY(!ui.question().CloseAllowed);
    QVERIFY2(ui.errors.isEmpty(), qPrintable(ui.errors.join('\n')));
}

void TestMainWindow::secondAttemptStartsFresh()
{
    UiHarness ui(oneTestBank({simpleQuestion(3), simpleQuestion(4), simpleQuestion(5)}));
    ui.main().show();
    // The whole first attempt is driven through the click handlers directly, without simulated
    // mouse clicks.
    whenModal([](TForm2 &f) {
        f.shownOptions().at(0).Radio->setChecked(true);
        // The spinner is set to 3 here, so that the second attempt can check it keeps its value.
        f.RzSpinner1->setValue(3);
        f.btnNextClick();
        f.RzBitBtn1Click();
        f.RzBitBtn5Click();
    });
    ui.main().RzGroup1->items().first()->click();
    // The first attempt's answer is recorded in the state of question 1. The next attempt must not
    // reuse it.
    QCOMPARE(ui.question().attempt().stateAt(1), QStringLiteral("11;1;0"));

    whenModal([](TForm2 &f) {
        QCOMPARE(f.attempt().currentQuestion(), 1);
        QVERIFY(f.attempt().testInProgress());
        // One "00" per question: the three states of the earlier attempt are reset.
        QCOMPARE(f.attempt().states(), (QStringList{"00", "00", "00"}));
        QCOMPARE(f.RzPageControl1->currentIndex(), 0);
        QVERIFY(f.RzSizePanel1->isHidden());
        QVERIFY(!f.RzBitBtn1->isHidden());
        QVERIFY(f.btnClose->isHidden());
        QCOMPARE(f.RzSpinner1->value(), 3);   // the jump spinner keeps its value
        QVERIFY(!f.shownOptions().at(0).Radio->isChecked());
        f.close();   // refused in question mode
        QVERIFY(f.isVisible());
        f.RzBitBtn1Click();
        f.RzBitBtn5Click();
    });
    // The item is clicked a second time to start a new attempt, and the window must again be
    // closed when the click returns.
    ui.main().RzGroup1->items().first()->click();
    QVERIFY(!ui.question().isVisible());
}

void TestMainWindow::testWithoutQuestionsIsNotStarted()
{
    FixtureBank bank = oneTestBank({simpleQuestion(3)});
    // The appended test gets no entries in links, so it has no questions.
    bank.tests.append({2, QStringLiteral("Empty")});
    UiHarness ui(bank);
    ui.main().show();
    // Item 1 is the appended "Empty" test. Starting it must report exactly one error, must not
    // open the question window, and must leave the main window enabled.
    ui.main().RzGroup1->items().at(1)->click();
    QVERIFY(!ui.question().isVisible());
    QCOMPARE(ui.errors.size(), 1);
    QVERIFY2(ui.errors.first().contains(QStringLiteral("no questions")), qPrintable(ui.errors.first()));
    QVERIFY(ui.main().isEnabled());
}

void TestMainWindow::keyboardCycle()
{
    FixtureBank bank = oneTestBank({simpleQuestion(3)});
    bank.tests = {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}, {3, QStringLiteral("C")}};
    // Each pair links a test id to question 3, so all three tests can be started.
    bank.links = {{1, 3}, {2, 3}, {3, 3}};
    UiHarness ui(bank);
    TForm1 &f = ui.main();
    const auto items = f.RzGroup1->items();
    QCOMPARE(items.size(), 3);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    GroupBarItemView *catalogue = f.RzGroup1->view();
    // The focused control, or the focused item when the focus is in the catalogue.
    const auto focused = [&]() -> const void * {
        QWidget *widget = QApplication::focusWidget();
        return widget == catalogue ? static_cast<const void *>(f.RzGroup1->currentItem()) : widget;
    };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to whichever widget holds the focus at that moment, just as a real key
        // press would.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    const auto grabItem = [&](GroupBarItem *item) {
        // A picture of one item's rectangle, used to see whether the focus mark is drawn.
        return catalogue->viewport()->grab(catalogue->itemRect(item)).toImage();
    };

    // Start-up: the first item has the focus, and shows it.
    QCOMPARE(focused(), items[0]);
    const QImage withFocus = grabItem(items[0]);

    // The arrows move between the items and start nothing.
    press(Qt::Key_Down);
    QCOMPARE(focused(), items[1]);
    // Once the focus has moved away, item 0 looks different, which proves the focus mark was drawn
    // on it before.
    QVERIFY(grabItem(items[0]) != withFocus);
    press(Qt::Key_Down);
    // Two presses from item 1 stop at item 2, the last one: Down does not wrap around.
    press(Qt::Key_Down);
    QCOMPARE(focused(), items[2]);
    press(Qt::Key_Up);
    QCOMPARE(focused(), items[1]);
    QVERIFY(!ui.question().isVisible());

    // Tab: catalogue, Exit, feedback link, and back to the item last focused.
    press(Qt::Key_Tab);
    QCOMPARE(focused(), f.RzBitBtn1);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), f.RzURLLabel1);
    press(Qt::Key_Tab);
    // Tab returns to item 1, the item last focused, not to item 0.
    QCOMPARE(focused(), items[1]);
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), f.RzURLLabel1);
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), f.RzBitBtn1);
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), items[1]);

    // Enter starts the focused test, and so does Space.
    QStringList started;
    // The step has to be armed before the key press, because the press starts the test modally and
    // returns only after the step has closed the window.
    const auto runOnce = [&] {
        whenModal([&](TForm2 &form) {
            started << form.windowTitle();
            form.RzBitBtn1Click();
            form.RzBitBtn5Click();
        });
    };
    runOnce();
    press(Qt::Key_Return);
    QCOMPARE(started, QStringList{QStringLiteral("B")});
    f.activateWindow();   // the offscreen platform hands no activation back by itself
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(focused(), items[1]);

    // Once a test has run its item is selected: the arrows still only move.
    press(Qt::Key_Down);
    QCOMPARE(focused(), items[2]);
    // Down only moved the focus; it started no second test.
    QCOMPARE(started.size(), 1);
    runOnce();
    press(Qt::Key_Space);
    QCOMPARE(started, (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    QVERIFY2(ui.errors.isEmpty(), qPrintable(ui.errors.join('\n')));
}

void TestMainWindow::focusedItemScrolledIntoView_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("expected");   // the item focused at the end; -1 for the last

    // The expected column gives the index of the item that ends up focused, with -1 meaning the
    // last one. With 14 tests that last index is 13.
    QTest::newRow("End") << QList<int>{Qt::Key_End} << -1;
    QTest::newRow("End, then Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    QList<int> downs;
    // Thirteen presses of Down lead from item 0 to item 13, the last.
    for (int i = 0; i < 13; ++i)
        downs << Qt::Key_Down;
    QTest::newRow("Down to the last") << downs << -1;
    // From index 13, Up and Left each move back by one, which gives 11.
    QTest::newRow("End, then Up twice") << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Left} << 11;
    // Three presses of Tab go from the catalogue to Exit, then to the link, then back to the item
    // last focused, which is the last one after End.
    QTest::newRow("End, Tab away and back") << QList<int>{Qt::Key_End, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << -1;
}

// With more tests than fit, the catalogue scrolls to the item that has the focus, and
// only up and down: its content is no wider than what it shows.
void TestMainWindow::focusedItemScrolledIntoView()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, expected);
    FixtureBank bank = oneTestBank({simpleQuestion(3)});
    bank.tests.clear();
    // Test 9 gets a name wider than the catalogue, to prove that a long row does not widen the
    // content and so does not add horizontal scrolling.
    for (int id = 1; id <= 14; ++id)
        bank.tests.append({id,
                           id == 9 ? QStringLiteral("A test whose name is far wider than the catalogue itself, "
                                                    "so that it has to be cut short")
                                   : QStringLiteral("Test %1").arg(id)});
    UiHarness ui(bank);
    TForm1 &f = ui.main();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    GroupBarItemView *catalogue = f.RzGroup1->view();
    QCOMPARE(QApplication::focusWidget(), catalogue);
    QWidget *viewport = f.RzGroupBar1->viewport();
    // The scrolled content must be no wider than the group bar's viewport, both at start-up and
    // again after the key presses.
    QVERIFY(f.RzGroupBar1->widget()->width() <= viewport->width());

    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    const QList<GroupBarItem *> items = f.RzGroup1->items();
    // Turns the data column's -1 into the index of the last item.
    GroupBarItem *target = items.at(expected < 0 ? items.size() - 1 : expected);
    QCOMPARE(QApplication::focusWidget(), catalogue);
    QCOMPARE(f.RzGroup1->currentItem(), target);
    // The item's rectangle is mapped from the item view's viewport into the group bar's viewport.
    // The scrolling is checked there, because the group bar is the widget that scrolls.
    const QRect shown(catalogue->viewport()->mapTo(viewport, catalogue->itemRect(target).topLeft()),
                      catalogue->itemRect(target).size());
    // The check uses contains, not intersects: the whole item has to be visible, not just a part
    // of it.
    QVERIFY2(viewport->rect().contains(shown),
             qPrintable(QStringLiteral("item at %1,%2 %3x%4 outside the viewport %5x%6")
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(viewport->width())
                            .arg(viewport->height())));
    QCOMPARE(f.RzGroupBar1->horizontalScrollBar()->value(), 0);
    QVERIFY(f.RzGroupBar1->widget()->width() <= viewport->width());
    QVERIFY(!ui.question().isVisible());
}

void TestMainWindow::longTestNameInTheTooltip()
{
    const QString name = QStringLiteral("Generics, constraints and the default value of a type parameter in C# 2.0");
    FixtureBank bank = oneTestBank({simpleQuestion(3)});
    bank.tests = {{1, name}};
    UiHarness ui(bank);
    TForm1 &f = ui.main();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    GroupBarItemView *catalogue = f.RzGroup1->view();
    const QRect item = catalogue->itemRect(f.RzGroup1->items().first());
    // This is the precondition of the test: if the name fitted the row, a tooltip would prove
    // nothing.
    QVERIFY(catalogue->fontMetrics().horizontalAdvance(name) > item.width());   // the row cuts it short
    // The mouse resting on the item shows the whole name.
    QHelpEvent help(QEvent::ToolTip, item.center(), catalogue->viewport()->mapToGlobal(item.center()));
    // The help event is sent directly instead of hovering the mouse, so the test does not depend
    // on a hover delay or on mouse tracking.
    QApplication::sendEvent(catalogue->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), name);
    // The tooltip is hidden so that it does not stay on screen into the next test.
    QToolTip::hideText();
}

void TestMainWindow::feedbackWithoutAMailProgramSaysSo()
{
    // No handler and no desktop behind the offscreen platform: nothing can open the link.
    UiHarness ui(oneTestBank({simpleQuestion(3)}));
    TForm1 &f = ui.main();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // This guards the premise: if the environment could open a mailto link, the message box below
    // would not appear.
    QVERIFY(!QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:nobody@kelvo.example"))));
    QTest::mouseClick(f.RzURLLabel1, Qt::LeftButton, {}, f.RzURLLabel1->rect().center());
    QMessageBox *box = nullptr;
    // The box is looked up among the window's children by its object name, and QTRY is used
    // because it may be shown only after the click has returned.
    QTRY_VERIFY((box = f.findChild<QMessageBox *>(QStringLiteral("linkNotOpened"))) && box->isVisible());
    const QString text = box->text();
    QVERIFY2(text.contains(QStringLiteral("No mail program could be started")), qPrintable(text));
    // The message names the link's target, taken as the path of its URL, so that the user can
    // write the mail by hand.
    QVERIFY2(text.contains(QUrl(f.RzURLLabel1->url()).path()), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\"Program Feedback\"")), qPrintable(text));
    // The link must not look visited when opening it failed.
    QVERIFY(!f.RzURLLabel1->visited());
    // The window is not blocked for long: the message closes with Enter.
    QTest::keyClick(box, Qt::Key_Return);
    // QTRY is needed because the box may be deleted later, not at once, after Enter closes it.
    QTRY_VERIFY(!f.findChild<QMessageBox *>(QStringLiteral("linkNotOpened")));
}

// A screen reader meets the items as list items named by their captions, which start a
// test; never as check boxes, also not the one last started.
void TestMainWindow::catalogueItemsForScreenReaders()
{
    FixtureBank bank = oneTestBank({simpleQuestion(3)});
    bank.tests = {{1, QStringLiteral("Generics")}, {2, QStringLiteral("Delegates")}};
    bank.links = {{1, 3}, {2, 3}};
    UiHarness ui(bank);
    TForm1 &f = ui.main();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    whenModal([](TForm2 &form) {
        form.RzBitBtn1Click();
        form.RzBitBtn5Click();
    });
    // Down moves to the second item, and Return then starts "Delegates" through the step armed
    // just above.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // Delegates, now selected
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.RzGroup1->selectedItem(), f.RzGroup1->items().at(1));

    // The catalogue view itself must appear to accessibility tools as a list, with one child per
    // item.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.RzGroup1->view());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 2);
    const QStringList names = {QStringLiteral("Generics"), QStringLiteral("Delegates")};
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *item = list->child(i);
        QVERIFY(item);
        // Either role is accepted, and the checks below rule out checkable or checked items
        // whatever the role.
        QVERIFY2(item->role() == QAccessible::ListItem || item->role() == QAccessible::Button,
                 qPrintable(QString::number(item->role())));
        QCOMPARE(item->text(QAccessible::Name), names.at(i));
        QVERIFY(item->text(QAccessible::Description).contains(QStringLiteral("Starts")));
        QVERIFY(!item->state().checkable);
        QVERIFY(!item->state().checked);
        // Only the item last started, at index 1, is focused and selected.
        QCOMPARE(bool(item->state().focused), i == 1);
        QCOMPARE(bool(item->state().selected), i == 1);
    }
    QVERIFY2(ui.errors.isEmpty(), qPrintable(ui.errors.join('\n')));
}

QTEST_MAIN(TestMainWindow)
// The program's own start-up: the main window alone, the question window made by it.
class StartedMainWindow
{
public:
    // Unlike UiHarness, this writes the bank and builds TForm1 itself, so that the question window
    // is made only the way the main window makes it.
    explicit StartedMainWindow(const FixtureBank &bank)
    {
        // The sink captures this, so it has to be reset before the object is gone, which the
        // destructor does.
        ErrorReporter::setSink([this](const QString &message) { errors << message; });
        QString error;
        // If the fixture cannot be written, qFatal ends the whole test run, because nothing below
        // could run without a bank.
        if (!bank.write(m_dir.path() + QStringLiteral("/db.abs"), &error))
            qFatal("cannot write the fixture bank: %s", qPrintable(error));
        form = std::make_unique<TForm1>(m_dir.path() + QStringLiteral("/kelvo"));
        // The global pointer is set so that code reaching the main window through Form1 finds this
        // instance.
        Form1 = form.get();
    }
    ~StartedMainWindow()
    {
        // The form is destroyed first, while the temporary directory still exists and the sink
        // still collects errors. m_dir is the last member, so it is destroyed first of all, after
        // this destructor body has run.
        form.reset();
        Form1 = nullptr;
        ErrorReporter::resetSink();
    }
    std::unique_ptr<TForm1> form;
    QStringList errors;

private:
    QTemporaryDir m_dir;
};

void TestMainWindow::questionWindowMadeOnceAfterFirstPaint()
{
    StartedMainWindow started(oneTestBank({simpleQuestion(3)}));
    // Building TForm1 alone must not create the question window.
    QVERIFY(!Form2);   // not before the first frame
    started.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(started.form.get()));
    // QTRY is needed because the window is made some time after the first exposure, not during it.
    QTRY_VERIFY(Form2);
    TForm2 *made = Form2;
    QVERIFY(!made->isVisible());
    QCOMPARE(&started.form->questionWindow(), made);
    // A further paint, with a short wait for it to be handled, must not make another question
    // window.
    started.form->update();
    QTest::qWait(20);
    QCOMPARE(Form2, made);   // once, and reused
    QVERIFY(started.errors.isEmpty());
    // Destroying the main window also clears the global Form2.
    started.form.reset();
    QVERIFY(!Form2);
}

void TestMainWindow::clickBeforeTheLoopRunsStillStartsTheTest()
{
    FixtureBank bank = oneTestBank({simpleQuestion(3), simpleQuestion(4)});
    bank.tests = {{1, QStringLiteral("Generics")}};
    StartedMainWindow started(bank);
    started.form->show();
    // The click comes before the event loop has run, so the question window does not exist yet.
    QVERIFY(!Form2);
    bool shown = false;
    whenModal([&](TForm2 &f) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Generics"));
        QCOMPARE(f.RzPageControl1->tabText(0), QStringLiteral("Question 1 of 2"));
        shown = true;
    });
    // The click has to make the window at once, because it cannot wait for the idle-time creation.
    started.form->RzGroup1->items().at(0)->click();   // returns when the window has closed
    QVERIFY(shown);
    TForm2 *made = Form2;
    QVERIFY(made);
    // The wait gives the idle-time creation its chance to run; Form2 must still be the window the
    // click made.
    QTest::qWait(20);
    QCOMPARE(Form2, made);   // the idle-time creation made no second window
    QVERIFY(started.errors.isEmpty());
}

#include "tst_mainwindow.moc"
