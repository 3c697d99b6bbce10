// The answer sheet built from real bank rows: layout, restore, review marks, capture.
#include "UiHarness.h"

#include <widgets/AnswerScrollArea.h>
#include <widgets/AutoSizePanel.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/WinColor.h>

#include <QuestionForm/TAnswer.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

namespace {

// Three options as the tests below expect them: "Alpha", made right by <%RA%>; "Beta", whose
// indented next line joins its caption; and "Gamma ", which gets a number box tagged 7. The
// markers leave the captions, but the space before the last marker stays.
const QString kWorkedExample = QStringLiteral("# Alpha<%RA%>\r\n# Beta\r\n   more\r\n# Gamma <%ENL=7%>");

// Builds one bank row of the given type with fixed question and code text. The id goes into the
// title and the question text, so an error naming "Question 5" points back to the row built with
// id 5.
FixtureQuestion question(int id, int type, const QString &answers, const QString &notes = QStringLiteral("Because."))
{
    FixtureQuestion q;
    q.id = id;
    q.qType = type;
    q.answers = answers;
    q.notes = notes;
    q.title = QStringLiteral("Question %1").arg(id);
    q.textQuestion = QStringLiteral("What does question %1 print?").arg(id);
    q.question = QStringLiteral("class C { }");
    return q;
}

// Copies the index-th record in shown order, counting from 0. The pointers in the copy still refer
// to the form's own controls, so assertions on them see the live widgets.
TAnswer record(TForm2 &form, int index)
{
    return form.shownOptions().at(index);
}

QAbstractButton *optionControl(const TAnswer &r)
{
    // A single-choice option fills Radio and a multi-choice one fills Check. Whichever is set is
    // returned as the common button type, so the grading rows can tick options of either kind.
    return r.Radio ? static_cast<QAbstractButton *>(r.Radio.data()) : static_cast<QAbstractButton *>(r.Check.data());
}

}   // namespace

class TestAnswerSheet : public QObject
{
    Q_OBJECT
private slots:
    void workedExampleLayout();
    void workedExampleCaptureAndReview();
    void workedExampleWithASmallFont();
    void rightMarkSpansTheWidenedOption();
    void twoLineThenOneLine();
    void grading_data();
    void grading();
    void reviewRightNumberOnUnansweredQuestion();
    void reviewSheetIsReadOnly();
    void numbersWithoutCheckedOptionAreNotRestored();
    void longLineWrapsAndPushesTheNextOptionDown();
    void numberBoxStaysInsideThePanelAndOffTheText_data();
    void numberBoxStaysInsideThePanelAndOffTheText();
    void parseErrorLeavesNoControls();
    void textWithoutOptionsStoresUnanswered();
    void otherTypeKeepsPreviousExplanationAndStoresRightUnanswered();
};

void TestAnswerSheet::workedExampleLayout()
{
    UiHarness ui(oneTestBank({question(1, 0, kWorkedExample)}));
    ui.start(1);
    TForm2 &f = ui.question();
    QCOMPARE(int(f.shownOptions().size()), 3);

    const QFontMetrics fm(f.pnlAnswers->font());
    const int h = fm.height();
    // Each option starts at x 5 and is 20 pixels narrower than the panel. The width has to exceed
    // 400 here, or the expected rectangles would only hold for an unlaid-out panel.
    const int width = f.pnlAnswers->width() - 20;
    QVERIFY(width > 400);   // the panel was laid out before the window was ever shown

    // Each option is its caption-line count times h, plus 5, high, and the next one starts 5
    // pixels lower. With h = 16 this gives Alpha at 0 (21 high), Beta at 26 (37 high, two lines)
    // and Gamma at 68.
    const QRect expected[] = {QRect(5, 0, width, h + 5), QRect(5, h + 10, width, 2 * h + 5),
                              QRect(5, 3 * h + 20, width, h + 5)};
    const QString captions[] = {QStringLiteral("Alpha"), QStringLiteral("Beta\r\n   more"), QStringLiteral("Gamma ")};
    // Tag 1 is the right option's mark; the other options carry 0.
    const int tags[] = {1, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const TAnswer r = record(f, i);
        QVERIFY(r.Radio);
        QVERIFY(!r.Check);
        QCOMPARE(r.Radio->geometry(), expected[i]);
        QCOMPARE(r.Radio->text(), captions[i]);
        QCOMPARE(r.Radio->tag(), tags[i]);
        QVERIFY(!r.Radio->isChecked());
        QVERIFY(!r.Radio->isReadOnly());
        QVERIFY(!r.Radio->color().isValid());   // question mode: a right option looks like any other
    }
    QVERIFY(!record(f, 0).Spinner && !record(f, 1).Spinner);
    const TAnswer gamma = record(f, 2);
    QVERIFY(gamma.Spinner);
    QCOMPARE(gamma.Spinner->tag(), 7);
    // A number box starts at 1 until the learner changes it; the grading rows store this 1 when it
    // is left alone.
    QCOMPARE(gamma.Spinner->value(), 1);
    // The box is 80 by 18, on its option's top line, 30 pixels after the advance of the caption
    // with its trailing space.
    QCOMPARE(gamma.Spinner->geometry(), QRect(fm.horizontalAdvance(QStringLiteral("Gamma ")) + 30, 3 * h + 20, 80, 18));
    QVERIFY(f.lblStatus->isHidden());
    // The panel ends at Gamma's bottom: 3h + 20 + h + 5, which is 89 when h = 16.
    QCOMPARE(f.pnlAnswers->height(), 3 * h + 20 + h + 5);
    // The notes fill the explanation box already in question mode; the box's panel is shown only
    // in review mode.
    QCOMPARE(f.RzRichEdit1->toPlainText(), QStringLiteral("Because."));
}

