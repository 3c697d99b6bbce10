/*
 * Reads one table of the bank in rowid order, presenting the declared columns at their declared
 * positions. open() checks that the table and every declared column exist, picks a name by which
 * the row id can still be selected, probes the first row, and only then stores the SELECT text and
 * marks the table active. forEachRow, rows and findRow all build on that stored SELECT. rowOf
 * turns the current statement row into a BankRow named by its id or row id. The BankDatabase
 * client hook releaseStatements drops the lookup statement and the active flag, so open() is
 * needed again before reading.
 */
#include "BankTable.h"

#include "BankSchema.h"
#include "SqliteError.h"

#include <core/KelvoError.h>

namespace {

// Inner quotes are doubled: a"b becomes "a""b".
QString quoteIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool containsName(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);   // SQLite names ignore case
}

}   // namespace

// m_idPosition matches "id" exactly, with case. A Questions row is then named "question 17", a
// Test row "test 3", and rows of any other table "id 5".
BankTable::BankTable(BankDatabase &database, const QString &tableName, const QStringList &columns)
    : m_database(database),
      m_tableName(tableName),
      m_columns(columns),
      m_idPosition(int(columns.indexOf(QStringLiteral("id")))),
      m_rowNoun(tableName == BankSchema::questionsTable()  ? QStringLiteral("question")
                    : tableName == BankSchema::testTable() ? QStringLiteral("test")
                                                           : QStringLiteral("id"))
{
    m_database.attach(this);
}

BankTable::~BankTable()
{
    releaseStatements();
    m_database.detach(this);
}

void BankTable::fail(const QString &what, const QString &detail) const
{
    throw KelvoError(QStringLiteral("Cannot %1 the table '%2' of the question bank '%3': %4")
                         .arg(what, m_tableName, m_database.fileName(), detail));
}

// Finalizes the lookup, forgets which column it was prepared for, and marks the table inactive.
void BankTable::releaseStatements() noexcept
{
    m_lookup.finalize();
    m_lookupColumn.clear();
    m_active = false;
}

void BankTable::requireActive(const QString &what) const
{
    if (!m_active)
        fail(what, QStringLiteral("the table is not open"));
}

QStringList BankTable::storedColumns(SqliteConnection &connection, const QString &table)
{
    SqliteStatement exists(
        connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    exists.bindText(1, table);
    if (!exists.step())
        return {};
    QStringList present;
    SqliteStatement columns(connection, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    while (columns.step())
        present << columns.columnText(1);
    return present;
}

void BankTable::open()
{
    if (m_active)
        return;
    const QString what = QStringLiteral("open");
    if (!m_database.connected())
        fail(what, QStringLiteral("the question bank is not open"));
    SqliteConnection &db = m_database.connection();

    QStringList present;
    try {
        present = storedColumns(db, m_tableName);
    } catch (const SqliteError &error) {
        fail(what, error.message());
    }
    // Every table has at least one column, so an empty list means there is no such table.
    if (present.isEmpty())
        fail(what, QStringLiteral("the table does not exist"));

    QStringList missing;
    for (const QString &column : m_columns)
        if (!containsName(present, column))
            missing << QLatin1Char('\'') + column + QLatin1Char('\'');
    // One missing column gets the singular message; several are joined, as in "columns 'notes',
    // 'title' are missing".
    if (missing.size() == 1)
        fail(what, QStringLiteral("column %1 is missing").arg(missing.first()));
    if (!missing.isEmpty())
        fail(what, QStringLiteral("columns %1 are missing").arg(missing.join(QStringLiteral(", "))));

    // The stored order is the row id's. A column of the table may shadow one of its
    // names, so take the first name that still means the row id.
    QString rowIdName;
    // Example: a table with a column named rowid selects its row id as _rowid_; a table with all
    // three names present has no usable name and fails.
    for (const char *candidate : {"rowid", "_rowid_", "oid"}) {
        if (!containsName(present, QLatin1String(candidate))) {
            rowIdName = QLatin1String(candidate);
            break;
        }
    }
    if (rowIdName.isEmpty())
        fail(what, QStringLiteral("its columns hide the row id, so it has no stored row order"));

    QStringList selected;
    for (const QString &column : m_columns)
        selected << quoteIdentifier(column);
    // The row id goes last, at index m_columns.size(), where rowOf reads it for the row key.
    selected << rowIdName;
    const QString selectSql =
        QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), quoteIdentifier(m_tableName));
    SqliteStatement probe;
    try {
        // On a WITHOUT ROWID table preparation fails because the row-id name is unknown, and the
        // error text naming it picks the more specific message.
        probe = SqliteStatement(db, selectSql + QStringLiteral(" ORDER BY %1 LIMIT 1").arg(rowIdName));
    } catch (const SqliteError &error) {
        if (error.message().contains(rowIdName, Qt::CaseInsensitive))
            fail(what, QStringLiteral("it is a WITHOUT ROWID table, which has no stored row order"));
        fail(what, error.message());
    }
    try {
        // The first row read at once, so that a table whose first page cannot be read fails here.
        probe.step();
    } catch (const SqliteError &error) {
        fail(QStringLiteral("read"), error.message());
    }

    // State is set only after every check passes, so a failed open() leaves the table inactive.
    m_selectSql = selectSql;
    m_rowIdName = rowIdName;
    m_active = true;
}

