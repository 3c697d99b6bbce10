// What a screen reader is told about the windows, read through Qt's accessible interfaces.
#include "UiHarness.h"

#include <widgets/AnchorPanel.h>
#include <widgets/AutoSizePanel.h>
#include <widgets/LinkLabel.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/ReviewGrid.h>

#include <QuestionForm/TAnswer.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <functional>

namespace {

// Builds question `id` of the given type with three options, of which only the second is marked
// right. The rows below use type 0 for single choice and 1 for multiple choice.
FixtureQuestion question(int id, int type)
{
    FixtureQuestion q;
    q.id = id;
    q.qType = type;
    q.answers = QStringLiteral("# one\n# two<%RA%>\n# three");
    q.title = QStringLiteral("Title %1").arg(id);
    q.textQuestion = QStringLiteral("Question %1?").arg(id);
    q.question = QStringLiteral("// code");
    q.notes = QStringLiteral("Notes");
    return q;
}

// Returns the control of option k, counted from 1, among the options shown: its radio button if it
// has one, otherwise its check box. k must lie between 1 and the number of options shown.
QAbstractButton *optionControl(TForm2 &f, int k)
{
    const TAnswer r = f.shownOptions().at(k - 1);
    return r.Radio ? static_cast<QAbstractButton *>(r.Radio.data()) : static_cast<QAbstractButton *>(r.Check.data());
}

QAccessibleInterface *reader(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

}   // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void optionsKeepTheirRoleAndSayWhichIsRight_data();
    void optionsKeepTheirRoleAndSayWhichIsRight();
    void linksAreLinksToTheMailProgram();
    void reviewCountsCarryTheirCaptions();
    void mainWindowLinkIsDrawnOnWhite();
    void questionIsHeardBeforeItsOptions_data();
    void questionIsHeardBeforeItsOptions();
    void reviewTellsTheVerdictAndTheNumbers();
    void resultIsHeardAfterEndTesting();
    void windowsAndPanelsHaveTheirRoles();
};

// Each row pairs a question type with the options to tick and the role every option must report:
// radio buttons for single choice, check boxes for multiple choice.
void TestAccessibility::optionsKeepTheirRoleAndSayWhichIsRight_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("checks");
    QTest::addColumn<int>("role");
    QTest::newRow("single choice") << 0 << QList<int>{1} << int(QAccessible::RadioButton);
    QTest::newRow("multiple choice") << 1 << QList<int>{1, 2} << int(QAccessible::CheckBox);
}

void TestAccessibility::optionsKeepTheirRoleAndSayWhichIsRight()
{
    QFETCH(int, type);
    QFETCH(QList<int>, checks);
    QFETCH(int, role);
    UiHarness ui(oneTestBank({question(1, type)}));
    ui.start(1);
    TForm2 &f = ui.question();
    for (int k : checks)
        optionControl(f, k)->setChecked(true);
    for (int k = 1; k <= 3; ++k) {   // question mode: nothing is told of the right answer
        QAccessibleInterface *option = reader(optionControl(f, k));
        QCOMPARE(int(option->role()), role);
        // While the question is being answered, each option is still editable.
        QVERIFY(!option->state().readOnly);
        QVERIFY(!option->text(QAccessible::Description).contains(QStringLiteral("right answer")));
    }

    // After this click the same controls must turn read-only, stay checkable and keep the ticks
    // made above.
    f.RzBitBtn1Click();   // review mode
    const QStringList names{"one", "two", "three"};
    for (int k = 1; k <= 3; ++k) {
        QAccessibleInterface *option = reader(optionControl(f, k));
        QVERIFY(option);
        QCOMPARE(int(option->role()), role);
        QVERIFY(option->state().readOnly);
        QVERIFY(option->state().checkable);
        QCOMPARE(bool(option->state().checked), checks.contains(k));
        QCOMPARE(option->text(QAccessible::Name), names[k - 1]);
        // Option 2 is the one marked <%RA%> in question(), so only its description may mention the
        // right answer.
        QCOMPARE(option->text(QAccessible::Description).contains(QStringLiteral("right answer")), k == 2);
    }
}