void TestAnswerSheet::workedExampleWithASmallFont()
{
    // Where the line height is below the number box's 18 pixels less 5, the option with the
    // box is still its line's height plus 5 (the box reaches into the gap below it).
    UiHarness ui(oneTestBank({question(1, 0, kWorkedExample)}));
    TForm2 &f = ui.question();
    QFont small = f.font();
    small.setPixelSize(9);
    // The font is set before start, so the first build of the sheet already uses the small font
    // for every option.
    f.setFont(small);
    ui.start(1);
    const int h = QFontMetrics(f.pnlAnswers->font()).height();
    // At pixel size 9 the line height gives h + 5 < 18, so the 18-pixel box is taller than its
    // option's single-line band.
    QVERIFY2(h + 5 < 18, qPrintable(QString::number(h)));
    const int width = f.pnlAnswers->width() - 20;
    QCOMPARE(record(f, 0).Radio->geometry(), QRect(5, 0, width, h + 5));
    QCOMPARE(record(f, 1).Radio->geometry(), QRect(5, h + 10, width, 2 * h + 5));
    const TAnswer gamma = record(f, 2);
    QCOMPARE(gamma.Radio->geometry(), QRect(5, 3 * h + 20, width, h + 5));
    // Even then the box's top stays on its option's top; the option's height is not raised to fit
    // the box.
    QCOMPARE(gamma.Spinner->geometry().top(), 3 * h + 20);
}

void TestAnswerSheet::rightMarkSpansTheWidenedOption()
{
    // Type 1 gives check boxes. The first option is right, so review mode colours it.
    UiHarness ui(oneTestBank({question(1, 1, QStringLiteral("# right<%RA%>\n# wrong"))}));
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // End testing switches to review mode and colouring. The question page is made current again
    // so the panel is laid out when the window widens.
    f.RzBitBtn1Click();
    f.RzPageControl1->setActivePageIndex(0);
    f.resize(f.width() + 300, f.height());
    // Layout follows the resize asynchronously, so QTRY waits until the panel has taken the
    // viewport's new width.
    QTRY_COMPARE(f.pnlAnswers->width(), f.answersScrollArea->viewport()->width());
    // Both options span the wider panel; the right one is light green to its right end.
    for (int i = 0; i < 2; ++i)
        QTRY_COMPARE(record(f, i).Check->width(), f.pnlAnswers->width() - 20);
    OptionCheckBox *right = record(f, 0).Check;
    const QImage image = right->grab().toImage();
    // A pixel 2 in from the right edge at mid-height already has the right colour. This proves the
    // colour covers the widened control, not just its first width.
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() / 2), winColor(0x80FF80));
    // Narrower again: the options follow.
    f.resize(f.width() - 400, f.height());
    QTRY_COMPARE(record(f, 1).Check->width(), f.pnlAnswers->width() - 20);
    // Without CloseAllowed the window refuses close(), so the test allows it before closing.
    f.CloseAllowed = true;
    f.close();
}

