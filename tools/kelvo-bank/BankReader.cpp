/*
 * Opens a bank file read-only through SQLite and compares its tables with BankSchema. When every
 * table and column is present, it reads the Test, Questions and tests tables in rowid order into a
 * BankReadResult. Failures to open the file or to run a statement throw KelvoError naming the
 * path. Trouble in a single cell or in the schema becomes an Error finding in result.problems
 * instead. RowDecoder shares that problem list and the file's UTF-8 flag across all three table
 * reads, and rowSubject names each row in those findings by its id or by its position.
 */
#include "BankReader.h"

#include "BankSchema.h"
#include "KelvoError.h"
#include "SqliteConnection.h"
#include "SqliteError.h"
#include "SqliteStatement.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Every finding in this file is built here, so every finding has Error severity.
Finding problem(const QString &subject, const QString &message)
{
    Finding f;
    f.severity = Finding::Error;
    f.subject = subject;
    f.message = message;
    return f;
}

// Wraps each column name in double quotes for the SELECT, so id, name becomes "id", "name".
QString columnList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// Turns one cell into a QVariant according to its stored type, and adds findings to the shared
// list instead of throwing. A null cell gives an invalid QVariant.
class RowDecoder
{
public:
    RowDecoder(bool utf8, std::vector<Finding> &problems) : m_utf8(utf8), m_problems(problems) {}

    // An integer stays a qlonglong and a float stays a double. Text or blob comes back as a
    // string, which rowSubject does not accept as an id.
    QVariant integerCell(const SqliteStatement &q, int column) const
    {
        switch (q.columnType(column)) {
        case SqliteStatement::Null:
            return QVariant();
        case SqliteStatement::Integer:
            return QVariant(qlonglong(q.columnInt64(column)));
        case SqliteStatement::Float:
            return QVariant(q.columnDouble(column));
        default:
            return QVariant(QString::fromUtf8(q.columnBytes(column)));   // text or blob: reported by the checks
        }
    }

    // Text as its stored bytes when the file is UTF-8, so that text that is not valid UTF-8
    // is found instead of mended.
    QVariant textCell(const SqliteStatement &q, int column, const QString &subject, const QString &name) const
    {
        switch (q.columnType(column)) {
        case SqliteStatement::Null:
            return QVariant();
        case SqliteStatement::Blob:
            m_problems.push_back(problem(subject, QStringLiteral("%1 holds binary data, not text").arg(name)));
            return QVariant(QString::fromUtf8(q.columnBytes(column)));
        case SqliteStatement::Text:
            break;
        default:
            return QVariant(q.columnText(column));
        }
        // Files in other encodings are read through columnText; the byte check below applies only
        // to UTF-8 files.
        if (!m_utf8)
            return QVariant(q.columnText(column));
        // Stateless decoding of the raw bytes sets hasError on any invalid sequence. The decoded
        // text is still returned, with replacement characters in place of the bad bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(q.columnBytes(column));
        if (decoder.hasError())
            m_problems.push_back(problem(subject, QStringLiteral("%1 is not valid UTF-8 text").arg(name)));
        return QVariant(text);
    }

private:
    bool m_utf8;
    std::vector<Finding> &m_problems;
};

// Runs `sql` and hands every row to `row`. A failure names the file and the table.
template <typename RowFunction>
void readRows(SqliteConnection &db, const QString &sql, const QString &path, const QString &table, RowFunction row)
{
    // Only SqliteError is translated here; a KelvoError or any other exception thrown by row
    // passes through unchanged.
    try {
        SqliteStatement q(db, sql);
        while (q.step())
            row(q);
    } catch (const SqliteError &error) {
        throw KelvoError(QStringLiteral("%1: reading table %2 failed: %3").arg(path, table, error.message()));
    }
}

QString rowSubject(const QString &kind, const QVariant &id, int row)
{
    // An integer id names the row, as in "test 7". Any other id, null included, falls back to the
    // 1-based position, as in "test row 1" for the first row.
    if (id.typeId() == QMetaType::LongLong)
        return QStringLiteral("%1 %2").arg(kind).arg(id.toLongLong());
    return QStringLiteral("%1 row %2").arg(kind).arg(row + 1);
}

