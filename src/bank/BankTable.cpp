#include "BankTable.h"

#include "BankSchema.h"
#include "KelvoError.h"
#include "SqliteError.h"

namespace {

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

} // namespace

BankTable::BankTable(BankDatabase &database, const QString &tableName, const QStringList &columns)
    : m_database(database), m_tableName(tableName), m_columns(columns),
      m_idPosition(int(columns.indexOf(QStringLiteral("id")))),
      m_rowNoun(tableName == BankSchema::questionsTable() ? QStringLiteral("question")
                : tableName == BankSchema::testTable()    ? QStringLiteral("test")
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

void BankTable::releaseStatements() noexcept
{
    m_walk.finalize();
    m_lookup.finalize();
    m_lookupColumn.clear();
    m_row.clear();
    m_active = false;
    m_eof = true;
    m_continueAfterRow = false;
}

void BankTable::requireActive(const QString &what) const
{
    if (!m_active)
        fail(what, QStringLiteral("the table is not open"));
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
        SqliteStatement exists(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        exists.bindText(1, m_tableName);
        if (!exists.step())
            fail(what, QStringLiteral("the table does not exist"));
        SqliteStatement columns(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(m_tableName)));
        while (columns.step())
            present << columns.columnText(1);
    } catch (const SqliteError &error) {
        fail(what, error.message());
    }

    QStringList missing;
    for (const QString &column : m_columns)
        if (!containsName(present, column))
            missing << QLatin1Char('\'') + column + QLatin1Char('\'');
    if (missing.size() == 1)
        fail(what, QStringLiteral("column %1 is missing").arg(missing.first()));
    if (!missing.isEmpty())
        fail(what, QStringLiteral("columns %1 are missing").arg(missing.join(QStringLiteral(", "))));

    // The stored order is the row id's. A column of the table may shadow one of its
    // names, so take the first name that still means the row id.
    QString rowIdName;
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
    selected << rowIdName;
    const QString selectSql = QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")),
                                                                     quoteIdentifier(m_tableName));
    try {
        SqliteStatement probe(db, selectSql + QStringLiteral(" LIMIT 0"));
    } catch (const SqliteError &error) {
        if (error.message().contains(rowIdName, Qt::CaseInsensitive))
            fail(what, QStringLiteral("it is a WITHOUT ROWID table, which has no stored row order"));
        fail(what, error.message());
    }

    m_selectSql = selectSql;
    m_rowIdName = rowIdName;
    m_active = true;
    try {
        startWalk(false);
    } catch (...) {
        releaseStatements();
        throw;
    }
}

void BankTable::close()
{
    releaseStatements();
}

void BankTable::startWalk(bool afterCurrentRow)
{
    const QString what = QStringLiteral("read");
    try {
        if (!m_walk.isPrepared() || m_walkIsContinuation != afterCurrentRow) {
            // Row by row: a large table is never held in memory as a whole.
            const QString sql = m_selectSql
                                + (afterCurrentRow ? QStringLiteral(" WHERE %1 > ?").arg(m_rowIdName) : QString())
                                + QStringLiteral(" ORDER BY %1").arg(m_rowIdName);
            m_walk.finalize();
            m_walk = SqliteStatement(m_database.connection(), sql, SqliteStatement::Lifetime::Reused);
            m_walkIsContinuation = afterCurrentRow;
        }
        m_walk.reset();
        if (afterCurrentRow)
            m_walk.bindInt(1, m_rowId);
    } catch (const SqliteError &error) {
        fail(what, error.message());
    }
    m_continueAfterRow = false;
    if (!fetchRow(m_walk, what)) {
        m_row.clear();
        m_eof = true;
    }
}

bool BankTable::fetchRow(SqliteStatement &statement, const QString &what)
{
    try {
        if (!statement.step()) {
            statement.reset();   // hold no read lock past the end
            return false;
        }
    } catch (const SqliteError &error) {
        fail(what, error.message());
    }
    QVariantList row;
    row.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        row << statement.columnValue(i);
    m_rowId = statement.columnInt64(int(m_columns.size()));
    m_row = row;
    m_eof = false;
    return true;
}

void BankTable::first()
{
    requireActive(QStringLiteral("read"));
    startWalk(false);
}

void BankTable::next()
{
    requireActive(QStringLiteral("read"));
    if (m_eof)
        return;
    if (m_continueAfterRow) {
        startWalk(true);
        return;
    }
    if (!fetchRow(m_walk, QStringLiteral("read"))) {
        m_row.clear();
        m_eof = true;
    }
}

bool BankTable::eof() const
{
    return !m_active || m_eof;
}

QString BankTable::rowKey() const
{
    if (m_idPosition >= 0 && m_idPosition < m_row.size() && !m_row.at(m_idPosition).isNull())
        return m_rowNoun + QLatin1Char(' ') + m_row.at(m_idPosition).toString();
    return QStringLiteral("rowid %1").arg(m_rowId);
}

BankField BankTable::field(int position) const
{
    const QString what = QStringLiteral("read");
    requireActive(what);
    if (m_eof)
        fail(what, QStringLiteral("there is no current row"));
    if (position < 0 || position >= m_columns.size())
        fail(what, QStringLiteral("there is no column at position %1 (it has %2 columns)").arg(position).arg(m_columns.size()));
    return BankField(m_row.at(position), m_tableName, m_columns.at(position), rowKey(), m_database.fileName());
}

bool BankTable::locate(const QString &keyColumn, int key)
{
    // On the hot path (every question shown, every row of the review grid): the message is
    // made only when it is needed, the statement prepared once.
    const auto what = [&] { return QStringLiteral("look up %1 %2 in").arg(keyColumn).arg(key); };
    if (!m_active)
        requireActive(what());
    if (!m_lookup.isPrepared() || m_lookupColumn != keyColumn) {
        if (!containsName(m_columns, keyColumn))
            fail(what(), QStringLiteral("'%1' is not one of its columns").arg(keyColumn));
        m_lookup.finalize();
        m_lookupColumn.clear();
        try {
            m_lookup = SqliteStatement(m_database.connection(),
                                       m_selectSql
                                           + QStringLiteral(" WHERE %1 = ? ORDER BY %2 LIMIT 1")
                                                 .arg(quoteIdentifier(keyColumn), m_rowIdName),
                                       SqliteStatement::Lifetime::Reused);
        } catch (const SqliteError &error) {
            fail(what(), error.message());
        }
        m_lookupColumn = keyColumn;
    }

    try {
        m_lookup.bindInt(1, key);
        if (!m_lookup.step()) {
            m_lookup.reset();
            return false;   // a miss leaves the current row as it was
        }
    } catch (const SqliteError &error) {
        fail(what(), error.message());
    }
    QVariantList row;
    row.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        row << m_lookup.columnValue(i);
    m_rowId = m_lookup.columnInt64(int(m_columns.size()));
    m_row = row;
    m_eof = false;
    m_lookup.reset();   // the row is copied: hold no read lock between lookups
    m_continueAfterRow = true;
    return true;
}
