/*
 * Data-driven QtTest cases for the answer state string and its readers. Each row gives inputs and
 * the expected string or value. format() writes a state and then reads it back through the flag,
 * element and restore functions. The other slots check those readers against hand-written strings,
 * including malformed ones. In the rows, element 0 holds the answered and right flags, then each
 * option follows as "0"/"1", optionally with "-N" for its number box, all joined by ';'.
 */
#include <core/AnswerState.h>
#include <core/KelvoError.h>

#include <QtTest>

using Items = std::vector<AnswerItem>;
// Declaring these metatypes lets vectors of AnswerItem and optional ints be used as QTest data
// columns.
Q_DECLARE_METATYPE(Items)
using OptInt = std::optional<int>;
Q_DECLARE_METATYPE(OptInt)

class TestAnswerState : public QObject
{
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("right");
        QTest::addColumn<Items>("items");
        QTest::addColumn<QString>("state");
        // With no options the state still ends in ';', so it splits into the flags element and one
        // empty element.
        QTest::newRow("no options") << false << true << Items{} << "01;";
        QTest::newRow("second of three checked")
            << true << true << Items{{false, {}}, {true, {}}, {false, {}}} << "11;0;1;0";
        QTest::newRow("number box on first option") << true << false << Items{{true, 12}, {false, {}}} << "10;1-12;0";
        QTest::newRow("number without check") << false << false << Items{{false, 12}, {false, {}}} << "00;0-12;0";
        // Traced: answered and right give "11"; the first option is checked with no number ("1");
        // the second is unchecked ("0"); the third is unchecked with 7 ("0-7"). Joined, this gives
        // "11;1;0;0-7".
        QTest::newRow("worked example") << true << true << Items{{true, {}}, {false, {}}, {false, 7}} << "11;1;0;0-7";
        QTest::newRow("largest box value") << true << true << Items{{true, 999}} << "11;1-999";
    }
    void format()
    {
        QFETCH(bool, answered);
        QFETCH(bool, right);
        QFETCH(Items, items);
        QFETCH(QString, state);
        QCOMPARE(formatAnswerState(answered, right, items), state);

        // What was written reads back the same way.
        QCOMPARE(answeredFlag(state), answered);
        QCOMPARE(rightFlag(state), right);
        const QStringList elements = answerStateElements(state);
        // One flags element plus one per option; with no options the trailing ';' still yields two
        // elements.
        QCOMPARE(elements.size(), qsizetype(items.empty() ? 2 : items.size() + 1));
        for (size_t k = 0; k < items.size(); ++k) {
            // Elements are offset by one because element 0 holds the flags.
            QCOMPARE(restoredChecked(elements.at(qsizetype(k) + 1)), items[k].checked);
            QCOMPARE(restoredNumber(elements.at(qsizetype(k) + 1)), items[k].number);
        }
    }

    void flags_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("right");
        QTest::newRow("never saved") << "00" << false << false;
        QTest::newRow("no options") << "01;" << false << true;
        QTest::newRow("answered wrong") << "10;1;0" << true << false;
        QTest::newRow("answered right") << "11;0;1;0" << true << true;
        // Character 0 is the answered flag and character 1 the right flag. Only '1' counts as set,
        // and a missing character reads as unset: "1" gives answered true and right false.
        QTest::newRow("empty string") << "" << false << false;
        QTest::newRow("one character") << "1" << true << false;
        QTest::newRow("only the character 1 counts") << "21" << false << true;
        QTest::newRow("letters are not set") << "xy;1" << false << false;
        QTest::newRow("space is not set") << " 1" << false << true;
    }
    void flags()
    {
        QFETCH(QString, state);
        QFETCH(bool, answered);
        QFETCH(bool, right);
        QCOMPARE(answeredFlag(state), answered);
        QCOMPARE(rightFlag(state), right);
    }

    void elements_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("elements");
        QTest::newRow("flags alone") << "00" << QStringList{"00"};
        QTest::newRow("no options") << "01;" << QStringList{"01", ""};
        QTest::newRow("three options") << "11;1;0;0-7" << QStringList{"11", "1", "0", "0-7"};
        // Splitting keeps an empty trailing element rather than dropping it.
        QTest::newRow("empty last part kept") << "10;1;" << QStringList{"10", "1", ""};
    }
    void elements()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, elements);
        QCOMPARE(answerStateElements(state), elements);
    }

    void restore_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<OptInt>("number");
        QTest::newRow("checked") << "1" << true << OptInt();
        QTest::newRow("unchecked") << "0" << false << OptInt();
        QTest::newRow("checked with number") << "1-12" << true << OptInt(12);
        QTest::newRow("unchecked with number") << "0-7" << false << OptInt(7);
        QTest::newRow("three digits") << "1-999" << true << OptInt(999);
        // The number is read from at most four characters after the first dash: "0-12345" reads
        // "1234". Only '1' before the dash means checked, as in "x-3".
        QTest::newRow("at most four characters read") << "0-12345" << false << OptInt(1234);
        QTest::newRow("leading zeros") << "1-0012" << true << OptInt(12);
        // Only the first dash separates, so "1--5" reads the signed value "-5".
        QTest::newRow("first dash only") << "1--5" << true << OptInt(-5);
        QTest::newRow("missing element") << "" << false << OptInt();
        QTest::newRow("other character") << "x-3" << false << OptInt(3);
    }
    void restore()
    {
        QFETCH(QString, element);
        QFETCH(bool, checked);
        QFETCH(OptInt, number);
        QCOMPARE(restoredChecked(element), checked);
        QCOMPARE(restoredNumber(element), number);
    }

    void restoreBadNumber_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing after dash") << "1-"
                                            << "'' is not a valid integer value";
        QTest::newRow("letters") << "1-x"
                                 << "'x' is not a valid integer value";
        QTest::newRow("digits and letter") << "0-1a"
                                           << "'1a' is not a valid integer value";
        QTest::newRow("space") << "1- 5"
                               << "' 5' is not a valid integer value";
        // The message quotes exactly the characters taken after the first dash: "1----" yields
        // "---".
        QTest::newRow("sign alone within four") << "1----"
                                                << "'---' is not a valid integer value";
    }
    void restoreBadNumber()
    {
        QFETCH(QString, element);
        QFETCH(QString, error);
        // restoredNumber must throw a KelvoError; returning normally fails the row.
        try {
            restoredNumber(element);
            QFAIL("no error raised");
        } catch (const KelvoError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    void unsavedConstant() { QCOMPARE(kUnsavedAnswerState, QString("00")); }
};

// No QApplication is created, since only plain functions are tested.
QTEST_APPLESS_MAIN(TestAnswerState)
#include "tst_core_answer_state.moc"