void TestAnswerSheet::workedExampleCaptureAndReview()
{
    UiHarness ui(oneTestBank({question(1, 0, kWorkedExample)}));
    ui.start(1);
    TForm2 &f = ui.question();
    record(f, 0).Radio->setChecked(true);
    record(f, 2).Spinner->setValue(7);
    f.SaveAnswerState();
    // The grading rows below read this string as two flags (something ticked, graded right), then
    // one field per option. Here Alpha is ticked (1), Beta is not, and Gamma is unticked with its
    // number 7 after a dash.
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("11;1;0;0-7"));

    f.RzBitBtn1Click();   // End testing: saves again, then shows question 1 in review mode
    // Saving again at End testing with nothing changed stores the same string.
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("11;1;0;0-7"));
    const QFontMetrics fm(f.pnlAnswers->font());
    const int h = fm.height();
    const TAnswer alpha = record(f, 0);
    // In review mode every option is 22 pixels lower than in question mode; Gamma below moves by
    // the same 22.
    QCOMPARE(alpha.Radio->y(), 22);
    QVERIFY(alpha.Radio->isChecked());
    QVERIFY(alpha.Radio->isReadOnly());
    // Only a ticked right option is coloured winColor(0x80FF80); the unticked wrong Beta has no
    // colour at all.
    QCOMPARE(alpha.Radio->color(), winColor(0x80FF80));
    QVERIFY(!record(f, 1).Radio->color().isValid());
    const TAnswer gamma = record(f, 2);
    QCOMPARE(gamma.Spinner->value(), 7);
    QVERIFY(!gamma.Spinner->color().isValid());   // option 3 is not right: no colour, no suffix
    QCOMPARE(gamma.Radio->text(), QStringLiteral("Gamma "));
    QCOMPARE(gamma.Radio->y(), 22 + 3 * h + 20);
    QVERIFY(!f.lblStatus->isHidden());
    // The status label is visible only in review mode; its text and colour come from the grade
    // stored for the question.
    QCOMPARE(f.lblStatus->text(), QStringLiteral("   Your answered right"));
    QCOMPARE(f.lblStatus->palette().color(QPalette::WindowText), winColor(0x008000));
}

void TestAnswerSheet::twoLineThenOneLine()
{
    // Blank lines add no height. Option one holds "one" and "two" and is 2h + 5 high, so "three"
    // starts at 2h + 10.
    UiHarness ui(oneTestBank({question(1, 1, QStringLiteral("# one\n\ntwo\n\n# three"))}));
    ui.start(1);
    TForm2 &f = ui.question();
    const int h = QFontMetrics(f.pnlAnswers->font()).height();
    QCOMPARE(int(f.shownOptions().size()), 2);
    QVERIFY(record(f, 0).Check);
    QCOMPARE(record(f, 0).Check->geometry().top(), 0);
    QCOMPARE(record(f, 0).Check->height(), 2 * h + 5);
    QCOMPARE(record(f, 1).Check->geometry().top(), 2 * h + 10);
    QCOMPARE(record(f, 1).Check->height(), h + 5);
}

// Each row ticks options and sets numbers, then compares the string stored when the question is
// left. The first flag follows whether anything is ticked, the second whether the grade is right,
// and each option field is its tick flag with "-N" for a number box.
void TestAnswerSheet::grading_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QList<int>>("checks");    // 1-based options to check
    QTest::addColumn<QList<int>>("numbers");   // option, value pairs
    QTest::addColumn<QString>("stored");

    // In single3 only b is right; in multi3 a and c are right; in numbered, a is right only when
    // its box holds 12.
    const QString single3 = QStringLiteral("# a\n# b<%RA%>\n# c");
    const QString multi3 = QStringLiteral("# a<%RA%>\n# b\n# c<%RA%>");
    const QString numbered = QStringLiteral("# a<%RA%><%ENL=12%>\n# b");
    // "11;0;1;0": ticked and right, with only the second of three options ticked.
    QTest::newRow("single right") << 0 << single3 << QList<int>{2} << QList<int>{} << "11;0;1;0";
    QTest::newRow("single wrong") << 0 << single3 << QList<int>{1} << QList<int>{} << "10;1;0;0";
    QTest::newRow("single nothing") << 0 << single3 << QList<int>{} << QList<int>{} << "00;0;0;0";
    // In multi3, ticking all three is wrong because b is not right; ticking only a (the partial
    // row) is wrong too.
    QTest::newRow("multi all") << 1 << multi3 << QList<int>{1, 2, 3} << QList<int>{} << "10;1;1;1";
    QTest::newRow("multi exactly the right ones") << 1 << multi3 << QList<int>{1, 3} << QList<int>{} << "11;1;0;1";
    // With no right option, ticking nothing grades right ("01"). One tick grades wrong for
    // multiple choice but right for single choice, as the next two rows expect.
    QTest::newRow("multi without right options, nothing")
        << 1 << QStringLiteral("# a\n# b") << QList<int>{} << QList<int>{} << "01;0;0";
    QTest::newRow("multi without right options, one")
        << 1 << QStringLiteral("# a\n# b") << QList<int>{2} << QList<int>{} << "10;0;1";
    QTest::newRow("single without right options, one")
        << 0 << QStringLiteral("# a\n# b") << QList<int>{2} << QList<int>{} << "11;0;1";
    QTest::newRow("multi partial") << 1 << multi3 << QList<int>{1} << QList<int>{} << "10;1;0;0";
    // A right option with a box is right only when ticked and set to 12. Left at 1 it is wrong,
    // and a number on an unticked option is stored ("0-12") but not graded.
    QTest::newRow("number right") << 1 << numbered << QList<int>{1} << QList<int>{1, 12} << "11;1-12;0";
    QTest::newRow("number left at 1") << 1 << numbered << QList<int>{1} << QList<int>{} << "10;1-1;0";
    QTest::newRow("number without check") << 1 << numbered << QList<int>{} << QList<int>{1, 12} << "00;0-12;0";
    // Two right radios can never both be ticked, so ticking one grades wrong.
    QTest::newRow("two right radios") << 0 << QStringLiteral("# a<%RA%>\n# b<%RA%>") << QList<int>{1} << QList<int>{}
                                      << "10;1;0";
    QTest::newRow("no right option") << 0 << QStringLiteral("# a\n# b") << QList<int>{} << QList<int>{} << "01;0;0";
}

