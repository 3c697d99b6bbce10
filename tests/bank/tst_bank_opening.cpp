// Opening and closing the bank: the read-only connection, the errors that name what is
// wrong, damaged files, and closing in any state.
#include "FixtureBank.h"
#include "OpenedBank.h"

#include <bank/SqliteConnection.h>
#include <bank/SqliteError.h>
#include <bank/SqliteStatement.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Two tests stored in the order 2 then 1, three questions, and links giving test 2 the questions 3
// and 1 and test 1 the question 2; later checks rely on this, for example questionIdTexts(2)
// giving {"3", "1"} and questionIdTexts(1) giving {"2"}.
FixtureBank smallBank()
{
    FixtureBank bank;
    bank.tests = {{2, "Generics"}, {1, "Delegates"}};
    for (int id = 1; id <= 3; ++id) {
        FixtureQuestion q;
        q.id = id;
        q.question = QStringLiteral("int a = %1;").arg(id);
        q.title = QStringLiteral("T%1").arg(id);
        bank.questions << q;
    }
    bank.links = {{2, 3}, {2, 1}, {1, 2}};
    return bank;
}

// Pages of `table`'s b-tree leaves, from SQLite's dbstat table, in page order.
QList<int> leafPages(const QString &path, const QString &table)
{
    // Stays empty when dbstat cannot be read. The warning then fails the running test, because
    // init sets failOnWarning, and the caller's size check fails too.
    QList<int> pages;
    try {
        SqliteConnection db;
        // Opened read-only, so measuring the fixture leaves its bytes as they were before the
        // damage is written. A SQLite build without the dbstat table makes the prepare throw,
        // which is caught below.
        db.open(path, SqliteConnection::Access::ReadOnly);
        SqliteStatement query(
            db, QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno"));
        // The table name is bound as a parameter, so any table name can be passed.
        query.bindText(1, table);
        while (query.step())
            pages << int(query.columnInt64(0));
    } catch (const KelvoError &e) {
        qWarning("cannot read the pages of %s: %s", qPrintable(table), qPrintable(e.message()));
    }
    return pages;
}

// Returns false unless the file opens, the seek lands and every byte is written. The QFile closes
// when it leaves scope, which flushes the bytes before the bank is opened.
bool overwrite(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

}   // namespace

// Every test function starts from a new, empty temporary folder, because init creates one and
// cleanup deletes it with everything left inside.
class TestBankOpening : public QObject
{
    Q_OBJECT

private:
    // Held through a pointer so init can replace the folder and cleanup can remove it before the
    // next test function.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path() const { return m_dir->filePath(QStringLiteral("db.abs")); }

    // A failed write is recorded against the running test, with the fixture writer's error text as
    // the message.
    void writeBank(const FixtureBank &bank, const QStringList &extraSql = {})
    {
        QString error;
        QVERIFY2(bank.write(path(), &error, extraSql), qPrintable(error));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Any warning at all during a test function fails it. This covers the warning from
        // leafPages and anything SQLite or the bank components log.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void cleanup() { m_dir.reset(); }

    // The bank name replaces the last component of the program path. For example, "/a.b/kelvo.bin"
    // gives "/a.b/db.abs", whatever dots appear in the folder or file name. A bare name resolves
    // against the current folder.
    void bankPathBeside_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("program folder") << "/opt/kelvo/bin/kelvo"
                                        << "/opt/kelvo/bin/db.abs";
        QTest::newRow("root folder") << "/kelvo"
                                     << "/db.abs";
        QTest::newRow("name with dots") << "/a.b/kelvo.bin"
                                        << "/a.b/db.abs";
        QTest::newRow("bare name") << "kelvo" << QDir::currentPath() + "/db.abs";
    }

    void bankPathBeside()
    {
        QFETCH(QString, executable);
        QFETCH(QString, expected);
        QCOMPARE(BankLocator::bankPathBeside(executable), expected);
    }

    // The database itself cannot be opened: the message names the file, and nothing is
    // left behind or half open.
    void databaseFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");   // what follows the path; a pattern

        QTest::newRow("missing file") << "missing"
                                      << "^the file does not exist$";
        QTest::newRow("directory named db.abs") << "directory"
                                                << "^it is a directory, not a file$";
        QTest::newRow("not a database") << "text"
                                        << "^file is not a database \\(SQLite code 26\\)$";
        QTest::newRow("cut short") << "truncated"
                                   << "^database disk image is malformed \\(SQLite code 11\\)$";
        QTest::newRow("locked by a writer") << "locked"
                                            << "^database is locked \\(SQLite code 5\\)$";
        QTest::newRow("unreadable") << "unreadable"
                                    << "^the file cannot be read \\(.*\\)$";
    }

    void databaseFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);

        // Declared outside the branches so that in the "locked" case its exclusive transaction
        // outlives the opening attempt below.
        SqliteConnection writer;
        if (kind == QLatin1String("directory")) {
            QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("db.abs")));
        } else if (kind == QLatin1String("text")) {
            QFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The repeated text makes the file far larger than SQLite's 100-byte header, whose
            // expected bytes it does not contain, so SQLite answers with its not-a-database code
            // 26.
            file.write(QByteArray("# this is a question list, not a database\n").repeated(200));
        } else if (kind == QLatin1String("truncated")) {
            FixtureBank bank = smallBank();
            // Fifty extra tests with 200-character names push the file past its first 4096-byte
            // page. Cutting it to 4196 bytes then keeps the header but leaves later pages short,
            // which gives the malformed code 11.
            for (int i = 0; i < 50; ++i)
                bank.tests << FixtureTest{100 + i, QString(200, QLatin1Char('n'))};
            writeBank(bank);
            QVERIFY(QFile::resize(path(), 4096 + 100));
        } else if (kind == QLatin1String("locked")) {
            writeBank(smallBank());
            // A second, writable connection takes an exclusive lock, so the read-only opening gets
            // SQLite's busy code 5.
            writer.open(path(), SqliteConnection::Access::ReadWriteCreate);
            writer.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        } else if (kind == QLatin1String("unreadable")) {
            writeBank(smallBank());
            // Leaves only write permission for the owner.
            QVERIFY(QFile::setPermissions(path(), QFileDevice::WriteOwner));
            QFile probe(path());
            // Some users, such as an administrator, can read the file anyway, and then no error
            // could be expected.
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this user reads files whatever their permissions say");
        }
        // Taken after the setup so that the comparison below catches any byte the failed opening
        // itself changes.
        const QByteArray hashBefore = fileSha256(path());

        // The OpenedBank lives in its own block, so its destructor runs after the two explicit
        // closes and before the message is checked.
        QString message;
        {
            OpenedBank bank(path());
            message = bank.openError();
            QVERIFY(!bank.database.connected());
            QVERIFY(!bank.questions.active());
            QVERIFY(!bank.test.active());
            bank.close();   // the closing sequence after a failed opening raises nothing
            bank.close();
        }
        // Every database failure shares this prefix with the path. Only the reason after it
        // differs between rows, and it is matched with the row's anchored pattern.
        const QString prefix = QStringLiteral("Cannot open the question bank '%1': ").arg(path());
        QVERIFY2(message.startsWith(prefix), qPrintable(message));
        const QString rest = message.mid(prefix.size());
        QVERIFY2(QRegularExpression(reason).match(rest).hasMatch(), qPrintable(rest));

        // A missing file must stay missing; a read-only opening must never create it.
        if (kind == QLatin1String("missing"))
            QVERIFY2(!QFile::exists(path()), "opening created the file");
        else
            QCOMPARE(fileSha256(path()), hashBefore);

        // The writer's lock is released only after every check, so it held during the whole
        // opening attempt.
        if (kind == QLatin1String("locked")) {
            writer.exec(QStringLiteral("ROLLBACK"));
            writer.close();
        }
    }

    // The full text is compared here, rather than a pattern, to fix the exact wording of the most
    // common failure.
    void missingFileMessageIsExact()
    {
        OpenedBank bank(path());
        QCOMPARE(bank.openError(),
                 QStringLiteral("Cannot open the question bank '%1': the file does not exist").arg(path()));
        // A BankDatabase that was never given a path throws on open instead of opening anything.
        BankDatabase unnamed;
        QVERIFY_THROWS_EXCEPTION(KelvoError, unnamed.open());
    }

    // The database opens but a table cannot be activated: the message names the file and
    // the table, and the opening stops at that step.
    void tableFailures_data()
    {
        // questionsActive records whether Questions was activated before the failing step. The
        // rows show that Questions is checked first and Test second, so a failure on Test leaves
        // Questions active.
        QTest::addColumn<QStringList>("extraSql");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("questionsActive");

        QTest::newRow("missing table Questions") << QStringList{"DROP TABLE Questions"} << "Questions"
                                                 << "the table does not exist" << false;
        QTest::newRow("missing table Test") << QStringList{"DROP TABLE Test"} << "Test"
                                            << "the table does not exist" << true;
        // Test reaches the name TEST by way of tmp, since SQLite compares table names without
        // regard to case. With Questions dropped, the opening still stops at Questions.
        QTest::newRow("table name in another case is the same table")
            << QStringList{"ALTER TABLE Test RENAME TO tmp", "ALTER TABLE tmp RENAME TO TEST", "DROP TABLE Questions"}
            << "Questions"
            << "the table does not exist" << false;
        QTest::newRow("missing column qType") << QStringList{"ALTER TABLE Questions DROP COLUMN qType"} << "Questions"
                                              << "column 'qType' is missing" << false;
        // Several missing columns are reported in one message, quoted and separated by commas.
        QTest::newRow("missing columns notes and title")
            << QStringList{"ALTER TABLE Questions DROP COLUMN notes", "ALTER TABLE Questions DROP COLUMN title"}
            << "Questions"
            << "columns 'notes', 'title' are missing" << false;
        QTest::newRow("missing column name") << QStringList{"ALTER TABLE Test RENAME COLUMN name TO caption"} << "Test"
                                             << "column 'name' is missing" << true;
        // A table without a rowid is refused even though its columns match, because the reads
        // depend on stored row order.
        QTest::newRow("WITHOUT ROWID table")
            << QStringList{"DROP TABLE Test", "CREATE TABLE Test (id INTEGER PRIMARY KEY, name TEXT) WITHOUT ROWID"}
            << "Test"
            << "it is a WITHOUT ROWID table, which has no stored row order" << true;
        // A view with the right columns is reported as a missing table, so only real tables count.
        QTest::newRow("a view is not a table")
            << QStringList{"DROP TABLE Test", "CREATE VIEW Test AS SELECT 1 AS id, 'x' AS name"} << "Test"
            << "the table does not exist" << true;
    }

    // After a table failure the connection stays open and the table that failed stays inactive. A
    // single close must then release everything that was opened.
    void tableFailures()
    {
        QFETCH(QStringList, extraSql);
        QFETCH(QString, table);
        QFETCH(QString, reason);
        QFETCH(bool, questionsActive);
        writeBank(smallBank(), extraSql);

        OpenedBank bank(path());
        QCOMPARE(bank.openError(),
                 QStringLiteral("Cannot open the table '%1' of the question bank '%2': %3").arg(table, path(), reason));
        QVERIFY(bank.database.connected());
        QCOMPARE(bank.questions.active(), questionsActive);
        QVERIFY(!bank.test.active());
        bank.close();
        QVERIFY(!bank.database.connected());
        QVERIFY(!bank.questions.active());
    }

    // SQLite accepts a zero-length file as an empty database, so the connection opens and the
    // first table check is what fails.
    void emptyFileHasNoTables()
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        OpenedBank bank(path());
        QCOMPARE(bank.openError(),
                 QStringLiteral("Cannot open the table 'Questions' of the question bank '%1': the table does not exist")
                     .arg(path()));
        bank.close();
        // The size stays 0 because the read-only opening writes no header into the empty file.
        QCOMPARE(QFileInfo(path()).size(), 0);
    }

    // Opening checks only Questions and Test, so the missing tests table surfaces only when the
    // question-id query runs. SQLite's own text and code then follow the file and table names.
    void queryFailureNamesFileAndTable()
    {
        writeBank(smallBank(), {"DROP TABLE tests"});
        OpenedBank bank(path());
        bank.open();
        try {
            bank.questionIdTexts(2);
            QFAIL("no error");
        } catch (const KelvoError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Cannot run the query on the table 'tests' of the question bank '%1': "
                                    "no such table: tests (SQLite code 1)")
                         .arg(path()));
        }
        // The failed run leaves no statement active behind it.
        QVERIFY(!bank.query.active());

        try {
            // A parameter name the statement does not declare is reported with its colon-prefixed
            // name instead of being ignored.
            bank.query.run({{QStringLiteral("Other"), 1}});
            QFAIL("no error");
        } catch (const KelvoError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Cannot run the query on the table 'tests' of the question bank '%1': "
                                    "the statement has no parameter ':Other'")
                         .arg(path()));
        }
        bank.close();
    }

    // Writing through the program's connection is refused by SQLite itself.
    void connectionIsReadOnly_data()
    {
        // Each row tries a different kind of write: insert, update, delete and schema change.
        QTest::addColumn<QString>("statement");
        QTest::newRow("insert") << "INSERT INTO Test (id, name) VALUES (9, 'x')";
        QTest::newRow("update") << "UPDATE Questions SET title = 'x'";
        QTest::newRow("delete") << "DELETE FROM tests";
        QTest::newRow("create") << "CREATE TABLE scratch (a)";
    }

    void connectionIsReadOnly()
    {
        QFETCH(QString, statement);
        writeBank(smallBank());
        const QByteArray before = fileSha256(path());
        OpenedBank bank(path());
        bank.open();
        try {
            bank.database.connection().exec(statement);
            QFAIL("the statement ran");
        } catch (const SqliteError &e) {
            // 8 is SQLite's read-only result code, so the refusal comes from the connection's open
            // flags and not from a check in the program.
            QCOMPARE(QString::number(e.code()), QStringLiteral("8"));
        }
        bank.close();
        // Even the refused write attempts leave every byte of the file as it was.
        QCOMPARE(fileSha256(path()), before);
    }

    // A whole session of the program leaves the file and its folder exactly as they were.
    void sessionLeavesTheFileUnchanged()
    {
        // Walks each test and looks up each question it links to, as a full session would.
        writeBank(smallBank());
        const QByteArray before = fileSha256(path());
        QVERIFY(!before.isEmpty());
        {
            OpenedBank bank(path());
            bank.open();
            const auto tests = bank.walkTests();
            QCOMPARE(tests.size(), 2);
            for (const auto &test : tests) {
                for (const QuestionLink &link : bank.questionIds(test.second)) {
                    QVERIFY(link.id);
                    QVERIFY(bank.question(*link.id));
                }
            }
            bank.close();
        }
        QCOMPARE(fileSha256(path()), before);
        // Only db.abs remains in the folder, so no journal, -wal or -shm file was created or left
        // behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"db.abs"});
    }

    // A damaged page in the middle of a table is an error, never a silently short read.
    void damagedPage_data()
    {
        QTest::addColumn<QString>("damagedTable");
        QTest::addColumn<QString>("read");
        QTest::newRow("walk over Questions") << "Questions"
                                             << "walk";
        QTest::newRow("lookup in Questions") << "Questions"
                                             << "lookup";
        QTest::newRow("question-id query over tests") << "tests"
                                                      << "query";
    }

    // Builds a bank large enough for the damaged table to span several leaf pages, damages one
    // page in the middle, and requires each kind of read to fail with a message naming the file
    // and table.
    void damagedPage()
    {
        QFETCH(QString, damagedTable);
        QFETCH(QString, read);
        // 200 questions of 1500 characters each, and 3000 links to test 1, spread Questions and
        // tests over many leaf pages.
        const int questionCount = 200;
        const int linkCount = 3000;
        FixtureBank fixture;
        fixture.tests = {{1, "Everything"}};
        for (int id = 1; id <= questionCount; ++id) {
            FixtureQuestion q;
            q.id = id;
            q.question = QString(1500, QLatin1Char('a' + id % 26));
            q.title = QStringLiteral("Question %1").arg(id);
            fixture.questions << q;
        }
        for (int i = 0; i < linkCount; ++i)
            fixture.links << FixtureLink{1, 1 + i % questionCount};
        writeBank(fixture);

        const QList<int> pages = leafPages(path(), damagedTable);
        // At least five leaf pages guarantee that the middle page comes after rows that can still
        // be read.
        QVERIFY2(pages.size() >= 5, "the fixture is too small to have a middle page");
        // For 10 leaf pages this picks index 5, the sixth page in page order.
        const int page = pages.at(pages.size() / 2);
        // SQLite numbers pages from 1, so with 4096-byte pages, page N starts at byte (N - 1) *
        // 4096; page 7, for example, starts at 24576. Sixteen 0xff bytes there overwrite that
        // page's b-tree header.
        QVERIFY(overwrite(path(), qint64(page - 1) * 4096, QByteArray(16, '\xff')));

        OpenedBank bank(path());
        // Opening reads only the first rows of each table, so it still succeeds despite the
        // damage.
        bank.open();   // the damage is past the first rows
        int rowsRead = 0;
        try {
            if (read == QLatin1String("walk")) {
                bank.questions.forEachRow([&](const BankRow &row) {
                    row.field(QuestionColumn::Title).asString();
                    ++rowsRead;
                });
            } else if (read == QLatin1String("lookup")) {
                // Ids stored before the damaged page are found, so rowsRead goes above 0 before a
                // lookup into the damaged page throws.
                for (int id = 1; id <= questionCount; ++id) {
                    if (bank.question(id))
                        ++rowsRead;
                }
            } else {
                // The result comes whole or not at all.
                rowsRead = -1;
                // rowsRead keeps -1 when run throws, which satisfies the nonzero check below. A
                // partial result would have given a positive count, but the test only passes
                // through the catch.
                rowsRead = int(bank.query.run({{QStringLiteral("ID"), 1}}).size());
            }
            // Reaching here means every read succeeded, which would be a silently short or wrong
            // read.
            QFAIL(qPrintable(QStringLiteral("no error after %1 rows").arg(rowsRead)));
        } catch (const KelvoError &e) {
            const QString message = e.message();
            QVERIFY2(message.contains(path()), qPrintable(message));
            // The table name must appear in quotes, the way the opening messages name tables.
            QVERIFY2(message.contains(QLatin1Char('\'') + damagedTable + QLatin1Char('\'')), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("malformed")), qPrintable(message));
        }
        QVERIFY(rowsRead != 0);          // the damage lies past the first rows
        QVERIFY(!bank.query.active());   // a failed run leaves the query closed
        bank.close();
    }

    // Closing the database under open tables and a running query releases them first.
    void closingTheDatabaseReleasesItsClients()
    {
        writeBank(smallBank());
        OpenedBank bank(path());
        bank.open();
        // Test 2 has the two links 3 and 1 in smallBank.
        QCOMPARE(bank.query.run({{QStringLiteral("ID"), 2}}).size(), 2);
        QVERIFY(bank.question(2));   // leaves a prepared lookup behind

        bank.database.close();
        QVERIFY(!bank.database.connected());
        QVERIFY(!bank.questions.active());
        QVERIFY(!bank.test.active());
        QVERIFY(!bank.query.active());
        QVERIFY_THROWS_EXCEPTION(KelvoError, bank.test.open());
        QVERIFY_THROWS_EXCEPTION(KelvoError, bank.query.run());
        QVERIFY_THROWS_EXCEPTION(KelvoError, bank.question(2));
        // Closing again after the database was closed on its own raises nothing.
        bank.close();

        // The same components open again on a new connection.
        bank.open();
        bank.open();   // opening what is open does nothing
        QCOMPARE(bank.walkTests().size(), 2);
        QCOMPARE(bank.questionIdTexts(2), (QStringList{"3", "1"}));
        bank.close();
    }

    // Two banks on the same file get separate connection handles. Closing one leaves the other
    // able to read.
    void twoBanksAtOnce()
    {
        writeBank(smallBank());
        OpenedBank first(path());
        OpenedBank second(path());
        first.open();
        second.open();
        QVERIFY(first.database.connection().handle() != second.database.connection().handle());
        QCOMPARE(first.walkTests(), second.walkTests());
        first.close();
        // The second bank still answers after the first closed: test 1 links only question 2 in
        // smallBank.
        QCOMPARE(second.questionIdTexts(1), QStringList{"2"});
        second.close();
        QVERIFY(!first.database.connection().isOpen());
        QVERIFY(!second.database.connection().isOpen());
    }
};

QTEST_GUILESS_MAIN(TestBankOpening)
#include "tst_bank_opening.moc"