void BankTable::close()
{
    releaseStatements();
}

// Only the declared columns become cells; the trailing row id serves only for the key, e.g. "rowid
// 42" when the id column is absent or null.
BankRow BankTable::rowOf(const SqliteStatement &statement) const
{
    QVariantList values;
    QList<int> kinds;
    values.reserve(m_columns.size());
    kinds.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const SqliteStatement::ColumnType type = statement.columnType(i);
        kinds << int(type);
        values << (m_textAsBytes && type == SqliteStatement::ColumnType::Text ? QVariant(statement.columnBytes(i))
                                                                              : statement.columnValue(i));
    }
    QString key;
    if (m_idPosition >= 0 && !values.at(m_idPosition).isNull())
        key = m_rowNoun + QLatin1Char(' ') + values.at(m_idPosition).toString();
    else
        key = QStringLiteral("rowid %1").arg(statement.columnInt64(int(m_columns.size())));
    return BankRow(values, kinds, m_tableName, m_columns, key, m_database.fileName());
}

void BankTable::forEachRow(const std::function<void(const BankRow &)> &visit)
{
    const QString what = QStringLiteral("read");
    requireActive(what);
    // Each walk prepares its own statement, which is destroyed when the walk returns or throws.
    SqliteStatement walk;
    try {
        walk = SqliteStatement(m_database.connection(), m_selectSql + QStringLiteral(" ORDER BY %1").arg(m_rowIdName));
    } catch (const SqliteError &error) {
        fail(what, error.message());
    }
    for (;;) {
        BankRow row;
        try {
            if (!walk.step())
                return;
            row = rowOf(walk);
        } catch (const SqliteError &error) {
            fail(what, error.message());
        }
        // Called outside the try, so an exception from visit, even a SqliteError, travels on
        // unchanged instead of becoming a read failure.
        visit(row);
    }
}

// Holds the whole table in memory, unlike forEachRow.
QVector<BankRow> BankTable::rows()
{
    QVector<BankRow> all;
    forEachRow([&all](const BankRow &row) { all.append(row); });
    return all;
}

std::optional<BankRow> BankTable::findRow(const QString &keyColumn, int key)
{
    // On the hot path (every question shown, every row of the review grid): the message is
    // made only when it is needed, the statement prepared once.
    const auto what = [&] { return QStringLiteral("look up %1 %2 in").arg(keyColumn).arg(key); };
    // m_active is tested directly so the message is only built when it will be used.
    if (!m_active)
        requireActive(what());
    // The statement is prepared again only when the key column changes: findRow("id", 3) followed
    // by findRow("testId", 3) prepares twice, while repeated lookups by "id" reuse one statement.
    if (!m_lookup.isPrepared() || m_lookupColumn != keyColumn) {
        if (!containsName(m_columns, keyColumn))
            fail(what(), QStringLiteral("'%1' is not one of its columns").arg(keyColumn));
        // The old statement is dropped before preparing, so a failed prepare cannot leave a
        // statement matched to the wrong column.
        m_lookup.finalize();
        m_lookupColumn.clear();
        try {
            m_lookup = SqliteStatement(
                m_database.connection(),
                m_selectSql
                    + QStringLiteral(" WHERE %1 = ? ORDER BY %2 LIMIT 1").arg(quoteIdentifier(keyColumn), m_rowIdName),
                SqliteStatement::Lifetime::Reused);
        } catch (const SqliteError &error) {
            fail(what(), error.message());
        }
        // Recorded only after a successful prepare.
        m_lookupColumn = keyColumn;
    }

    std::optional<BankRow> found;
    try {
        // Bound as an integer, so the match is integer equality; ORDER BY the row id with LIMIT 1
        // picks the first match in stored order.
        m_lookup.bindInt(1, key);
        if (m_lookup.step())
            found = rowOf(m_lookup);
    } catch (const SqliteError &error) {
        fail(what(), error.message());
    }
    m_lookup.reset();   // the row is copied: hold no read lock between lookups
    return found;
}