void TestAnswerSheet::grading()
{
    QFETCH(int, type);
    QFETCH(QString, answers);
    QFETCH(QList<int>, checks);
    QFETCH(QList<int>, numbers);
    QFETCH(QString, stored);

    // A second question gives Next somewhere to go, since leaving the first question is what saves
    // it.
    UiHarness ui(oneTestBank({question(1, type, answers), question(2, 0, QStringLiteral("# x"))}));
    ui.start(1);
    TForm2 &f = ui.question();
    for (int option : checks)
        optionControl(record(f, option - 1))->setChecked(true);
    // Numbers come in option/value pairs; an odd last entry has no partner and is skipped by the
    // loop condition.
    for (int i = 0; i + 1 < numbers.size(); i += 2)
        record(f, numbers[i] - 1).Spinner->setValue(numbers[i + 1]);
    f.btnNextClick();   // leaving the question saves it
    QCOMPARE(f.attempt().stateAt(1), stored);
    QCOMPARE(f.attempt().currentQuestion(), 2);
}

void TestAnswerSheet::reviewRightNumberOnUnansweredQuestion()
{
    // The right option has a box that must hold 3. The question is left unanswered before End
    // testing.
    UiHarness ui(oneTestBank({question(1, 1, QStringLiteral("# Count<%RA%> <%ENL=3%>\n# Other"))}));
    ui.start(1);
    TForm2 &f = ui.question();
    f.RzBitBtn1Click();
    const TAnswer r = record(f, 0);
    // Review mode appends the expected number to the caption of a right option that has a box,
    // even when the option was not ticked.
    QCOMPARE(r.Check->text(), QStringLiteral("Count (right answer is 3)"));
    QCOMPARE(r.Spinner->value(), 1);
    // The box still holds 1, not 3, so it gets winColor(0x0000FF). Compare reviewSheetIsReadOnly,
    // where the box holds the expected 5 and gets winColor(0x80FF80).
    QCOMPARE(r.Spinner->color(), winColor(0x0000FF));
    const QFontMetrics fm(f.pnlAnswers->font());
    // The box moves along with the longer caption: the suffix's advance plus 30.
    QCOMPARE(r.Spinner->x(), fm.horizontalAdvance(QStringLiteral("Count (right answer is 3)")) + 30);
    QCOMPARE(f.lblStatus->text(), QStringLiteral("   Your answered wrong"));
    QCOMPARE(f.lblStatus->palette().color(QPalette::WindowText), winColor(0x0000FF));
}

