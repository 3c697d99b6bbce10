/*
 * Builds small SQLite bank files for tests and hashes files so tests can compare them.
 * FixtureBank::write first deletes any leftover "-journal" file beside the target. It then adds
 * the tests, questions and links through BankFileWriter in vector order and commits. A KelvoError
 * from any step becomes the message in `error`. Only after a successful commit are any extra
 * statements run, through execSqlOnFile on a separate connection. fileSha256 is independent of
 * both.
 */
#include "FixtureBank.h"

#include <core/KelvoError.h>

#include <bank/BankFileWriter.h>
#include <bank/SqliteConnection.h>

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

bool FixtureBank::write(const QString &path, QString *error, const QStringList &extraSql) const
{
    // A journal left beside an earlier bank of that name would be taken for this one's.
    const QString journal = path + QStringLiteral("-journal");
    // A journal that exists but cannot be removed stops the write before any row is written.
    if (QFile::exists(journal) && !QFile::remove(journal)) {
        if (error)
            *error = QStringLiteral("cannot replace '%1'").arg(journal);
        return false;
    }
    // Stays empty unless the try block threw, so a non-empty value is the only failure signal
    // below.
    QString failure;
    try {
        // Only KelvoError is caught here; any other exception thrown while writing propagates out
        // of write().
        BankFileWriter writer(path);
        for (const FixtureTest &t : tests)
            writer.addTest(t.id, t.name);
        for (const FixtureQuestion &q : questions)
            writer.addQuestion({q.id, q.question, q.qType, q.answers, q.notes, q.title, q.textQuestion});
        for (const FixtureLink &l : links)
            writer.addLink(l.testId, l.questionId);
        // Runs only if every add call succeeded; a throw from any of them skips the commit.
        writer.commit();
    } catch (const KelvoError &e) {
        failure = QStringLiteral("cannot write '%1': %2").arg(path, e.message());
    }
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    // After the rows are in, so that statements such as VACUUM may be used too.
    return extraSql.isEmpty() || execSqlOnFile(path, extraSql, error);
}

// ReadWriteCreate means a missing path yields a new file rather than an open error; statements run
// one by one, and the first failure stops the rest.
bool execSqlOnFile(const QString &path, const QStringList &statements, QString *error)
{
    SqliteConnection db;
    QString sql;
    try {
        db.open(path, SqliteConnection::Access::ReadWriteCreate);
        for (const QString &statement : statements) {
            // Recorded before exec so that a throw names the failing statement; while open()
            // throws it is still empty, which selects the "cannot open" message.
            sql = statement;
            db.exec(statement);
        }
    } catch (const KelvoError &e) {
        if (error)
            *error = sql.isEmpty() ? QStringLiteral("cannot open '%1': %2").arg(path, e.message())
                                   : QStringLiteral("%1: %2").arg(sql, e.message());
        return false;
    }
    return true;
}

// Reads the whole file through QCryptographicHash; the result is 64 lowercase hex characters, or
// empty when opening or reading fails.
QByteArray fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}
