#include "BankReader.h"

#include "BankSchema.h"
#include "KelvoError.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QUuid>

namespace {

Finding problem(const QString &subject, const QString &message)
{
    Finding f;
    f.severity = Finding::Error;
    f.subject = subject;
    f.message = message;
    return f;
}

// One read-only connection, removed again when the read is done.
class ReadOnlyConnection
{
public:
    explicit ReadOnlyConnection(const QString &path)
        : m_name(QStringLiteral("kelvo-bank-read-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Without this option the driver would create a missing file and open read-write.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            throw KelvoError(QStringLiteral("%1: cannot open the bank: %2").arg(path, db.lastError().text()));
    }
    ~ReadOnlyConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QString &path)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw KelvoError(QStringLiteral("%1: cannot read the bank: %2").arg(path, query.lastError().text()));
    return query;
}

void finish(const QSqlQuery &query, const QString &path, const QString &table)
{
    // A damaged page ends the loop early; only lastError() tells.
    if (query.lastError().isValid())
        throw KelvoError(QStringLiteral("%1: reading table %2 failed: %3").arg(path, table, query.lastError().text()));
}

class RowDecoder
{
public:
    RowDecoder(bool utf8Bytes, std::vector<Finding> &problems) : m_utf8Bytes(utf8Bytes), m_problems(problems) {}

    // Selects typeof() and the value of each column; text columns as their bytes when the
    // file is UTF-8, so that text that is not valid UTF-8 is found instead of mended.
    QString selectList(const QStringList &columns, const QList<bool> &isText) const
    {
        QStringList parts;
        for (int i = 0; i < columns.size(); ++i) {
            const QString c = QLatin1Char('"') + columns.at(i) + QLatin1Char('"');
            parts << QStringLiteral("typeof(%1)").arg(c);
            parts << (isText.at(i) && m_utf8Bytes ? QStringLiteral("CAST(%1 AS BLOB)").arg(c) : c);
        }
        return parts.join(QStringLiteral(", "));
    }

    QVariant integerCell(const QSqlQuery &q, int column) const
    {
        const QString kind = q.value(2 * column).toString();
        const QVariant value = q.value(2 * column + 1);
        if (kind == QLatin1String("null"))
            return QVariant();
        if (kind == QLatin1String("integer"))
            return QVariant(value.toLongLong());
        if (kind == QLatin1String("real"))
            return QVariant(value.toDouble());
        return QVariant(value.toString());   // text or blob: reported by the checks
    }

    QVariant textCell(const QSqlQuery &q, int column, const QString &subject, const QString &name) const
    {
        const QString kind = q.value(2 * column).toString();
        const QVariant value = q.value(2 * column + 1);
        if (kind == QLatin1String("null"))
            return QVariant();
        if (kind == QLatin1String("blob")) {
            m_problems.push_back(problem(subject, QStringLiteral("%1 holds binary data, not text").arg(name)));
            return QVariant(QString::fromUtf8(value.toByteArray()));
        }
        if (kind != QLatin1String("text") || !m_utf8Bytes)
            return QVariant(value.toString());
        const QByteArray bytes = value.toByteArray();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (decoder.hasError())
            m_problems.push_back(problem(subject, QStringLiteral("%1 is not valid UTF-8 text").arg(name)));
        return QVariant(text);
    }

private:
    bool m_utf8Bytes;
    std::vector<Finding> &m_problems;
};

QString rowSubject(const QString &kind, const QVariant &id, int row)
{
    if (id.typeId() == QMetaType::LongLong)
        return QStringLiteral("%1 %2").arg(kind).arg(id.toLongLong());
    return QStringLiteral("%1 row %2").arg(kind).arg(row + 1);
}

// Compares each table's columns with the program's; true when every table and column is there.
bool checkSchema(const QSqlDatabase &db, const QString &path, std::vector<Finding> &problems)
{
    bool complete = true;
    for (const BankSchema::TableColumns &expected : BankSchema::tables()) {
        const QString subject = QStringLiteral("table %1").arg(expected.table);
        QSqlQuery q = run(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(expected.table), path);
        QStringList actual;
        while (q.next())
            actual << q.value(1).toString();
        finish(q, path, expected.table);
        if (actual.isEmpty()) {
            problems.push_back(problem(subject, QStringLiteral("is missing")));
            complete = false;
            continue;
        }
        bool allThere = true;
        for (const QString &column : expected.columns) {
            if (!actual.contains(column, Qt::CaseInsensitive)) {
                problems.push_back(problem(subject, QStringLiteral("has no column %1").arg(column)));
                allThere = false;
            }
        }
        if (!allThere) {
            complete = false;
            continue;
        }
        bool inOrder = true;
        for (int i = 0; i < expected.columns.size(); ++i)
            inOrder = inOrder && actual.at(i).compare(expected.columns.at(i), Qt::CaseInsensitive) == 0;
        if (!inOrder)
            problems.push_back(problem(subject,
                QStringLiteral("columns are in the order %1; the program reads %2 at these positions")
                    .arg(actual.join(QStringLiteral(", ")), expected.columns.join(QStringLiteral(", ")))));
    }
    return complete;
}

} // namespace