void TestAnswerSheet::reviewSheetIsReadOnly()
{
    UiHarness ui(oneTestBank({question(1, 0, QStringLiteral("# a<%RA%> <%ENL=5%>\n# b"))}));
    ui.start(1);
    TForm2 &f = ui.question();
    record(f, 0).Radio->setChecked(true);
    record(f, 0).Spinner->setValue(5);
    f.RzBitBtn1Click();
    const TAnswer a = record(f, 0);
    const TAnswer b = record(f, 1);
    QVERIFY(a.Radio->isChecked());   // restored before the switch went on
    QCOMPARE(a.Spinner->value(), 5);
    QCOMPARE(a.Spinner->color(), winColor(0x80FF80));

    // A click and a programmatic setChecked on b both leave the read-only radios as restored.
    b.Radio->click();
    b.Radio->setChecked(true);
    QVERIFY(a.Radio->isChecked());
    QVERIFY(!b.Radio->isChecked());
    // Whatever the learner does to the number box, its number stays.
    QVERIFY(a.Spinner->isReadOnly());
    a.Spinner->setFocus();
    QTest::keyClick(a.Spinner, Qt::Key_Up);
    QTest::keyClick(a.Spinner, Qt::Key_PageUp);
    a.Spinner->selectAll();
    QTest::keyClicks(a.Spinner, "9");
    QTest::keyClick(a.Spinner, Qt::Key_Return);
    QCOMPARE(a.Spinner->value(), 5);
    QCOMPARE(a.Spinner->text(), QStringLiteral("5"));
    // Nothing done in review mode changes the stored answer: a ticked, its box at 5, graded right.
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("11;1-5;0"));
}

void TestAnswerSheet::numbersWithoutCheckedOptionAreNotRestored()
{
    // The number box is on option a, which is never ticked.
    UiHarness ui(
        oneTestBank({question(1, 1, QStringLiteral("# a <%ENL=4%>\n# b")), question(2, 0, QStringLiteral("# x"))}));
    ui.start(1);
    TForm2 &f = ui.question();
    record(f, 0).Spinner->setValue(4);
    f.btnNextClick();
    // The number is stored even though its option is unticked.
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("01;0-4;0"));
    f.btnPrevClick();
    // Coming back puts the box back to 1, not 4: a number is restored only for a ticked option.
    QCOMPARE(record(f, 0).Spinner->value(), 1);
}

void TestAnswerSheet::longLineWrapsAndPushesTheNextOptionDown()
{
    QString longLine;
    for (int i = 0; i < 80; ++i)
        longLine += QStringLiteral("word%1 ").arg(i);
    longLine += QStringLiteral("end");
    UiHarness ui(oneTestBank({question(
        1, 0, QStringLiteral("# short one\n# ") + longLine + QStringLiteral(" <%ENL=4%>\n# short two <%ENL=5%>"))}));
    ui.start(1);
    TForm2 &f = ui.question();
    QCOMPARE(int(f.shownOptions().size()), 3);
    const QFontMetrics fm(f.pnlAnswers->font());
    const int h = fm.height();
    const int width = f.pnlAnswers->width() - 20;
    QVERIFY(fm.horizontalAdvance(longLine) >= 2000);

    // The lines that fit keep their exact places.
    const TAnswer first = record(f, 0);
    QCOMPARE(first.Radio->geometry(), QRect(5, 0, width, h + 5));

    // The long line takes as many line heights as it wraps into, and no more than needed.
    const TAnswer longOption = record(f, 1);
    const QRect longPlace = longOption.Radio->geometry();
    QCOMPARE(longPlace.top(), h + 10);
    QCOMPARE(longPlace.width(), width);
    // (Its number box, on a line of its own band below the first, adds the few pixels that
    // keep it off the line above.)
    const int shownLines = int(longOption.Radio->shownCaptionLines().size());
    // The pixels beyond the shown lines and the 5-pixel padding are the extra band that keeps the
    // box clear of the line above it.
    const int boxBand = longPlace.height() - 5 - shownLines * h;
    // The band may be up to 2 pixels, or as much as an 18-pixel box needs below a line of h plus
    // 2, whichever is more. With h = 16 that is at most 4.
    QVERIFY2(boxBand >= 0 && boxBand <= qMax(2, 18 - h + 2), qPrintable(QString::number(boxBand)));
    // At least as many lines as 2000 pixels need at the option's width, rounded up. With width
    // 600, 2000 / 600 + 1 = 4.
    QVERIFY2(shownLines >= 2000 / width + 1, qPrintable(QString::number(shownLines)));
    // At most as many lines as the text would need if each shown line were only half full, so
    // wrapping leaves no mostly empty lines.
    QVERIFY(shownLines <= fm.horizontalAdvance(longLine) / (width / 2) + 1);
    // Wrapping is only in the drawing: text() still returns the caption, with the space that stood
    // before the marker.
    QCOMPARE(longOption.Radio->text(), longLine + QLatin1Char(' '));   // the caption itself is unchanged

    // Its last words are drawn inside the control: ink in the band of the last line.
    const QImage image = longOption.Radio->grab().toImage();
    // The top-right pixel is taken as background, and a pixel counts as ink when it is more than
    // 100 darker in lightness.
    const QColor background = image.pixelColor(image.width() - 1, 0);
    bool inkInLastLine = false;
    // The last line's band runs from h + 2 above the bottom to 2 above it.
    for (int y = longPlace.height() - h - 2; y < longPlace.height() - 2 && !inkInLastLine; ++y)
        for (int x = 0; x < image.width() && !inkInLastLine; ++x)
            inkInLastLine = image.pixelColor(x, y).lightness() < background.lightness() - 100;
    QVERIFY(inkInLastLine);

    // Its number box stands after the last wrapped part, on that part's line, inside the panel.
    QVERIFY(longOption.Spinner->y() >= longPlace.top() + (shownLines - 1) * h);
    QVERIFY(longOption.Spinner->geometry().bottom() <= longPlace.bottom());
    QVERIFY(longOption.Spinner->geometry().right() < f.pnlAnswers->width());
    // The box stands 30 pixels after the last wrapped part, measured by that part's advance alone.
    QCOMPARE(longOption.Spinner->x(), fm.horizontalAdvance(longOption.Radio->shownCaptionLines().last()) + 30);

    // The next option and its number box move down by as much as the long one grew.
    const TAnswer last = record(f, 2);
    // The following option starts 5 pixels below the long option's bottom and keeps its one-line
    // geometry.
    QCOMPARE(last.Radio->geometry(), QRect(5, longPlace.bottom() + 1 + 5, width, h + 5));
    QCOMPARE(last.Spinner->geometry(),
             QRect(fm.horizontalAdvance(QStringLiteral("short two ")) + 30, last.Radio->y(), 80, 18));
    QCOMPARE(f.pnlAnswers->height(), last.Radio->geometry().bottom() + 1);
}

