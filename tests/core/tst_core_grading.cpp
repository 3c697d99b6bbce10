/*
 * Checks gradeAnswerSheet against a table of answer sheets, each paired with a choice kind and the
 * exact state string it must produce. Each row builds its sheet from the two helpers below: one
 * makes a plain option, the other an option with a number box. The grade slot fetches each row,
 * turns the multiple flag into a ChoiceKind and compares the whole string. The first block of rows
 * covers the grading table itself, and the second covers the rules behind it.
 */
#include <core/Grading.h>

#include <QtTest>

using Sheet = std::vector<OptionReading>;
// QTest::addColumn<Sheet> and QFETCH store the vector in a QVariant, so the type has to be
// registered as a metatype.
Q_DECLARE_METATYPE(Sheet)

namespace {

// An option without a number box.
OptionReading option(bool checked, bool right)
{
    // std::nullopt in the third field marks an option that has no box, so it adds nothing after
    // its check flag in the state.
    return OptionReading{checked, right, std::nullopt, 0};
}

// An option with a number box holding `value` and expecting `expected`.
OptionReading boxed(bool checked, bool right, int value, int expected)
{
    return OptionReading{checked, right, value, expected};
}

}   // namespace

class TestGrading : public QObject
{
    Q_OBJECT

private slots:
    void grade_data()
    {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<bool>("multiple");
        // The state begins with two flags, answered and then right, followed by one ';'-led entry
        // per option: its check flag, then '-' and the box's current value when the option has a
        // box. For example, "11;0;1;0" is answered, right, and three options with only the second
        // one checked.
        QTest::addColumn<QString>("state");
        // These named bools keep the rows readable where a bare true or false would stand.
        const bool single = false;
        const bool multiple = true;

        // The sheets of the grading table.
        QTest::newRow("single, option 2 right, checks 2")
            << Sheet{option(false, false), option(true, true), option(false, false)} << single << "11;0;1;0";
        QTest::newRow("single, option 2 right, checks 1")
            << Sheet{option(true, false), option(false, true), option(false, false)} << single << "10;1;0;0";
        QTest::newRow("single, option 2 right, checks nothing")
            << Sheet{option(false, false), option(false, true), option(false, false)} << single << "00;0;0;0";
        // All the right boxes are checked here, yet one extra wrong box turns the right flag off
        // ("10").
        QTest::newRow("multiple, 1 and 3 right, checks all: a wrong box checked is wrong")
            << Sheet{option(true, true), option(true, false), option(true, true)} << multiple << "10;1;1;1";
        QTest::newRow("multiple, 1 and 3 right, checks 1 only")
            << Sheet{option(true, true), option(false, false), option(false, true)} << multiple << "10;1;0;0";
        QTest::newRow("multiple, 1 and 3 right, checks exactly 1 and 3")
            << Sheet{option(true, true), option(false, false), option(true, true)} << multiple << "11;1;0;1";
        QTest::newRow("number 12 expected, checked, 12 set")
            << Sheet{boxed(true, true, 12, 12), option(false, false)} << multiple << "11;1-12;0";
        // The check is right but the box holds 1 where 12 is expected, so the answer is wrong; the
        // entry records the value the box actually holds, "1-1".
        QTest::newRow("number 12 expected, checked, box left at 1")
            << Sheet{boxed(true, true, 1, 12), option(false, false)} << multiple << "10;1-1;0";
        // A correct number without any check leaves answered at 0, and right at 0 too.
        QTest::newRow("number 12 expected, nothing checked, 12 set")
            << Sheet{boxed(false, true, 12, 12), option(false, false)} << multiple << "00;0-12;0";
        // The unchecked wrong option's box holds 7 against an expected 5, and the answer still
        // counts as right.
        QTest::newRow("box of an option that is not right is not compared")
            << Sheet{option(true, true), boxed(false, false, 7, 5)} << single << "11;1;0-7";
        QTest::newRow("worked example") << Sheet{option(true, true), option(false, false), boxed(false, false, 7, 7)}
                                        << single << "11;1;0;0-7";
        // With an empty sheet the state is just the flags "01" and a trailing ';': nothing is
        // answered, but nothing is wrong either.
        QTest::newRow("no options") << Sheet{} << single << "01;";
        QTest::newRow("no options, multiple") << Sheet{} << multiple << "01;";

        // The rules behind the table.
        QTest::newRow("single, no right option, nothing checked")
            << Sheet{option(false, false), option(false, false)} << single << "01;0;0";
        // In single choice a sheet with no right option counts as right even when a radio is
        // checked ("11"); the same sheet under multiple below gives "10".
        QTest::newRow("single, no right option, one checked")
            << Sheet{option(false, false), option(true, false)} << single << "11;0;1";
        QTest::newRow("multiple, no right option, nothing checked")
            << Sheet{option(false, false), option(false, false)} << multiple << "01;0;0";
        QTest::newRow("multiple, no right option, one checked")
            << Sheet{option(false, false), option(true, false)} << multiple << "10;0;1";
        QTest::newRow("multiple, one wrong box checked besides the right one")
            << Sheet{option(true, true), option(true, false)} << multiple << "10;1;1";
        // Only one of the two right radios is checked and the answer is wrong, so single choice
        // asks for every right option to be checked.
        QTest::newRow("two right radios, one checked")
            << Sheet{option(true, true), option(false, true)} << single << "10;1;0";
        // The unchecked right option's box holds 3 against an expected 4, and the answer is wrong.
        QTest::newRow("right box compared though its option is unchecked")
            << Sheet{option(true, true), boxed(false, true, 3, 4)} << multiple << "10;1;0-3";
        QTest::newRow("right option checked, box wrong") << Sheet{boxed(true, true, 5, 6)} << multiple << "10;1-5";
        // Numbers typed into boxes do not count as answering; with no right option and no check,
        // the right flag stays 1.
        QTest::newRow("numbers set without any check leave answered off")
            << Sheet{boxed(false, false, 9, 1), boxed(false, false, 8, 8)} << multiple << "01;0-9;0-8";
        // The right box holds its number, but the checked wrong options make the answer wrong.
        QTest::newRow("every box checked, right boxes hold their numbers")
            << Sheet{boxed(true, true, 12, 12), boxed(true, false, 1, 40), option(true, false)} << multiple
            << "10;1-12;1-1;1";
        // The unchecked wrong box holds 1 against an expected 40, and the answer still counts as
        // right.
        QTest::newRow("right boxes checked with their numbers, a wrong box's number not compared")
            << Sheet{boxed(true, true, 12, 12), boxed(false, false, 1, 40), option(false, false)} << multiple
            << "11;1-12;0-1;0";
    }
    void grade()
    {
        QFETCH(Sheet, sheet);
        QFETCH(bool, multiple);
        QFETCH(QString, state);
        // The comparison is on the full string, so both flags, every check flag and every box
        // value must match.
        QCOMPARE(gradeAnswerSheet(sheet, multiple ? ChoiceKind::Multiple : ChoiceKind::Single), state);
    }
};

QTEST_APPLESS_MAIN(TestGrading)
#include "tst_core_grading.moc"