BankReadResult readBankFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw KelvoError(QStringLiteral("%1: no such file").arg(path));
    if (!info.isFile())
        throw KelvoError(QStringLiteral("%1: not a file").arg(path));

    BankReadResult result;
    ReadOnlyConnection connection(path);
    const QSqlDatabase db = connection.db();

    // The first statement is where SQLite finds out that a file is no database.
    QSqlQuery encodingQuery = run(db, QStringLiteral("PRAGMA encoding"), path);
    const bool utf8 = encodingQuery.next() && encodingQuery.value(0).toString() == QLatin1String("UTF-8");
    encodingQuery.finish();

    if (!checkSchema(db, path, result.problems))
        return result;

    RowDecoder decoder(utf8, result.problems);
    {
        QSqlQuery q = run(db, QStringLiteral("SELECT %1 FROM Test ORDER BY rowid")
                                  .arg(decoder.selectList({QStringLiteral("id"), QStringLiteral("name")}, {false, true})),
                          path);
        while (q.next()) {
            TestRow row;
            row.id = decoder.integerCell(q, 0);
            const QString subject = rowSubject(QStringLiteral("test"), row.id, int(result.content.tests.size()));
            row.name = decoder.textCell(q, 1, subject, QStringLiteral("name"));
            result.content.tests.push_back(row);
        }
        finish(q, path, QStringLiteral("Test"));
    }
    {
        const QStringList columns = BankSchema::tables().at(1).columns;
        QSqlQuery q = run(db, QStringLiteral("SELECT %1 FROM Questions ORDER BY rowid")
                                  .arg(decoder.selectList(columns, {false, true, false, true, true, true, true})),
                          path);
        while (q.next()) {
            QuestionRow row;
            row.id = decoder.integerCell(q, 0);
            const QString s = rowSubject(QStringLiteral("question"), row.id, int(result.content.questions.size()));
            row.code = decoder.textCell(q, 1, s, QStringLiteral("question"));
            row.qType = decoder.integerCell(q, 2);
            row.answers = decoder.textCell(q, 3, s, QStringLiteral("answers"));
            row.notes = decoder.textCell(q, 4, s, QStringLiteral("notes"));
            row.title = decoder.textCell(q, 5, s, QStringLiteral("title"));
            row.text = decoder.textCell(q, 6, s, QStringLiteral("textQuestion"));
            result.content.questions.push_back(row);
        }
        finish(q, path, QStringLiteral("Questions"));
    }
    {
        QSqlQuery q = run(db, QStringLiteral("SELECT %1 FROM tests ORDER BY rowid")
                                  .arg(decoder.selectList({QStringLiteral("testId"), QStringLiteral("questionId")},
                                                          {false, false})),
                          path);
        while (q.next()) {
            LinkRow row;
            row.testId = decoder.integerCell(q, 0);
            row.questionId = decoder.integerCell(q, 1);
            result.content.links.push_back(row);
        }
        finish(q, path, QStringLiteral("tests"));
    }
    result.rowsRead = true;
    return result;
}