namespace {

// Words until the line is at least `pixels` wide in `font`.
QString lineOfWidth(const QFont &font, int pixels)
{
    const QFontMetrics fm(font);
    QString line;
    // Words are appended until the advance reaches `pixels`. If `pixels` is zero or less, no word
    // is added.
    for (int i = 0; fm.horizontalAdvance(line) < pixels; ++i)
        line += QStringLiteral("word%1 ").arg(i);
    return line.trimmed();
}

// True when `image` has dark ink inside `area`.
bool inkIn(const QImage &image, const QRect &area)
{
    // The bottom-right pixel is taken as the paper colour. A pixel more than 100 below its
    // lightness counts as ink.
    const int paper = image.pixelColor(image.width() - 1, image.height() - 1).lightness();
    // The area is clipped to the image, so an area reaching past the image is only checked where
    // the two overlap.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixelColor(x, y).lightness() < paper - 100)
                return true;
    return false;
}

}   // namespace

void TestAnswerSheet::numberBoxStaysInsideThePanelAndOffTheText_data()
{
    QTest::addColumn<QString>("boxedLine");      // the option line after "# ", before the marker
    QTest::addColumn<QString>("continuation");   // lines after it, or empty
    QTest::addColumn<bool>("review");
    QTest::addColumn<bool>("wraps");
    // "2000" builds a 2000-pixel line; "fill" and "fill-suffix" build a line that fits the option
    // but leaves no room for the box; "word" builds one unbreakable word; any other text is used
    // as it stands.
    QTest::newRow("2,000-pixel line, question mode") << "2000" << QString() << false << true;
    QTest::newRow("2,000-pixel line, review mode") << "2000" << QString() << true << true;
    QTest::newRow("fits the control, not the box") << "fill" << QString() << false << true;
    QTest::newRow("fits the control, not the box with the review suffix") << "fill-suffix" << QString() << true << true;
    QTest::newRow("boxed line, then continuation lines")
        << "Count the lines"
        << "and a second line that is long enough to run under a box\nthird" << false << false;
    QTest::newRow("2,000-pixel line, then a continuation line") << "2000"
                                                                << "below" << true << true;
    QTest::newRow("one word wider than the room") << "word" << QString() << false << true;
    QTest::newRow("short line: the exact geometry") << "Count" << QString() << false << false;
}

