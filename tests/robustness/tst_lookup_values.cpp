// A question found by its id reads exactly like the same row met on a walk through the
// table: the lookup and the walk run statements of their own.
#include "FixtureBank.h"

#include <core/KelvoError.h>

#include <bank/BankDatabase.h>
#include <bank/BankSchema.h>
#include <bank/BankTable.h>

#include <QTemporaryDir>
#include <QTest>

namespace {

QString readAsText(const BankField &field)
{
    return field.asString();
}

// Turns a thrown KelvoError into text, so a value that cannot be read as an integer still
// compares: both reads must fail with the same message.
QString readAsInteger(const BankField &field)
{
    try {
        return QString::number(field.asInteger());
    } catch (const KelvoError &e) {
        return QStringLiteral("error: ") + e.message();
    }
}

}   // namespace

class TstLookupValues : public QObject
{
    Q_OBJECT
private slots:
    void locatedRowReadsLikeWalkedRow_data();
    void locatedRowReadsLikeWalkedRow();
};

void TstLookupValues::locatedRowReadsLikeWalkedRow_data()
{
    // Each row stores its literal in all six non-id columns of one Questions row.
    QTest::addColumn<QString>("value");   // an SQL literal, stored in every column but the id
    QTest::newRow("null") << "NULL";
    QTest::newRow("integer") << "42";
    QTest::newRow("negative integer") << "-7";
    // This is 2^53 + 1, the first integer a double cannot hold exactly, so any read that passes
    // through floating point would lose it.
    QTest::newRow("64-bit integer") << "9007199254740993";
    QTest::newRow("real") << "2.5";
    QTest::newRow("whole real") << "4.0";
    QTest::newRow("empty text") << "''";
    QTest::newRow("text") << "'int x = 1; // \u00e9\u4e2d'";
    QTest::newRow("text of digits") << "'0017'";
    QTest::newRow("text with line breaks") << "'a' || char(13, 10) || 'b' || char(10)";
    QTest::newRow("text with a NUL") << "'a' || char(0) || 'b'";
    // Invalid UTF-8 bytes stored with TEXT type, testing that the lookup decodes them the same way
    // the walk does.
    QTest::newRow("bytes that are not UTF-8") << "CAST(x'61ff62c3' AS TEXT)";
    QTest::newRow("blob") << "x'00ff10'";
    // In SQLite this makes a text of 100,000 'x' characters.
    QTest::newRow("long text") << "printf('%.*c', 100000, 'x')";
}

void TstLookupValues::locatedRowReadsLikeWalkedRow()
{
    QFETCH(QString, value);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("db.abs"));
    FixtureBank bank;
    bank.tests = {{1, QStringLiteral("Values")}};
    QString error;
    // The extra statement adds question id 5. No test links to it, so only the table reads see it.
    QVERIFY2(bank.write(path, &error,
                        {QStringLiteral("INSERT INTO Questions VALUES (5, %1, %1, %1, %1, %1, %1)").arg(value)}),
             qPrintable(error));

    BankDatabase database;
    database.setFileName(path);
    database.open();
    // Two tables on one database, so the walk and the lookup each run their own statement.
    BankTable walked(database, BankSchema::questionsTable(), BankSchema::questionsColumns());
    BankTable located(database, BankSchema::questionsTable(), BankSchema::questionsColumns());
    walked.open();
    located.open();
    const QVector<BankRow> rows = walked.rows();
    QCOMPARE(rows.size(), 1);
    // Looks up the same row by its id, 5. An empty optional fails the test here.
    const std::optional<BankRow> found = located.findRow(QStringLiteral("id"), 5);
    QVERIFY(found);

    // For each column, both reads must agree on null-ness, variant type, kind and value, and on
    // both text and integer reads.
    for (int position = 0; position < BankSchema::questionsColumns().size(); ++position) {
        const BankField a = rows.first().field(position);
        const BankField b = found->field(position);
        QCOMPARE(b.isNull(), a.isNull());
        QCOMPARE(b.value().metaType(), a.value().metaType());
        QCOMPARE(int(b.kind()), int(a.kind()));
        QCOMPARE(b.value(), a.value());
        QCOMPARE(readAsText(b), readAsText(a));
        QCOMPARE(readAsInteger(b), readAsInteger(a));
    }
    database.close();
}

QTEST_MAIN(TstLookupValues)
#include "tst_lookup_values.moc"
