// The three reads the program rests on: the test walk, the question-id query and the
// lookup by id, over small fixture banks.
#include "FixtureBank.h"
#include "OpenedBank.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using TestRows = QVector<QPair<QString, int>>;
// Registered so the data-driven tests can carry these types in QTest columns.
Q_DECLARE_METATYPE(QVector<FixtureTest>)
Q_DECLARE_METATYPE(QVector<FixtureLink>)
Q_DECLARE_METATYPE(TestRows)

namespace {

// Every text column carries the id, so a read can be checked against the key it was found by;
// qType is id % 2, which is -1 for odd negative ids such as -3.
FixtureQuestion question(int id)
{
    FixtureQuestion q;
    q.id = id;
    q.question = QStringLiteral("int x = %1;").arg(id);
    q.qType = id % 2;
    q.answers = QStringLiteral("# A<%RA%>\n# B");
    q.notes = QStringLiteral("notes of %1").arg(id);
    q.title = QStringLiteral("title of %1").arg(id);
    q.textQuestion = QStringLiteral("What does question %1 print?").arg(id);
    return q;
}

} // namespace

// Drives the three reads through OpenedBank against fixture banks written into a temporary
// directory, one bank per case at the same path.
class TestBankReads : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so every case writes its db.abs into one directory that is
    // removed with it.
    QTemporaryDir m_dir;

    // A failed write ends the whole run through qFatal, not only the current case.
    QString bankPath(const FixtureBank &bank)
    {
        const QString path = m_dir.filePath(QStringLiteral("db.abs"));
        QString error;
        if (!bank.write(path, &error))
            qFatal("cannot write the fixture bank: %s", qPrintable(error));
        return path;
    }