void TestAccessibility::linksAreLinksToTheMailProgram()
{
    UiHarness ui(oneTestBank({question(1, 0)}));
    ui.start(1);
    // The links are matched by index to the captions below: the main window's one link first, then
    // the question window's two.
    const QList<LinkLabel *> links{ui.main().RzURLLabel1, ui.question().RzURLLabel1, ui.question().RzURLLabel2};
    const QStringList captions{"Send feedback about this program", "Send feedback about this question",
                               "Send your explanation"};
    for (int i = 0; i < links.size(); ++i) {
        QAccessibleInterface *link = reader(links[i]);
        QVERIFY(link);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), captions[i]);
        // On failure the message shows the description that was actually read.
        QVERIFY2(link->text(QAccessible::Description).contains(QStringLiteral("mail program")),
                 qPrintable(link->text(QAccessible::Description)));
        QVERIFY(link->state().focusable);
    }
}

void TestAccessibility::reviewCountsCarryTheirCaptions()
{
    UiHarness ui(oneTestBank({question(1, 0), question(2, 0)}));
    ui.start(1, QStringLiteral("Generics"));
    TForm2 &f = ui.question();
    optionControl(f, 2)->setChecked(true);
    f.RzBitBtn1Click();
    // Two questions with only question 1 answered, and answered right, give a status of 1 of 2 =
    // 50%, below the 80% shown as needed.
    const QList<QPair<QLabel *, QString>> expected{{f.lblTestName, "Test Name: Generics"},
                                                   {f.lblTotalQuestions, "Total Questions: 2"},
                                                   {f.lblAnsweredQuestions, "Answered Questions: 1"},
                                                   {f.lblRightAnsweredQuestions, "Right Answered Questions: 1"},
                                                   {f.lblStatusPercent, "Status: 50% (need 80%)"}};
    for (const auto &[label, name] : expected)
        QCOMPARE(reader(label)->text(QAccessible::Name), name);
}

void TestAccessibility::mainWindowLinkIsDrawnOnWhite()
{
    UiHarness ui(oneTestBank({question(1, 0)}));
    LinkLabel *link = ui.main().RzURLLabel1;
    ui.main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.main()));
    // Two pixels, each one in from an opposite corner, are sampled as the background behind the
    // link text.
    const QImage image = link->grab().toImage();
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), QColor(Qt::white));
}

namespace {

// What a screen reader reads on arriving at the focus: the focused control and its name.
struct HeardFocus
{
    // Null when no widget has the focus; the name is then empty.
    QObject *object;
    QString name;
};

// Reads the focus afresh on each call, so the tests call it again after every key press instead of
// keeping an earlier result.
HeardFocus heardNow()
{
    QWidget *focus = QApplication::focusWidget();
    QAccessibleInterface *iface = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    return {focus, iface ? iface->text(QAccessible::Name) : QString()};
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys go to the focused widget, or to the active window when nothing has the focus. A failing
    // QVERIFY here only returns from this helper, so the calling test carries on after the failure
    // has been recorded.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

}   // namespace

void TestAccessibility::questionIsHeardBeforeItsOptions_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("position");
    // Each row names how a question is reached and which of the three it should be: opening shows
    // 1, each Alt+N moves one on, Alt+J jumps to the spinner's value, and the grid route expects
    // the row after the first to give question 2.
    QTest::newRow("window opens") << "open" << 1;
    QTest::newRow("Alt+N from the question") << "Alt+N" << 2;
    QTest::newRow("Alt+N twice") << "Alt+N twice" << 3;
    QTest::newRow("Jump to Question") << "Alt+J" << 3;
    QTest::newRow("a row of the grid") << "grid" << 2;
}

