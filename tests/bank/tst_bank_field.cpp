// Reading a column as text or as an integer, with the values SQLite hands back for
// each storage class.
#include "FixtureBank.h"
#include "OpenedBank.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Checks BankField's conversions. Each case writes one question with a chosen value in one column,
// finds its row with findRow, and reads the field. A failing read must throw KelvoError, and the
// message must name the table, the column, the row and the bank's file.
class TestBankField : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A bank with one question (id 17) whose qType holds `qType` and whose other columns
    // come from `question`.
    QString writeBank(const FixtureQuestion &question, const QStringList &extraSql = {})
    {
        FixtureBank fixture;
        fixture.questions = {question};
        // The second link holds text, which gives the query test a row whose questionId is not an
        // integer.
        fixture.links = {{1, 17}, {1, QStringLiteral("abc")}};
        const QString path = m_dir.filePath(QStringLiteral("db.abs"));
        QString error;
        if (!fixture.write(path, &error, extraSql))
            qFatal("cannot write the fixture bank: %s", qPrintable(error));
        return path;
    }

private slots:
    // Any logged warning fails the case.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // Integer column qType of question 17, read as an integer.
    void asInteger_data()
    {
        // Each row gives the value stored in qType, the integer expected, and, when the read must
        // fail, the end of the error message.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>(
            "error");   // what follows "Questions.qType of question 17 in the question bank ... is "

        QTest::newRow("integer") << QVariant(3) << 3 << QString();
        QTest::newRow("negative") << QVariant(-12) << -12 << QString();
        QTest::newRow("null reads 0") << QVariant() << 0 << QString();
        // The 32-bit limits are passed as 64-bit values so the stored numbers are exact; one past
        // either limit must fail.
        QTest::newRow("largest") << QVariant(2147483647LL) << 2147483647 << QString();
        QTest::newRow("smallest") << QVariant(-2147483648LL) << int(-2147483648LL) << QString();
        // In the integer column '0017' comes back as the integer 17, with the leading zeros gone.
        QTest::newRow("digits with leading zeros become an integer")
            << QVariant(QStringLiteral("0017")) << 17 << QString();
        // A real with no fraction converts; 2.5 further down does not.
        QTest::newRow("whole real") << QVariant(4.0) << 4 << QString();
        QTest::newRow("text") << QVariant(QStringLiteral("abc")) << 0 << QStringLiteral("not an integer: 'abc'");
        QTest::newRow("text with spaces")
            << QVariant(QStringLiteral(" 1 x")) << 0 << QStringLiteral("not an integer: ' 1 x'");
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << 0 << QStringLiteral("not an integer: ''");
        QTest::newRow("fraction") << QVariant(2.5) << 0 << QStringLiteral("not an integer: 2.5");
        QTest::newRow("above the range") << QVariant(2147483648LL) << 0
                                         << QStringLiteral("outside the 32-bit integer range: 2147483648");
        QTest::newRow("below the range") << QVariant(-2147483649LL) << 0
                                         << QStringLiteral("outside the 32-bit integer range: -2147483649");
        // A blob is described by its size, not by its bytes.
        QTest::newRow("blob") << QVariant(QByteArray("\x01\x02\x03", 3)) << 0
                              << QStringLiteral("not an integer: a blob of 3 bytes");
        // A text of 100 characters is quoted by its first 40, then '...' and its length.
        QTest::newRow("long text is cut in the message")
            << QVariant(QString(100, QLatin1Char('x'))) << 0
            << QStringLiteral("not an integer: '%1...' (100 characters)").arg(QString(40, QLatin1Char('x')));
    }

    void asInteger()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        QFETCH(QString, error);
        FixtureQuestion question;
        question.id = 17;
        // Only id and qType are set here.
        question.qType = stored;
        OpenedBank bank(writeBank(question));
        bank.open();
        const std::optional<BankRow> row = bank.questions.findRow(QStringLiteral("id"), 17);
        QVERIFY(row);
        const BankField field = row->field(QuestionColumn::QType);
        // An empty error means the read must succeed. Otherwise it must throw, and the message
        // must start with the table and column, the question's id and the bank's file name.
        if (error.isEmpty()) {
            QCOMPARE(field.asInteger(), expected);
        } else {
            try {
                field.asInteger();
                QFAIL("no error");
            } catch (const KelvoError &e) {
                QCOMPARE(e.message(),
                         QStringLiteral("Questions.qType of question 17 in the question bank '%1' is %2")
                             .arg(bank.database.fileName(), error));
            }
        }
        bank.close();
    }

    // Each column position read as text.
    void asString_data()
    {
        // Each row gives a column position, the value stored there, and the text expected back.
        QTest::addColumn<int>("position");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");

        QTest::newRow("integer") << int(QuestionColumn::QType) << QVariant(42) << QStringLiteral("42");
        QTest::newRow("negative integer") << int(QuestionColumn::QType) << QVariant(-7) << QStringLiteral("-7");
        QTest::newRow("zero") << int(QuestionColumn::QType) << QVariant(0) << QStringLiteral("0");
        // In qType the text '007' comes back as 7, whereas in the text column textQuestion '0012'
        // stays as written.
        QTest::newRow("integer from text with leading zeros")
            << int(QuestionColumn::QType) << QVariant(QStringLiteral("007")) << QStringLiteral("7");
        QTest::newRow("null integer") << int(QuestionColumn::QType) << QVariant() << QString();
        QTest::newRow("null memo") << int(QuestionColumn::Notes) << QVariant() << QString();
        // QCOMPARE treats an empty and a null QString as equal, so this row differs from the null
        // memo only in the isNull check below.
        QTest::newRow("empty memo") << int(QuestionColumn::Notes) << QVariant(QStringLiteral("")) << QString();
        QTest::newRow("memo with line breaks and tabs")
            << int(QuestionColumn::Question) << QVariant(QStringLiteral("  a\r\n\tb\rc\n  "))
            << QStringLiteral("  a\r\n\tb\rc\n  ");
        QTest::newRow("non-ASCII text") << int(QuestionColumn::Title) << QVariant(QStringLiteral("Привет – ü € 😀"))
                                        << QStringLiteral("Привет – ü € 😀");
        QTest::newRow("markup stays text")
            << int(QuestionColumn::Answers) << QVariant(QStringLiteral("# <b>a</b><%RA%>"))
            << QStringLiteral("# <b>a</b><%RA%>");
        QTest::newRow("number in a text column stays as written")
            << int(QuestionColumn::TextQuestion) << QVariant(QStringLiteral("0012")) << QStringLiteral("0012");
    }

    void asString()
    {
        QFETCH(int, position);
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        FixtureQuestion question;
        question.id = 17;
        // Pointers to the question's members in declared column order, so the position picks the
        // member to overwrite; position 0 would replace the id.
        QVariant *columns[] = {&question.id,    &question.question, &question.qType,       &question.answers,
                               &question.notes, &question.title,    &question.textQuestion};
        *columns[position] = stored;
        OpenedBank bank(writeBank(question));
        bank.open();
        const std::optional<BankRow> row = bank.questions.findRow(QStringLiteral("id"), 17);
        QVERIFY(row);
        const BankField field = row->field(position);
        QCOMPARE(field.asString(), expected);
        // isNull must be true exactly when the stored QVariant was invalid.
        QCOMPARE(field.isNull(), !stored.isValid());
        bank.close();
    }

    // The field of a query result names its row in the result.
    void queryFieldNamesItsRow()
    {
        FixtureQuestion question;
        question.id = 17;
        OpenedBank bank(writeBank(question));
        bank.open();
        // Runs the question-id query with ID set to 1 and returns its rows at once: the two links
        // from writeBank, in stored order.
        const QVector<BankRow> rows = bank.query.run({{QStringLiteral("ID"), 1}});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).field(0).asInteger(), 17);
        QCOMPARE(rows.at(1).field(0).asString(), QStringLiteral("abc"));
        // A query field names its row by its place in the result, counted from 1, so the second
        // row is "row 2".
        try {
            rows.at(1).field(0).asInteger();
            QFAIL("no error");
        } catch (const KelvoError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("tests.questionId of row 2 of the result in the question bank '%1'"
                                    " is not an integer: 'abc'")
                         .arg(bank.database.fileName()));
        }
        bank.close();
    }

    // Values SQLite's integer affinity never leaves in an integer column, as other stores
    // or expressions could hand them over.
    void fieldsOfOtherTypes()
    {
        // A default BankField is null and reads as empty text and as 0.
        const BankField none;
        QVERIFY(none.isNull());
        QCOMPARE(none.asString(), QString());
        QCOMPARE(none.asInteger(), 0);

        // A whole real converts; 1e10, beyond 32 bits, and infinity must throw.
        const BankField whole(QVariant(4.0), QStringLiteral("T"), QStringLiteral("c"), QStringLiteral("row 1"));
        QCOMPARE(whole.asInteger(), 4);
        const BankField large(QVariant(1e10), QStringLiteral("T"), QStringLiteral("c"), QStringLiteral("row 1"));
        QVERIFY_THROWS_EXCEPTION(KelvoError, large.asInteger());
        const BankField infinite(QVariant(qInf()), QStringLiteral("T"), QStringLiteral("c"), QStringLiteral("row 1"));
        QVERIFY_THROWS_EXCEPTION(KelvoError, infinite.asInteger());
        // A blob is read as UTF-8 text, as the expected 'ü' shows.
        const BankField utf8Blob(QVariant(QByteArray("\xc3\xbc")), QStringLiteral("T"), QStringLiteral("c"),
                                 QStringLiteral("row 1"));
        QCOMPARE(utf8Blob.asString(), QStringLiteral("ü"));
    }
};

QTEST_GUILESS_MAIN(TestBankField)
#include "tst_bank_field.moc"
