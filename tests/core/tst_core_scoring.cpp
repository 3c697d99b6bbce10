/*
 * Checks scorePercentage and isPassed with data rows of right answers, total questions, the
 * expected whole percentage and the pass verdict. A separate slot pins the pass mark at 80 and
 * checks both sides of it. The percentage rows feed the computed percentage straight into
 * isPassed, so the two functions are tested in the order the program would call them.
 */
#include <core/Scoring.h>

#include <QtTest>

class TestScoring : public QObject
{
    Q_OBJECT

private slots:
    void percentage_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percentage");
        QTest::addColumn<bool>("passed");
        // 4 of 5 gives exactly 80, and the mark counts as passed.
        QTest::newRow("4 of 5 passes at the mark") << 4 << 5 << 80 << true;
        QTest::newRow("3 of 4") << 3 << 4 << 75 << false;
        // 2 * 100 / 3 is 66.67, and the expected 66 shows that the fraction is dropped, not
        // rounded.
        QTest::newRow("2 of 3 truncates") << 2 << 3 << 66 << false;
        QTest::newRow("none right") << 0 << 7 << 0 << false;
        QTest::newRow("all right") << 9 << 9 << 100 << true;
        // These rows expect the exact whole number where right equals the percentage, so no
        // rounding error may lower it by one.
        QTest::newRow("53 of 100 is exact") << 53 << 100 << 53 << false;
        QTest::newRow("59 of 100 is exact") << 59 << 100 << 59 << false;
        QTest::newRow("29 of 100 is exact") << 29 << 100 << 29 << false;
        QTest::newRow("57 of 100 is exact") << 57 << 100 << 57 << false;
        QTest::newRow("just below the mark") << 79 << 100 << 79 << false;
        QTest::newRow("one question right") << 1 << 1 << 100 << true;
        // A zero total yields 0 rather than a division error.
        QTest::newRow("no questions") << 0 << 0 << 0 << false;
        QTest::newRow("negative total") << 3 << -1 << 0 << false;
        // 2000000000 * 100 does not fit in an int, yet the expected result is 100, so the product
        // must not be computed in int.
        QTest::newRow("large counts do not overflow") << 2000000000 << 2000000000 << 100 << true;
    }
    void percentage()
    {
        QFETCH(int, right);
        QFETCH(int, total);
        QFETCH(int, percentage);
        QFETCH(bool, passed);
        QCOMPARE(scorePercentage(right, total), percentage);
        QCOMPARE(isPassed(scorePercentage(right, total)), passed);
    }

    void passMark()
    {
        QCOMPARE(kPassMark, 80);
        QVERIFY(isPassed(80));
        QVERIFY(!isPassed(79));
        QVERIFY(isPassed(100));
    }
};

QTEST_APPLESS_MAIN(TestScoring)
#include "tst_core_scoring.moc"
