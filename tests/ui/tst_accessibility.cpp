// What a screen reader is told about the windows, read through Qt's accessible interfaces.
#include "UiHarness.h"

#include <widgets/LinkLabel.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>
#include <QuestionForm/TAnswer.h>

#include <QAccessible>
#include <QLabel>
#include <QTest>

namespace {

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

QAbstractButton *optionControl(TForm2 &f, int k)
{
    const TAnswer r = f.shownOptions().at(k - 1);
    return r.Radio ? static_cast<QAbstractButton *>(r.Radio.data()) : static_cast<QAbstractButton *>(r.Check.data());
}

QAccessibleInterface *reader(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void optionsKeepTheirRoleAndSayWhichIsRight_data();
    void optionsKeepTheirRoleAndSayWhichIsRight();
    void linksAreLinksToTheMailProgram();
    void reviewCountsCarryTheirCaptions();
    void mainWindowLinkIsDrawnOnWhite();
};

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
        QVERIFY(!option->state().readOnly);
        QVERIFY(!option->text(QAccessible::Description).contains(QStringLiteral("right answer")));
    }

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
        QCOMPARE(option->text(QAccessible::Description).contains(QStringLiteral("right answer")), k == 2);
    }
}

void TestAccessibility::linksAreLinksToTheMailProgram()
{
    UiHarness ui(oneTestBank({question(1, 0)}));
    ui.start(1);
    const QList<LinkLabel *> links{ui.main().RzURLLabel1, ui.question().RzURLLabel1, ui.question().RzURLLabel2};
    const QStringList captions{"Send feedback about this program", "Send feedback about this question",
                               "Send your explanation"};
    for (int i = 0; i < links.size(); ++i) {
        QAccessibleInterface *link = reader(links[i]);
        QVERIFY(link);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), captions[i]);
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
    const QList<QPair<QLabel *, QString>> expected{
        {f.lblTestName, "Test Name: Generics"},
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
    const QImage image = link->grab().toImage();
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), QColor(Qt::white));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
