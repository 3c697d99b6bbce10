#pragma once

#include "BankDatabase.h"
#include "BankRow.h"
#include "SqliteStatement.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// A table of the bank, read in its stored order (SQLite's rowid order), its columns
// presented at the declared positions. Reads hand back rows as values; nothing is kept
// between them but the prepared lookup.
class BankTable : private BankDatabase::Client
{
public:
    BankTable(BankDatabase &database, const QString &tableName, const QStringList &columns);
    ~BankTable();
    BankTable(const BankTable &) = delete;
    BankTable &operator=(const BankTable &) = delete;

    const QString &tableName() const { return m_tableName; }

    // Activate: checks that the table exists and has every declared column (KelvoError
    // naming the bank file and the table, or the missing column). Activating an active
    // table does nothing.
    void open();
    // Deactivate; does nothing when inactive.
    void close();
    bool active() const { return m_active; }

    // Text cells as the bytes stored (a QByteArray), for a reader that checks their encoding;
    // otherwise they are decoded as UTF-8.
    void setTextAsBytes(bool on) { m_textAsBytes = on; }

    // Hands every row to `visit`, in stored order, one at a time: a large table is never held
    // in memory as a whole. A failure of the store (a damaged page) throws KelvoError naming
    // the file and the table; the rows handed over before it stay handed over. An exception
    // from `visit` ends the walk and travels on.
    void forEachRow(const std::function<void(const BankRow &row)> &visit);
    // Every row, in stored order.
    QVector<BankRow> rows();

    // The row whose keyColumn equals key (equality on integers; the first in stored order
    // when several match), or nothing. Reuses one prepared statement.
    std::optional<BankRow> findRow(const QString &keyColumn, int key);

    // The columns `table` has in the store, in their stored order; empty when there is no
    // such table (its name compared ignoring case, as SQLite does). Throws SqliteError.
    static QStringList storedColumns(SqliteConnection &connection, const QString &table);

private:
    void releaseStatements() noexcept override;
    void requireActive(const QString &what) const;
    BankRow rowOf(const SqliteStatement &statement) const;
    [[noreturn]] void fail(const QString &what, const QString &detail) const;

    BankDatabase &m_database;
    QString m_tableName;
    QStringList m_columns;
    int m_idPosition;      // of the "id" column, -1 when there is none; names rows in messages
    QString m_rowNoun;     // "question 17", "test 3", "id 5"
    QString m_selectSql;   // declared columns, then the row id; no clause
    QString m_rowIdName;   // the name by which the row id is selected and ordered
    bool m_active = false;
    bool m_textAsBytes = false;
    // Prepared once: the review grid looks up every question of a test.
    SqliteStatement m_lookup;
    QString m_lookupColumn;
};
