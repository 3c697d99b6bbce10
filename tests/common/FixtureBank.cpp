#include "FixtureBank.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
#include <functional>

namespace {

QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("kelvo-fixture-%1").arg(++counter);
}

// Runs `work` on a fresh writable connection to `path`, removed again afterwards.
bool withWritableConnection(const QString &path, QString *error,
                            const std::function<bool(QSqlDatabase &, QString &)> &work)
{
    const QString name = uniqueConnectionName();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            failure = QStringLiteral("cannot open '%1': %2").arg(path, db.lastError().text());
        else
            work(db, failure);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty() && error)
        *error = failure;
    return failure.isEmpty();
}

bool exec(QSqlDatabase &db, const QString &sql, QString &failure)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    failure = QStringLiteral("%1: %2").arg(sql, query.lastError().text());
    return false;
}

bool insertRows(QSqlDatabase &db, const QString &sql, const QVector<QVariantList> &rows, QString &failure)
{
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        failure = QStringLiteral("%1: %2").arg(sql, query.lastError().text());
        return false;
    }
    for (const QVariantList &row : rows) {
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row.at(i));
        if (!query.exec()) {
            failure = QStringLiteral("%1: %2").arg(sql, query.lastError().text());
            return false;
        }
    }
    return true;
}

} // namespace

bool FixtureBank::write(const QString &path, QString *error, const QStringList &extraSql) const
{
    for (const QString &file : {path, path + QStringLiteral("-journal")}) {
        if (QFile::exists(file) && !QFile::remove(file)) {
            if (error)
                *error = QStringLiteral("cannot replace '%1'").arg(file);
            return false;
        }
    }

    QVector<QVariantList> testRows, questionRows, linkRows;
    for (const FixtureTest &t : tests)
        testRows.append({t.id, t.name});
    for (const FixtureQuestion &q : questions)
        questionRows.append({q.id, q.question, q.qType, q.answers, q.notes, q.title, q.textQuestion});
    for (const FixtureLink &l : links)
        linkRows.append({l.testId, l.questionId});

    return withWritableConnection(path, error, [&](QSqlDatabase &db, QString &failure) {
        const QStringList schema = {
            QStringLiteral("CREATE TABLE Test      (id INTEGER NOT NULL UNIQUE, name VARCHAR(60))"),
            QStringLiteral("CREATE TABLE Questions (id INTEGER NOT NULL UNIQUE, question TEXT, qType INTEGER, answers TEXT,\n"
                           "                        notes TEXT, title VARCHAR(255), textQuestion TEXT)"),
            QStringLiteral("CREATE TABLE tests     (testId INTEGER, questionId INTEGER)"),
            QStringLiteral("CREATE INDEX tests_testId ON tests(testId)"),
        };
        if (!exec(db, QStringLiteral("BEGIN"), failure))
            return false;
        for (const QString &sql : schema)
            if (!exec(db, sql, failure))
                return false;
        if (!insertRows(db, QStringLiteral("INSERT INTO Test (id, name) VALUES (?, ?)"), testRows, failure)
            || !insertRows(db,
                           QStringLiteral("INSERT INTO Questions (id, question, qType, answers, notes, title, textQuestion) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           questionRows, failure)
            || !insertRows(db, QStringLiteral("INSERT INTO tests (testId, questionId) VALUES (?, ?)"), linkRows, failure))
            return false;
        if (!exec(db, QStringLiteral("COMMIT"), failure))
            return false;
        // Outside the transaction, so that statements such as VACUUM may be used too.
        for (const QString &sql : extraSql)
            if (!exec(db, sql, failure))
                return false;
        return true;
    });
}

bool execSqlOnFile(const QString &path, const QStringList &statements, QString *error)
{
    return withWritableConnection(path, error, [&](QSqlDatabase &db, QString &failure) {
        for (const QString &sql : statements)
            if (!exec(db, sql, failure))
                return false;
        return true;
    });
}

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
