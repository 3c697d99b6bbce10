// The three reads the program rests on: the test walk, the question-id query and the
// lookup by id, over small fixture banks.
#include "FixtureBank.h"
#include "OpenedBank.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using TestRows = QVector<QPair<QString, int>>;
// Declaring these types lets QFETCH and addColumn carry them. TestRows is an alias because the
// comma inside QPair would split the macro's argument.
Q_DECLARE_METATYPE(QVector<FixtureTest>)
Q_DECLARE_METATYPE(QVector<FixtureLink>)
Q_DECLARE_METATYPE(TestRows)

namespace {

// Every column is derived from the id, so a record shows which row it came from. qType alternates
// with parity; for example, id 17 gives 1.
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

}   // namespace

// One temporary folder serves the whole class, and every test builds its own bank at the same
// db.abs path inside it.
class TestBankReads : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Uses qFatal because a helper that returns a path cannot use QVERIFY, which needs a void
    // function. Without a fixture no later check would mean anything.
    QString bankPath(const FixtureBank &bank)
    {
        const QString path = m_dir.filePath(QStringLiteral("db.abs"));
        QString error;
        if (!bank.write(path, &error))
            qFatal("cannot write the fixture bank: %s", qPrintable(error));
        return path;
    }

private slots:
    // Set before every test function, since failOnWarning applies only to the test function
    // running when it is called.
    void init()
    {
        // Catches a connection removed while a statement still uses it, among others.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void testWalk_data()
    {
        QTest::addColumn<QVector<FixtureTest>>("tests");
        QTest::addColumn<TestRows>("expected");

        QTest::newRow("empty Test table") << QVector<FixtureTest>{} << TestRows{};
        // Rows come back in insertion order 7, 2, 5, not sorted by id.
        QTest::newRow("stored order, not id order")
            << QVector<FixtureTest>{{7, "B"}, {2, "A"}, {5, "C"}} << TestRows{{"B", 7}, {"A", 2}, {"C", 5}};
        QTest::newRow("same name twice") << QVector<FixtureTest>{{1, "Basics"}, {2, "Basics"}}
                                         << TestRows{{"Basics", 1}, {"Basics", 2}};
        // A NULL name reads as an empty string, and a negative id is kept as it is.
        QTest::newRow("null name, negative id") << QVector<FixtureTest>{{-4, QVariant()}} << TestRows{{"", -4}};
        // Leading and trailing spaces and characters outside ASCII come through without trimming
        // or conversion.
        QTest::newRow("text unchanged") << QVector<FixtureTest>{{3, QStringLiteral("  Généricité – «C#» €  ")}}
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

        QCOMPARE(bank.walkTests(), expected);
        // A second walk starts again from the first row.
        QCOMPARE(bank.walkTests(), expected);
        bank.close();
    }

    void questionIds_data()
    {
        QTest::addColumn<QVector<FixtureLink>>("links");
        QTest::addColumn<int>("testId");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("stored order 12, 5, 9")
            << QVector<FixtureLink>{{1, 12}, {1, 5}, {1, 9}} << 1 << QStringList{"12", "5", "9"};
        QTest::newRow("question linked twice")
            << QVector<FixtureLink>{{1, 3}, {1, 4}, {1, 3}} << 1 << QStringList{"3", "4", "3"};
        QTest::newRow("test without links") << QVector<FixtureLink>{{2, 3}, {2, 4}} << 1 << QStringList{};
        QTest::newRow("other tests' links interleaved")
            << QVector<FixtureLink>{{1, 12}, {2, 7}, {1, 5}, {3, 8}, {1, 9}, {2, 12}} << 1
            << QStringList{"12", "5", "9"};
        QTest::newRow("the other test") << QVector<FixtureLink>{{1, 12}, {2, 7}, {1, 5}, {3, 8}, {1, 9}, {2, 12}} << 2
                                        << QStringList{"7", "12"};
        // A NULL questionId gives an empty text and no id, but it keeps its place in the list.
        QTest::newRow("null questionId") << QVector<FixtureLink>{{1, QVariant()}, {1, 4}} << 1 << QStringList{"", "4"};
        // A NULL testId is never equal to 0 in SQL, so only the link whose testId is 0 matches.
        QTest::newRow("link with null testId never matches")
            << QVector<FixtureLink>{{QVariant(), 6}, {0, 7}} << 0 << QStringList{"7"};
        // Zero and negative ids are ordinary values, so "0" is a text with an id, not an empty
        // result.
        QTest::newRow("negative ids") << QVector<FixtureLink>{{-1, -20}, {-1, 0}} << -1 << QStringList{"-20", "0"};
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

        const QVector<QuestionLink> read = bank.questionIds(testId);
        // questionIds finishes its run before returning, so no statement stays active afterwards.
        QVERIFY(!bank.query.active());
        QStringList texts;
        for (const QuestionLink &link : read) {
            texts << link.text;
            // The value is there exactly when the text is an integer.
            QCOMPARE(link.id.has_value(), !link.text.isEmpty());
            if (link.id)
                QCOMPARE(QString::number(*link.id), link.text);
        }
        QCOMPARE(texts, expected);
        // The query runs again for the next attempt with the same result.
        QCOMPARE(bank.questionIdTexts(testId), expected);
        bank.close();
    }

    // An index that covers the query would hand the rows over in id order; the stored
    // order is the one that counts, whatever indexes an author adds.
    void questionIdsInStoredOrderWhateverTheIndexes()
    {
        // With an index on (testId, questionId) and ANALYZE statistics, a planner reading the
        // index would return 5, 5, 9, 12. The expected 12, 5, 9, 5 is the stored order.
        FixtureBank fixture;
        fixture.links = {{1, 12}, {2, 1}, {1, 5}, {1, 9}, {1, 5}};
        const QString path = m_dir.filePath(QStringLiteral("db.abs"));
        QString error;
        QVERIFY2(
            fixture.write(path, &error, {"CREATE INDEX tests_test_question ON tests(testId, questionId)", "ANALYZE"}),
            qPrintable(error));
        OpenedBank bank(path);
        bank.open();
        QCOMPARE(bank.questionIdTexts(1), (QStringList{"12", "5", "9", "5"}));
        bank.close();
    }

    // When run is given no parameters, the query matches testId 0. So the link {0, 41} is
    // returned, and {1, 42} is not.
    void queryParameterNeverSetRunsAsZero()
    {
        FixtureBank fixture;
        fixture.links = {{0, 41}, {1, 42}};
        OpenedBank bank(bankPath(fixture));
        bank.open();
        const QVector<BankRow> rows = bank.query.run();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().field(0).asString(), QStringLiteral("41"));
        QVERIFY(!bank.query.active());
        bank.close();
    }

    void lookup_data()
    {
        QTest::addColumn<QVector<int>>("storedIds");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("found");

        // The key is matched as a whole integer, so 1 is found wherever it is stored, and 10 or 11
        // never count as a match for it.
        QTest::newRow("1 among 1, 10, 11") << QVector<int>{10, 11, 1} << 1 << true;
        QTest::newRow("11 among 1, 10, 11") << QVector<int>{1, 10, 11} << 11 << true;
        // 12 is not found next to 120, so the key is never matched as a text prefix.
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

        const std::optional<QuestionRecord> record = bank.question(key);
        QCOMPARE(record.has_value(), found);
        if (found) {
            QCOMPARE(record->id, key);
            QCOMPARE(record->title, QStringLiteral("title of %1").arg(key));
        }
        bank.close();
    }

    // A miss leaves nothing behind that the next lookup could see.
    void missThenHit()
    {
        FixtureBank fixture;
        fixture.questions = {question(1), question(120)};
        OpenedBank bank(bankPath(fixture));
        bank.open();
        QCOMPARE(bank.question(120)->title, QStringLiteral("title of 120"));
        // A miss between two hits checks that the failed key leaves no state that would change the
        // next lookup.
        QVERIFY(!bank.question(12));
        QCOMPARE(bank.question(1)->title, QStringLiteral("title of 1"));
        bank.close();
    }

    // The reads of the question display and of the review grid, in their order.
    void lookupReadsEveryColumn()
    {
        FixtureBank fixture;
        FixtureQuestion q;
        q.id = 17;
        q.question = QStringLiteral("class A\r\n{\r\n\tint x;\r\n}");
        q.qType = 1;
        q.answers = QStringLiteral("# one<%RA%>\r\n# two <%ENL=3%>");
        q.notes = QStringLiteral("Because <b>x</b> is 0.");
        q.title = QStringLiteral("Fields");
        q.textQuestion = QStringLiteral("  What is x?  ");
        fixture.questions = {question(16), q, question(18)};
        OpenedBank bank(bankPath(fixture));
        bank.open();

        const std::optional<QuestionRecord> record = bank.question(17);
        QVERIFY(record);
        QCOMPARE(record->textQuestion, q.textQuestion.toString());
        QCOMPARE(record->question, q.question.toString());
        QCOMPARE(record->notes, q.notes.toString());
        QCOMPARE(record->answers, q.answers.toString());
        QCOMPARE(record->qType, 1);
        QCOMPARE(record->id, 17);
        QCOMPARE(record->title, QStringLiteral("Fields"));
        bank.close();
    }

    // The lookup statement is prepared once and reused: every call must still see its own key.
    void repeatedLookupsFindTheirOwnRows()
    {
        FixtureBank fixture;
        // Ids 3, 6, ..., 600, so every id*3 + 1 (4, 7, and so on) is absent and must miss.
        for (int id = 1; id <= 200; ++id)
            fixture.questions << question(id * 3);
        OpenedBank bank(bankPath(fixture));
        bank.open();
        for (int round = 0; round < 5; ++round) {
            // Descending order, alternating with misses, checks that each new key is bound anew on
            // the reused statement.
            for (int id = 200; id >= 1; --id) {
                const std::optional<QuestionRecord> record = bank.question(id * 3);
                QVERIFY(record);
                QCOMPARE(record->id, id * 3);
                QCOMPARE(record->notes, QStringLiteral("notes of %1").arg(id * 3));
                QVERIFY(!bank.question(id * 3 + 1));
            }
        }
        bank.close();
    }

    // Lookups made while a walk is under way neither move the walk nor see its rows.
    void lookupsDuringAWalk()
    {
        FixtureBank fixture;
        fixture.questions = {question(5), question(3), question(1)};
        OpenedBank bank(bankPath(fixture));
        bank.open();
        QList<int> walked;
        QStringList lookedUp;
        bank.questions.forEachRow([&](const BankRow &row) {
            walked << row.field(QuestionColumn::Id).asInteger();
            // Maps 5 to 3, 3 to 1 and 1 to 5, so each lookup targets a row other than the one the
            // walk is on.
            const int other = walked.last() == 1 ? 5 : walked.last() - 2;
            lookedUp << bank.question(other)->title;
        });
        // The walk still visits 5, 3, 1 in stored order, so the lookups did not move it.
        QCOMPARE(walked, (QList<int>{5, 3, 1}));
        QCOMPARE(lookedUp, (QStringList{"title of 3", "title of 1", "title of 5"}));
        bank.close();
    }

    // A bank whose columns sit in another physical order, with an extra column, still
    // presents them at the declared positions.
    void columnsStoredInAnotherOrder()
    {
        const QString path = m_dir.filePath(QStringLiteral("db.abs"));
        // Removed first because the tables are created here by raw SQL, without the fixture
        // writer.
        QFile::remove(path);
        QString error;
        QVERIFY2(
            execSqlOnFile(path,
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
        QCOMPARE(bank.questionIdTexts(4), QStringList{"9"});
        const std::optional<BankRow> row = bank.questions.findRow(QStringLiteral("id"), 9);
        QVERIFY(row);
        // Declared positions are id, question, qType, answers, notes, title, textQuestion. Each
        // position is mapped by column name, whatever the physical order, and the extra column is
        // ignored.
        const QStringList expected = {"9", "qu", "1", "an", "no", "ti", "tq"};
        for (int position = 0; position < expected.size(); ++position)
            QCOMPARE(row->field(position).asString(), expected.at(position));
        bank.close();
    }

    // Text is read as SQLite translates it to UTF-16, whatever the bytes: plain ASCII of any
    // length and with the first other byte anywhere, other UTF-8, and bytes that are not UTF-8.
    void textReadsAsStored_data()
    {
        QTest::addColumn<QString>("literal");   // an SQL expression stored as the question's code
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "''" << QString(QLatin1String(""));
        QTest::newRow("short ASCII") << "'int x;'"
                                     << "int x;";
        QTest::newRow("ASCII of 16 bytes") << "'0123456789abcdef'"
                                           << "0123456789abcdef";
        QTest::newRow("ASCII of 17 bytes") << "'0123456789abcdefg'"
                                           << "0123456789abcdefg";
        // The NUL is kept, so the length is 3 and the text is not cut at the zero byte.
        QTest::newRow("a NUL inside") << "'a' || char(0) || 'b'" << QStringView(u"a\0b", 3).toString();
        QTest::newRow("other first") << "'\u00e9tat'" << QStringLiteral("\u00e9tat");
        QTest::newRow("other at byte 7") << "'abcdefg\u00e9'" << QStringLiteral("abcdefg\u00e9");
        QTest::newRow("other at byte 8") << "'abcdefgh\u00e9'" << QStringLiteral("abcdefgh\u00e9");
        QTest::newRow("other after 16 bytes") << "'0123456789abcdef\u20ac'" << QStringLiteral("0123456789abcdef\u20ac");
        QTest::newRow("byte 0x7f") << "CAST(x'617f62' AS TEXT)"
                                   << QStringLiteral("a\x7f"
                                                     "b");
        // Bytes that are not valid UTF-8 turn into U+FFFD replacement characters, as SQLite's
        // conversion to UTF-16 gives them.
        QTest::newRow("not UTF-8") << "CAST(x'61ff62c3' AS TEXT)" << QStringLiteral("a\ufffdb\ufffd");
        QTest::newRow("not UTF-8 after 8 bytes")
            << "CAST(x'3031323334353637ff' AS TEXT)" << QStringLiteral("01234567\ufffd");
    }

    void textReadsAsStored()
    {
        QFETCH(QString, literal);
        QFETCH(QString, expected);
        FixtureBank fixture;
        fixture.tests = {{1, "A"}};
        const QString path = m_dir.filePath(QStringLiteral("db.abs"));
        QString error;
        // The row is inserted by position, so the literal lands in the question column. The other
        // columns get id 5, qType 0 and title 't'.
        QVERIFY2(
            fixture.write(path, &error,
                          {QStringLiteral("INSERT INTO Questions VALUES (5, %1, 0, '', '', 't', '')").arg(literal)}),
            qPrintable(error));
        OpenedBank bank(path);
        bank.open();
        const std::optional<QuestionRecord> record = bank.question(5);
        QVERIFY(record);
        QCOMPARE(record->question, expected);
        // An empty stored text reads as an empty string that is not null.
        QCOMPARE(record->question.isNull(), false);
        bank.close();
    }

    void readsOutsideTheRowFail()
    {
        FixtureBank fixture;
        fixture.tests = {{1, "A"}};
        OpenedBank bank(bankPath(fixture));
        bank.open();
        const QVector<BankRow> rows = bank.test.rows();
        QCOMPARE(rows.size(), 1);
        // A Test row has two fields, so positions 2 and -1 both lie outside it and throw.
        QVERIFY_THROWS_EXCEPTION(KelvoError, rows.first().field(2));
        QVERIFY_THROWS_EXCEPTION(KelvoError, rows.first().field(-1));
        // Searching by a column the table lacks throws instead of returning no row.
        QVERIFY_THROWS_EXCEPTION(KelvoError, bank.questions.findRow(QStringLiteral("nope"), 1));
        bank.close();
        QVERIFY_THROWS_EXCEPTION(KelvoError, bank.test.rows());
        QVERIFY_THROWS_EXCEPTION(KelvoError, bank.question(1));
        // tests() reports the closed state through its error field instead of throwing.
        QVERIFY(!bank.tests().error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBankReads)
#include "tst_bank_reads.moc"