void TestAnswerSheet::numberBoxStaysInsideThePanelAndOffTheText()
{
    QFETCH(QString, boxedLine);
    QFETCH(QString, continuation);
    QFETCH(bool, review);
    QFETCH(bool, wraps);

    // The panel's width and font are known only once a window is laid out.
    UiHarness probe(oneTestBank({question(1, 1, QStringLiteral("# x"))}));
    probe.start(1);
    const QFont font = probe.question().pnlAnswers->font();
    const int panelWidth = probe.question().pnlAnswers->width();
    const QFontMetrics fm(font);
    const QString suffix = QStringLiteral("(right answer is 4)");
    QString caption = boxedLine;
    if (boxedLine == QLatin1String("2000")) {
        caption = lineOfWidth(font, 2000);
    } else if (boxedLine.startsWith(QLatin1String("fill"))) {
        // As wide as the control's caption room allows, less a few characters.
        caption = lineOfWidth(font, panelWidth - 90);
        while (fm.horizontalAdvance(caption + (boxedLine == QLatin1String("fill") ? QString() : suffix))
               > panelWidth - 45)
            caption.chop(1);
    } else if (boxedLine == QLatin1String("word")) {
        // Five more 'm's than fit across the panel make a single word that cannot fit on one line.
        caption = QString(panelWidth / fm.horizontalAdvance(QLatin1Char('m')) + 5, QLatin1Char('m'));
    }
    // The boxed option is right and needs 4. Ticking it and setting 4 below makes it the right,
    // coloured case in review mode.
    QString answers = QStringLiteral("# ") + caption + QStringLiteral("<%RA%><%ENL=4%>");
    if (!continuation.isEmpty())
        answers += QLatin1Char('\n') + continuation;
    // A short right-free option with its own box follows, to check where the sheet goes on after
    // the boxed one.
    answers += QStringLiteral("\n# next option <%ENL=5%>");

    UiHarness ui(oneTestBank({question(1, 1, answers)}));
    ui.start(1);
    TForm2 &f = ui.question();
    record(f, 0).Check->setChecked(true);
    record(f, 0).Spinner->setValue(4);
    if (review)
        f.RzBitBtn1Click();
    QCOMPARE(int(f.shownOptions().size()), 2);
    const int h = fm.height();
    const TAnswer boxed = record(f, 0);
    OptionCheckBox *control = boxed.Check;
    const QRect option = control->geometry();
    const QRect box = boxed.Spinner->geometry();
    const QStringList shown = control->shownCaptionLines();
    // The caption lines are the boxed line plus each continuation line; "a\nb" has one newline, so
    // 1 + 2 = 3 lines.
    const int captionLines = continuation.isEmpty() ? 1 : int(continuation.count(QLatin1Char('\n'))) + 2;
    // boxedPart is the index of the shown line the box stands on; a negative value would mean the
    // option has no box part.
    const int part = control->boxedPart();
    QVERIFY(part >= 0);

    // The box stands after the last part of its line, at that part's top, inside the panel.
    QCOMPARE(box.size(), QSize(80, 18));
    QCOMPARE(box.left(), fm.horizontalAdvance(shown.at(part)) + 30);
    QCOMPARE(box.top(), option.top() + control->lineTop(part) - control->lineTop(0));
    QVERIFY2(box.right() < f.pnlAnswers->width(),
             qPrintable(QStringLiteral("%1 >= %2").arg(box.right()).arg(f.pnlAnswers->width())));
    // Wrapping shows more lines than the caption has, and the data row states which case is
    // expected.
    QCOMPARE(shown.size() > captionLines, wraps);
    if (review)
        QVERIFY(control->text().contains(suffix));

    // No caption line runs under the box: the lines below its part stand below it, and no
    // ink of the caption lies under it. The option holds the box.
    for (int i = 0; i < shown.size(); ++i) {
        // shownLineRect is in the control's coordinates; moving it by the option's top-left
        // compares it with the box in panel coordinates.
        const QRect line = control->shownLineRect(i).translated(option.topLeft());
        if (i != part)
            QVERIFY2(!line.intersects(box), qPrintable(QStringLiteral("line %1").arg(i)));
        if (i > part)
            QVERIFY(line.top() >= box.bottom() + 1);
    }
    const QImage image = control->grab().toImage();
    // The box is moved back into the control's own coordinates to look for caption ink under it in
    // the grab.
    QVERIFY(!inkIn(image, box.translated(-option.topLeft())));
    QVERIFY(option.bottom() >= box.bottom());

    // The next option starts below both; an option that fits keeps the exact geometry.
    const TAnswer next = record(f, 1);
    QCOMPARE(next.Check->y(), option.bottom() + 1 + 5);
    QCOMPARE(next.Check->geometry().height(), h + 5);
    QCOMPARE(next.Spinner->geometry(),
             QRect(fm.horizontalAdvance(QStringLiteral("next option ")) + 30, next.Check->y(), 80, 18));
    // The panel holds the 22-pixel review offset (when in review mode), the boxed option, a
    // 5-pixel gap, and the one-line next option.
    QCOMPARE(f.pnlAnswers->height(), (review ? 22 : 0) + option.height() + 5 + h + 5);
    // Only an unwrapped one-line option must keep the plain geometry: h + 5 high, with the box on
    // its top.
    if (!wraps && captionLines == 1) {
        QCOMPARE(option.height(), h + 5);
        QCOMPARE(box.top(), option.top());
    }
}