void TestAccessibility::questionIsHeardBeforeItsOptions()
{
    QFETCH(QString, route);
    QFETCH(int, position);
    // Question 2 is multiple choice, so the routes land on both kinds of question.
    QVector<FixtureQuestion> questions{question(1, 0), question(2, 1), question(3, 0)};
    UiHarness ui(oneTestBank(questions));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    if (route == QLatin1String("Alt+N")) {
        press(Qt::Key_N, Qt::AltModifier);
    } else if (route == QLatin1String("Alt+N twice")) {
        press(Qt::Key_N, Qt::AltModifier);
        press(Qt::Key_N, Qt::AltModifier);
    } else if (route == QLatin1String("Alt+J")) {
        // The spinner is set before Alt+J because the row expects the jump to land on its value,
        // 3.
        f.RzSpinner1->setValue(3);
        press(Qt::Key_J, Qt::AltModifier);
    } else if (route == QLatin1String("grid")) {
        // Alt+R is followed by Down and Return, and the row expects this to open question 2, the
        // one after the first.
        press(Qt::Key_R, Qt::AltModifier);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
    }
    QCOMPARE(f.attempt().currentQuestion(), position);
    // The reader is on the question, read with its place in the test...
    QCOMPARE(heardNow().object, f.lblQuestion);
    // For position 2, for instance, the expected name is "Question 2 of 3: Question 2?".
    QCOMPARE(heardNow().name, QStringLiteral("Question %1 of 3: Question %1?").arg(position));
    // ...and the options come after it: one Tab.
    press(Qt::Key_Tab);
    QCOMPARE(heardNow().object, optionControl(f, 1));
    QCOMPARE(heardNow().name, QStringLiteral("one"));
    f.CloseAllowed = true;
    f.close();
}

void TestAccessibility::reviewTellsTheVerdictAndTheNumbers()
{
    FixtureQuestion numbers = question(1, 1);
    // Options 1 and 2 are right and each carries a number field; the review below reports 5 as the
    // expected value of the second.
    numbers.answers = QStringLiteral("# count <%ENL=3%><%RA%>\n# sum <%ENL=5%><%RA%>\n# other");
    UiHarness ui(oneTestBank({numbers, question(2, 0)}));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Both right options of question 1 are ticked, but only the first number matches, so question
    // 1 counts as wrong. Question 2 gets its right option before Alt+E ends the test.
    optionControl(f, 1)->setChecked(true);
    optionControl(f, 2)->setChecked(true);
    f.shownOptions().at(0).Spinner->setValue(3);   // right
    f.shownOptions().at(1).Spinner->setValue(4);   // wrong
    press(Qt::Key_N, Qt::AltModifier);
    optionControl(f, 2)->setChecked(true);   // right
    press(Qt::Key_E, Qt::AltModifier);

    press(Qt::Key_Q, Qt::AltModifier);   // View Questions: question 1 in review
    QCOMPARE(heardNow().object, f.lblQuestion);
    QCOMPARE(heardNow().name, QStringLiteral("Question 1 of 2: Question 1?. Your answered wrong"));
    for (int k = 0; k < 2; ++k) {
        // In review both number fields are read-only, and only the wrong one names the expected
        // value.
        QAccessibleInterface *box = reader(f.shownOptions().at(k).Spinner);
        QVERIFY(box);
        QVERIFY(box->state().readOnly);
        QCOMPARE(box->text(QAccessible::Description),
                 k == 0 ? QStringLiteral("right number") : QStringLiteral("wrong number, the right answer is 5"));
    }
    // Alt+N also moves forward in review, here to question 2, whose verdict is right.
    press(Qt::Key_N, Qt::AltModifier);
    QCOMPARE(heardNow().object, f.lblQuestion);
    QCOMPARE(heardNow().name, QStringLiteral("Question 2 of 2: Question 2?. Your answered right"));
    f.CloseAllowed = true;
    f.close();
}

