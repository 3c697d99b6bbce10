#include "BankTable.h"

#include "BankSettings.h"
#include "KelvoError.h"
#include "SqlErrorText.h"

#include <QSqlError>

#include <sqlite3.h>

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

// The reason of a failed SQLite call, worded as sqlErrorReason() words Qt's errors.
QString sqliteReason(sqlite3 *db, int code)
{
    return QStringLiteral("%1 (SQLite code %2)").arg(QString::fromUtf8(sqlite3_errmsg(db))).arg(code);
}

// A column of the statement's current row, as Qt's SQLite driver presents it, so that a
// located row reads exactly like a walked one.
QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    default: {
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(statement, column));
        return QVariant(QString(text, sqlite3_column_bytes16(statement, column) / int(sizeof(QChar))));
    }
    }
}

} // namespace

BankTable::BankTable(BankDatabase &database, const QString &tableName, const QStringList &columns)
    : m_database(database), m_tableName(tableName), m_columns(columns),
      m_idPosition(int(columns.indexOf(QStringLiteral("id")))),
      m_rowNoun(tableName == BankSettings::questionsTable() ? QStringLiteral("question")
                : tableName == BankSettings::testTable()    ? QStringLiteral("test")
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
    m_walk.reset();
    sqlite3_finalize(m_lookup);
    m_lookup = nullptr;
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
    const QSqlDatabase db = m_database.connection();

    QSqlQuery probe(db);
    probe.setForwardOnly(true);
    probe.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    probe.addBindValue(m_tableName);
    if (!probe.exec())
        fail(what, sqlErrorReason(probe.lastError()));
    if (!probe.next()) {
        if (probe.lastError().isValid())
            fail(what, sqlErrorReason(probe.lastError()));
        fail(what, QStringLiteral("the table does not exist"));
    }
    probe.finish();

    QStringList present;
    if (!probe.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(m_tableName))))
        fail(what, sqlErrorReason(probe.lastError()));
    while (probe.next())
        present << probe.value(1).toString();
    if (probe.lastError().isValid())
        fail(what, sqlErrorReason(probe.lastError()));
    probe.finish();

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
    if (!probe.exec(selectSql + QStringLiteral(" LIMIT 0"))) {
        const QString reason = sqlErrorReason(probe.lastError());
        if (reason.contains(rowIdName, Qt::CaseInsensitive))
            fail(what, QStringLiteral("it is a WITHOUT ROWID table, which has no stored row order"));
        fail(what, reason);
    }
    probe.finish();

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
    if (!m_walk || m_walkIsContinuation != afterCurrentRow) {
        m_walk = std::make_unique<QSqlQuery>(m_database.connection());
        // Row by row: a large table is never held in memory as a whole.
        m_walk->setForwardOnly(true);
        const QString sql = m_selectSql
                            + (afterCurrentRow ? QStringLiteral(" WHERE %1 > ?").arg(m_rowIdName) : QString())
                            + QStringLiteral(" ORDER BY %1").arg(m_rowIdName);
        if (!m_walk->prepare(sql))
            fail(what, sqlErrorReason(m_walk->lastError()));
        m_walkIsContinuation = afterCurrentRow;
    }
    if (afterCurrentRow)
        m_walk->bindValue(0, m_rowId);
    m_continueAfterRow = false;
    if (!m_walk->exec())
        fail(what, sqlErrorReason(m_walk->lastError()));
    if (!fetchRow(*m_walk, what)) {
        m_row.clear();
        m_eof = true;
    }
}

bool BankTable::fetchRow(QSqlQuery &query, const QString &what)
{
    if (!query.next()) {
        // A damaged page ends next() like the end of the data; only the error tells them apart.
        if (query.lastError().isValid())
            fail(what, sqlErrorReason(query.lastError()));
        query.finish();
        return false;
    }
    QVariantList row;
    row.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        row << query.value(i);
    m_rowId = query.value(m_columns.size()).toLongLong();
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
    if (!fetchRow(*m_walk, QStringLiteral("read"))) {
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
    sqlite3 *db = m_database.nativeHandle();
    if (!m_lookup || m_lookupColumn != keyColumn) {
        if (!containsName(m_columns, keyColumn))
            fail(what(), QStringLiteral("'%1' is not one of its columns").arg(keyColumn));
        sqlite3_finalize(m_lookup);
        m_lookup = nullptr;
        m_lookupColumn.clear();
        const QByteArray sql = (m_selectSql
                                + QStringLiteral(" WHERE %1 = ? ORDER BY %2 LIMIT 1").arg(quoteIdentifier(keyColumn), m_rowIdName))
                                   .toUtf8();
        const int prepared = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_lookup,
                                                nullptr);
        if (prepared != SQLITE_OK) {
            sqlite3_finalize(m_lookup);
            m_lookup = nullptr;
            fail(what(), sqliteReason(db, prepared));
        }
        m_lookupColumn = keyColumn;
    }

    sqlite3_bind_int(m_lookup, 1, key);
    const int stepped = sqlite3_step(m_lookup);
    if (stepped == SQLITE_DONE) {
        sqlite3_reset(m_lookup);
        return false;   // a miss leaves the current row as it was
    }
    if (stepped != SQLITE_ROW) {
        sqlite3_reset(m_lookup);
        fail(what(), sqliteReason(db, stepped));
    }
    QVariantList row;
    row.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        row << columnValue(m_lookup, i);
    m_rowId = sqlite3_column_int64(m_lookup, int(m_columns.size()));
    m_row = row;
    m_eof = false;
    sqlite3_reset(m_lookup);   // the row is copied: hold no read lock between lookups
    m_continueAfterRow = true;
    return true;
}