void TestAnswerSheet::parseErrorLeavesNoControls()
{
    // Question 1's third line has a box number that is not a number. Question 5's second line
    // leaves its box marker open.
    UiHarness ui(
        oneTestBank({question(1, 0, QStringLiteral("# ok\n# fine\n# bad <%ENL=x%>"), QStringLiteral("First notes.")),
                     question(5, 0, QStringLiteral("# a<%RA%>\n# b <%ENL=7"), QStringLiteral("Fifth notes."))}));
    ui.start(1);
    TForm2 &f = ui.question();
    // Only question 1 is reported at start; question 5 is reported only when it is built.
    QVERIFY(ui.errors.size() == 1);
    QVERIFY2(ui.errors.first().contains(QStringLiteral("Question 1"))
                 && ui.errors.first().contains(QStringLiteral("line 3")),
             qPrintable(ui.errors.first()));
    QCOMPARE(int(f.shownOptions().size()), 0);
    QVERIFY(f.pnlAnswers->findChildren<QAbstractButton *>().isEmpty());
    QVERIFY(f.pnlAnswers->findChildren<NumberBox *>().isEmpty());
    // The panel stays visible though empty, so the page does not change shape for a question that
    // cannot be read.
    QVERIFY(f.pnlAnswers->isVisibleTo(&f));

    f.btnNextClick();
    // An unreadable question stores "00" and no option fields.
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("00"));
    QCOMPARE(ui.errors.size(), 2);
    QVERIFY2(ui.errors.last().contains(QStringLiteral("Question 5"))
                 && ui.errors.last().contains(QStringLiteral("line 2")),
             qPrintable(ui.errors.last()));
    QVERIFY(f.pnlAnswers->findChildren<QAbstractButton *>().isEmpty());
    // The explanation box follows the question shown, also after a text that cannot be read:
    // an explanation of the question before would be wrong here.
    QCOMPARE(f.RzRichEdit1->toPlainText(), QStringLiteral("Fifth notes."));
    // End testing shows the first question in review mode, and its own notes return to the
    // explanation box.
    f.RzBitBtn1Click();
    // Position 2 holds the question with id 5; it stays "00" after the final save.
    QCOMPARE(f.attempt().stateAt(2), QStringLiteral("00"));
    QCOMPARE(f.RzRichEdit1->toPlainText(), QStringLiteral("First notes."));
}

void TestAnswerSheet::textWithoutOptionsStoresUnanswered()
{
    // Text with no option lines builds no options and reports no error, unlike a malformed marker.
    UiHarness ui(oneTestBank(
        {question(1, 0, QStringLiteral("just a remark\nand another")), question(2, 0, QStringLiteral("# x"))}));
    ui.start(1);
    TForm2 &f = ui.question();
    QCOMPARE(int(f.shownOptions().size()), 0);
    QVERIFY(ui.errors.isEmpty());
    f.btnNextClick();
    QCOMPARE(f.attempt().stateAt(1), QStringLiteral("00"));
}

void TestAnswerSheet::otherTypeKeepsPreviousExplanationAndStoresRightUnanswered()
{
    // Type 2 builds no options, so the form keeps the previous question's notes instead of showing
    // "second notes".
    UiHarness ui(oneTestBank({question(1, 0, QStringLiteral("# a<%RA%>"), QStringLiteral("first notes")),
                              question(2, 2, QStringLiteral("# b"), QStringLiteral("second notes"))}));
    ui.start(1);
    TForm2 &f = ui.question();
    f.btnNextClick();
    QCOMPARE(int(f.shownOptions().size()), 0);
    QCOMPARE(f.RzRichEdit1->toPlainText(), QStringLiteral("first notes"));
    f.btnPrevClick();
    // A question of type 2 stores "01;": nothing ticked, graded right, with an empty option part.
    QCOMPARE(f.attempt().stateAt(2), QStringLiteral("01;"));
}

QTEST_MAIN(TestAnswerSheet)
#include "tst_answersheet.moc"