void TestAccessibility::resultIsHeardAfterEndTesting()
{
    UiHarness ui(oneTestBank({question(1, 0), question(2, 0)}));
    ui.start(1, QStringLiteral("Generics"));
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    optionControl(f, 2)->setChecked(true);
    press(Qt::Key_E, Qt::AltModifier);
    // One of two questions answered right gives 50%, below the 80% needed, so the result ends with
    // Failed.
    const QString result = QStringLiteral("Test Name: Generics. Total Questions: 2. Answered Questions: 1. "
                                          "Right Answered Questions: 1. Status: 50% (need 80%). Failed.");
    // The focus is on the grid, which the result describes...
    QCOMPARE(QApplication::focusWidget(), f.AdvStringGrid1);
    // The grid's description carries the whole result, because the focus lands on the grid first.
    QCOMPARE(reader(f.AdvStringGrid1)->text(QAccessible::Description), result);
    // ...on the row of the question shown, the first...
    QCOMPARE(f.AdvStringGrid1->currentRow(), 0);
    // ...and one Tab on, the summary is read as one.
    press(Qt::Key_Tab);
    // The panel after the grid in Tab order holds the same summary as a single name.
    QCOMPARE(QApplication::focusWidget(), f.RzPanel3);
    QCOMPARE(reader(f.RzPanel3)->text(QAccessible::Name), result);
    f.CloseAllowed = true;
    f.close();
}

void TestAccessibility::windowsAndPanelsHaveTheirRoles()
{
    // A reader walks the tree of each window: nothing in it may be a bare "filler" (Client)
    // or a "frame" (Border), which says nothing about what it is.
    UiHarness ui(oneTestBank({question(1, 0)}));
    ui.start(1);
    ui.main().show();
    ui.question().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.question()));
    QCOMPARE(reader(&ui.main())->role(), QAccessible::Window);
    QCOMPARE(reader(&ui.question())->role(), QAccessible::Dialog);
    QCOMPARE(reader(ui.question().pnlAnswers)->role(), QAccessible::Pane);
    QCOMPARE(reader(ui.question().RzPanel1)->role(), QAccessible::Pane);

    // Each window is walked on its own, with its own count of nodes and list of offending paths.
    for (QWidget *window : {static_cast<QWidget *>(&ui.main()), static_cast<QWidget *>(&ui.question())}) {
        QStringList wrong;
        int seen = 0;
        // The walk is a std::function so the lambda can call itself. It counts every node it
        // visits and records the path of each visible Client or Border.
        std::function<void(QAccessibleInterface *, const QString &)> walk = [&](QAccessibleInterface *iface,
                                                                                const QString &path) {
            ++seen;
            const QAccessible::Role role = iface->role();
            if ((role == QAccessible::Client || role == QAccessible::Border) && !iface->state().invisible)
                wrong << path;
            // A reader does not walk into a text field, whose parts (viewport, gutter, scroll
            // bars' containers) are Qt's own.
            if (role == QAccessible::EditableText)
                return;
            // Only children backed by a widget are followed; any other child interface is skipped
            // without being counted.
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface *child = iface->child(i);
                if (!child || !child->object() || !child->object()->isWidgetType())
                    continue;
                // Each path step adds the child's class name and object name, so a failure message
                // points at the widget to fix.
                walk(child,
                     path + QLatin1Char('/') + child->object()->metaObject()->className() + QLatin1Char(' ')
                         + child->object()->objectName());
            }
        };
        walk(reader(window), window->objectName());
        // Requiring more than ten nodes guards against a walk that stopped near the root and so
        // found nothing wrong.
        QVERIFY(seen > 10);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n"))));
    }
    // The question window is closed only after CloseAllowed is set, as in every test here that
    // shows it.
    ui.question().CloseAllowed = true;
    ui.question().close();
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