private slots:
    // Runs before every test function; the pattern matches any message, so any warning logged
    // during a case fails it.
    void init()
    {
        // Catches a connection removed while a statement still uses it, among others.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    // Each row pairs the Test table's (id, name) rows with the (name, id) pairs walkTests must
    // return, in that order.
    void testWalk_data()
    {
        QTest::addColumn<QVector<FixtureTest>>("tests");
        QTest::addColumn<TestRows>("expected");

        QTest::newRow("empty Test table") << QVector<FixtureTest>{} << TestRows{};
        // Ids 7, 2, 5 come back as stored, so the walk follows the table's order and sorts
        // nothing.
        QTest::newRow("stored order, not id order")
            << QVector<FixtureTest>{{7, "B"}, {2, "A"}, {5, "C"}}
            << TestRows{{"B", 7}, {"A", 2}, {"C", 5}};
        QTest::newRow("same name twice")
            << QVector<FixtureTest>{{1, "Basics"}, {2, "Basics"}}
            << TestRows{{"Basics", 1}, {"Basics", 2}};
        // A null name reads as empty text, and a negative id passes through unchanged.
        QTest::newRow("null name, negative id")
            << QVector<FixtureTest>{{-4, QVariant()}} << TestRows{{"", -4}};
        // Leading and trailing spaces and non-ASCII characters survive the walk unchanged.
        QTest::newRow("text unchanged")
            << QVector<FixtureTest>{{3, QStringLiteral("  Généricité – «C#» €  ")}}
            << TestRows{{QStringLiteral("  Généricité – «C#» €  "), 3}};
    }

    void testWalk()
    {
        QFETCH(QVector<FixtureTest>, tests);
        QFETCH(TestRows, expected);
        FixtureBank fixture;
        fixture.tests = tests;
        OpenedBank bank(bankPath(fixture));
        bank.open();

        QCOMPARE(bank.test.eof(), expected.isEmpty());   // activation stands on the first row
        QCOMPARE(bank.walkTests(), expected);
        // After a walk the table stands past its last row.
        QVERIFY(bank.test.eof());
        // A second walk starts again from the first row.
        QCOMPARE(bank.walkTests(), expected);
        bank.close();
    }

    // Each row gives the links as (testId, questionId), the test asked for, and the ids expected
    // as text in stored order.
    void questionIds_data()
    {
        QTest::addColumn<QVector<FixtureLink>>("links");
        QTest::addColumn<int>("testId");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("stored order 12, 5, 9")
            << QVector<FixtureLink>{{1, 12}, {1, 5}, {1, 9}} << 1 << QStringList{"12", "5", "9"};
        // Duplicates are kept: question 3 appears twice in the result.
        QTest::newRow("question linked twice")
            << QVector<FixtureLink>{{1, 3}, {1, 4}, {1, 3}} << 1 << QStringList{"3", "4", "3"};
        QTest::newRow("test without links")
            << QVector<FixtureLink>{{2, 3}, {2, 4}} << 1 << QStringList{};
        QTest::newRow("other tests' links interleaved")
            << QVector<FixtureLink>{{1, 12}, {2, 7}, {1, 5}, {3, 8}, {1, 9}, {2, 12}} << 1
            << QStringList{"12", "5", "9"};
        QTest::newRow("the other test")
            << QVector<FixtureLink>{{1, 12}, {2, 7}, {1, 5}, {3, 8}, {1, 9}, {2, 12}} << 2
            << QStringList{"7", "12"};
        // A null questionId yields an empty string; the row is not skipped.
        QTest::newRow("null questionId")
            << QVector<FixtureLink>{{1, QVariant()}, {1, 4}} << 1 << QStringList{"", "4"};
        // Asking for test 0 matches only the link whose testId is 0; a null testId does not count
        // as 0.
        QTest::newRow("link with null testId never matches")
            << QVector<FixtureLink>{{QVariant(), 6}, {0, 7}} << 0 << QStringList{"7"};
        // Zero and negative ids come back as the texts "0" and "-20".
        QTest::newRow("negative ids")
            << QVector<FixtureLink>{{-1, -20}, {-1, 0}} << -1 << QStringList{"-20", "0"};
    }

    void questionIds()
    {
        QFETCH(QVector<FixtureLink>, links);
        QFETCH(int, testId);
        QFETCH(QStringList, expected);
        FixtureBank fixture;
        fixture.links = links;
        OpenedBank bank(bankPath(fixture));
        bank.open();

        QCOMPARE(bank.questionIds(testId), expected);
        // After the ids are read, the query must not be left active between calls.
        QVERIFY(!bank.query.active());
        // The query runs again for the next attempt with the same result.
        QCOMPARE(bank.questionIds(testId), expected);
        bank.close();
    }

    // An index that covers the query would hand the rows over in id order; the stored
    // order is the one that counts, whatever indexes an author adds.
    void questionIdsInStoredOrderWhateverTheIndexes()
    {
        FixtureBank fixture;
        fixture.links = {{1, 12}, {2, 1}, {1, 5}, {1, 9}, {1, 5}};
        const QString path = m_dir.filePath(QStringLiteral("db.abs"));
        QString error;
        // The extra SQL adds an index covering (testId, questionId) and runs ANALYZE, which gives
        // SQLite's planner the statistics to use it.
        QVERIFY2(fixture.write(path, &error,
                               {"CREATE INDEX tests_test_question ON tests(testId, questionId)", "ANALYZE"}),
                 qPrintable(error));
        OpenedBank bank(path);
        bank.open();
        // Expected 12, 5, 9, 5 as stored; in index order it would be 5, 5, 9, 12. The link of test
        // 2 is left out.
        QCOMPARE(bank.questionIds(1), (QStringList{"12", "5", "9", "5"}));
        bank.close();
    }

    // Opened directly with no parameter set, the query must act as if the test id were 0, so only
    // the link (0, 41) comes back.
    void queryParameterNeverSetRunsAsZero()
    {
        FixtureBank fixture;
        fixture.links = {{0, 41}, {1, 42}};
        OpenedBank bank(bankPath(fixture));
        bank.open();
        bank.query.open();
        QVERIFY(!bank.query.eof());
        // Field 0 of the query is the question id, read here as text.
        QCOMPARE(bank.query.field(0).asString(), QStringLiteral("41"));
        bank.query.next();
        QVERIFY(bank.query.eof());
        bank.query.close();
        bank.close();
    }

    // Each row gives the stored ids, a key, and whether locate must find it; the lists are in
    // mixed orders so a match cannot rest on position.
    void lookup_data()
    {
        QTest::addColumn<QVector<int>>("storedIds");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("found");

        // Key 1 must match only the exact value, not the leading digit of 10 or 11.
        QTest::newRow("1 among 1, 10, 11") << QVector<int>{10, 11, 1} << 1 << true;
        QTest::newRow("11 among 1, 10, 11") << QVector<int>{1, 10, 11} << 11 << true;
        // Key 12 must not match 120, so the comparison is by value, not by text prefix.
        QTest::newRow("12 among 1, 120") << QVector<int>{1, 120} << 12 << false;
        QTest::newRow("absent id") << QVector<int>{1, 2, 3} << 4 << false;
        QTest::newRow("negative id") << QVector<int>{-3, 3} << -3 << true;
        QTest::newRow("empty table") << QVector<int>{} << 1 << false;
    }

    void lookup()
    {
        QFETCH(QVector<int>, storedIds);
        QFETCH(int, key);
        QFETCH(bool, found);
        FixtureBank fixture;
        for (int id : storedIds)
            fixture.questions << question(id);
        OpenedBank bank(bankPath(fixture));
        bank.open();

        // On success the table's current row is the found question; the reads below check its id
        // and the title that question() gave it.
        QCOMPARE(bank.questions.locate(QStringLiteral("id"), key), found);
        if (found) {
            QCOMPARE(bank.questions.field(QuestionColumn::Id).asInteger(), key);
            QCOMPARE(bank.questions.field(QuestionColumn::Title).asString(), QStringLiteral("title of %1").arg(key));
        }
        bank.close();
    }

    // A failed locate must not move the table: after 120 is found and 12 is missed, the current
    // row is still 120.
    void missLeavesTheCurrentRow()
    {
        FixtureBank fixture;
        fixture.questions = {question(1), question(120)};
        OpenedBank bank(bankPath(fixture));
        bank.open();
        QVERIFY(bank.questions.locate(QStringLiteral("id"), 120));
        QVERIFY(!bank.questions.locate(QStringLiteral("id"), 12));
        QCOMPARE(bank.questions.field(QuestionColumn::Id).asString(), QStringLiteral("120"));
        bank.close();
    }

    // The reads of the question display and of the review grid, in their order.
    void lookupReadsEveryColumn()
    {
        FixtureBank fixture;
        FixtureQuestion q;
        q.id = 17;
        // CR-LF breaks, tabs and markup are stored as they are and must come back unchanged.
        q.question = QStringLiteral("class A\r\n{\r\n\tint x;\r\n}");
        q.qType = 1;
        q.answers = QStringLiteral("# one<%RA%>\r\n# two <%ENL=3%>");
        q.notes = QStringLiteral("Because <b>x</b> is 0.");
        q.title = QStringLiteral("Fields");
        q.textQuestion = QStringLiteral("  What is x?  ");
        // The neighbouring rows 16 and 18 show that the lookup lands on 17, not on the first or
        // last row.
        fixture.questions = {question(16), q, question(18)};
        OpenedBank bank(bankPath(fixture));
        bank.open();

        QVERIFY(bank.questions.locate(QStringLiteral("id"), 17));
        QCOMPARE(bank.questions.field(QuestionColumn::TextQuestion).asString(), q.textQuestion.toString());
        QCOMPARE(bank.questions.field(QuestionColumn::Question).asString(), q.question.toString());
        QCOMPARE(bank.questions.field(QuestionColumn::Notes).asString(), q.notes.toString());
        QCOMPARE(bank.questions.field(QuestionColumn::Answers).asString(), q.answers.toString());
        QCOMPARE(bank.questions.field(QuestionColumn::QType).asInteger(), 1);
        QCOMPARE(bank.questions.field(QuestionColumn::Id).asString(), QStringLiteral("17"));
        // Reading the same column a second time must give the same text.
        QCOMPARE(bank.questions.field(QuestionColumn::Id).asString(), QStringLiteral("17"));
        QCOMPARE(bank.questions.field(QuestionColumn::Title).asString(), QStringLiteral("Fields"));
        bank.close();
    }

    // The lookup statement is prepared once and reused: every call must still see its own key.
    void repeatedLookupsFindTheirOwnRows()
    {
        FixtureBank fixture;
        // Ids 3, 6, ..., 600, so every id * 3 + 1 between them is absent.
        for (int id = 1; id <= 200; ++id)
            fixture.questions << question(id * 3);
        OpenedBank bank(bankPath(fixture));
        bank.open();
        for (int round = 0; round < 5; ++round) {
            // Five rounds of descending keys, each hit followed by a miss, so a reused statement
            // still holding an earlier key would show up.
            for (int id = 200; id >= 1; --id) {
                QVERIFY(bank.questions.locate(QStringLiteral("id"), id * 3));
                QCOMPARE(bank.questions.field(QuestionColumn::Id).asInteger(), id * 3);
                QCOMPARE(bank.questions.field(QuestionColumn::Notes).asString(), QStringLiteral("notes of %1").arg(id * 3));
                // The miss, for example 601 right after 600, must not report the previous key's
                // row.
                QVERIFY(!bank.questions.locate(QStringLiteral("id"), id * 3 + 1));
            }
        }
        bank.close();
    }

    // After locate finds 3, next goes to the row stored after it (1), not to the next id; first()
    // then returns to 5, the first row stored.
    void nextAfterLocateGoesOnInStoredOrder()
    {
        FixtureBank fixture;
        fixture.questions = {question(5), question(3), question(1)};
        OpenedBank bank(bankPath(fixture));
        bank.open();
        QVERIFY(bank.questions.locate(QStringLiteral("id"), 3));
        bank.questions.next();
        QVERIFY(!bank.questions.eof());
        QCOMPARE(bank.questions.field(QuestionColumn::Id).asInteger(), 1);
        bank.questions.next();
        QVERIFY(bank.questions.eof());
        bank.questions.first();
        QCOMPARE(bank.questions.field(QuestionColumn::Id).asInteger(), 5);
        bank.close();
    }

    // A bank whose columns sit in another physical order, with an extra column, still
    // presents them at the declared positions.
    void columnsStoredInAnotherOrder()
    {
        // Written directly with execSqlOnFile so the column order and the extra columns can differ
        // from the fixture's. The previous file is removed first so the CREATE TABLE statements
        // start on an empty file.
        const QString path = m_dir.filePath(QStringLiteral("db.abs"));
        QFile::remove(path);
        QString error;
        QVERIFY2(execSqlOnFile(path,
                               {"CREATE TABLE Test (name VARCHAR(60), extra TEXT, id INTEGER NOT NULL UNIQUE)",
                                "CREATE TABLE Questions (textQuestion TEXT, title VARCHAR(255), notes TEXT, answers TEXT,"
                                " qType INTEGER, question TEXT, id INTEGER NOT NULL UNIQUE)",
                                "CREATE TABLE tests (note TEXT, questionId INTEGER, testId INTEGER)",
                                "INSERT INTO Test VALUES ('Generics', 'x', 4)",
                                "INSERT INTO Questions VALUES ('tq', 'ti', 'no', 'an', 1, 'qu', 9)",
                                "INSERT INTO tests VALUES ('n', 9, 4)"},
                               &error),
                 qPrintable(error));
        OpenedBank bank(path);
        bank.open();
        QCOMPARE(bank.walkTests(), (TestRows{{"Generics", 4}}));
        QCOMPARE(bank.questionIds(4), QStringList{"9"});
        QVERIFY(bank.questions.locate(QStringLiteral("id"), 9));
        // The values in declared order (id, question, qType, answers, notes, title, textQuestion),
        // although Questions stores those columns in reverse.
        const QStringList expected = {"9", "qu", "1", "an", "no", "ti", "tq"};
        for (int position = 0; position < expected.size(); ++position)
            QCOMPARE(bank.questions.field(position).asString(), expected.at(position));
        bank.close();
    }

    void readsOutsideTheRowFail()
    {
        FixtureBank fixture;
        fixture.tests = {{1, "A"}};
        OpenedBank bank(bankPath(fixture));
        bank.open();
        // Position 2 must be out of range for the Test table and throw.
        QVERIFY_THROWS_EXCEPTION(KelvoError, bank.test.field(2));
        bank.test.next();
        QVERIFY(bank.test.eof());
        // Once the table is past its last row, even position 0 throws.
        QVERIFY_THROWS_EXCEPTION(KelvoError, bank.test.field(0));
        // An unknown column name throws rather than counting as a miss.
        QVERIFY_THROWS_EXCEPTION(KelvoError, bank.questions.locate(QStringLiteral("nope"), 1));
        bank.close();
        // After close the table reports eof, and a lookup on the closed bank throws.
        QVERIFY(bank.test.eof());
        QVERIFY_THROWS_EXCEPTION(KelvoError, bank.questions.locate(QStringLiteral("id"), 1));
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestBankReads)
#include "TestBankReads.moc"