// Compares each table's columns with the program's; true when every table and column is there.
bool checkSchema(SqliteConnection &db, const QString &path, std::vector<Finding> &problems)
{
    bool complete = true;
    for (const BankSchema::TableColumns &expected : BankSchema::tables()) {
        const QString subject = QStringLiteral("table %1").arg(expected.table);
        QStringList actual;
        readRows(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(expected.table), path, expected.table,
                 [&](const SqliteStatement &q) { actual << q.columnText(1); });
        if (actual.isEmpty()) {
            problems.push_back(problem(subject, QStringLiteral("is missing")));
            complete = false;
            continue;
        }
        bool allThere = true;
        for (const QString &column : expected.columns) {
            // Names match regardless of case, and extra columns in the file are not reported.
            if (!actual.contains(column, Qt::CaseInsensitive)) {
                problems.push_back(problem(subject, QStringLiteral("has no column %1").arg(column)));
                allThere = false;
            }
        }
        // Missing columns end this table's checks, because the order check below indexes actual by
        // the expected positions.
        if (!allThere) {
            complete = false;
            continue;
        }
        // Order is compared only over the expected positions. A reordered table is therefore
        // reported but still counts as complete.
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
    SqliteConnection db;
    bool utf8 = false;
    try {
        db.open(path, SqliteConnection::Access::ReadOnly);
        // The first statement is where SQLite finds out that a file is no database.
        SqliteStatement encoding(db, QStringLiteral("PRAGMA encoding"));
        utf8 = encoding.step() && encoding.columnText(0) == QLatin1String("UTF-8");
    } catch (const SqliteError &error) {
        throw KelvoError(QStringLiteral("%1: cannot open the bank: %2").arg(path, error.message()));
    }

    // An incomplete schema returns only the findings; no rows are read and rowsRead is not set.
    if (!checkSchema(db, path, result.problems))
        return result;

    // One decoder serves all three tables, so their findings land in result.problems in the order
    // they are read.
    const RowDecoder decoder(utf8, result.problems);
    const auto select = [](const QString &table, const QStringList &columns) {
        return QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columnList(columns), table);
    };
    readRows(db, select(BankSchema::testTable(), BankSchema::testColumns()), path, BankSchema::testTable(),
             [&](const SqliteStatement &q) {
                 TestRow row;
                 row.id = decoder.integerCell(q, TestColumn::Id);
                 // The index is the count before this row's push, so the first row is 0 and
                 // rowSubject shows it as row 1.
                 const QString subject = rowSubject(QStringLiteral("test"), row.id, int(result.content.tests.size()));
                 row.name = decoder.textCell(q, TestColumn::Name, subject, QStringLiteral("name"));
                 result.content.tests.push_back(row);
             });
    readRows(db, select(BankSchema::questionsTable(), BankSchema::questionsColumns()), path,
             BankSchema::questionsTable(), [&](const SqliteStatement &q) {
                 QuestionRow row;
                 row.id = decoder.integerCell(q, QuestionColumn::Id);
                 const QString s = rowSubject(QStringLiteral("question"), row.id, int(result.content.questions.size()));
                 row.code = decoder.textCell(q, QuestionColumn::Question, s, QStringLiteral("question"));
                 row.qType = decoder.integerCell(q, QuestionColumn::QType);
                 row.answers = decoder.textCell(q, QuestionColumn::Answers, s, QStringLiteral("answers"));
                 row.notes = decoder.textCell(q, QuestionColumn::Notes, s, QStringLiteral("notes"));
                 row.title = decoder.textCell(q, QuestionColumn::Title, s, QStringLiteral("title"));
                 row.text = decoder.textCell(q, QuestionColumn::TextQuestion, s, QStringLiteral("textQuestion"));
                 result.content.questions.push_back(row);
             });
    readRows(db, select(BankSchema::linkTable(), BankSchema::linkColumns()), path, BankSchema::linkTable(),
             [&](const SqliteStatement &q) {
                 LinkRow row;
                 row.testId = decoder.integerCell(q, LinkColumn::TestId);
                 row.questionId = decoder.integerCell(q, LinkColumn::QuestionId);
                 result.content.links.push_back(row);
             });
    // This is set only after all three tables have been read; a throw from readRows produces no
    // result at all.
    result.rowsRead = true;
    return result;
}
