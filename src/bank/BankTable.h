#pragma once

#include "BankDatabase.h"
#include "BankField.h"
#include "SqliteStatement.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// A table of the bank, read in its stored order (SQLite's rowid order), its columns
// presented at the declared positions.
class BankTable : private BankDatabase::Client
{
public:
    BankTable(BankDatabase &database, const QString &tableName, const QStringList &columns);
    ~BankTable();
    BankTable(const BankTable &) = delete;
    BankTable &operator=(const BankTable &) = delete;

    const QString &tableName() const { return m_tableName; }

    // Activate: checks that the table exists and has every declared column (KelvoError
    // naming the bank file and the table, or the missing column), then stands on the first
    // row (or past the end when empty). Activating an active table does nothing.
    void open();
    // Deactivate; does nothing when inactive.
    void close();
    bool active() const { return m_active; }

    // Row navigation in stored order. Any failure of the store (a damaged page) throws
    // KelvoError naming the file and the table. next() after a successful locate()
    // goes on from the located row.
    void first();
    void next();
    bool eof() const;

    // The column at `position` of the current row. Throws when there is no current row.
    BankField field(int position) const;

    // Moves to the row whose keyColumn equals key (equality on integers; the first in stored
    // order when several match). Returns false when no row matches; the current row is then
    // left as it was. Reuses one prepared statement.
    bool locate(const QString &keyColumn, int key);

private:
    void releaseStatements() noexcept override;
    void requireActive(const QString &what) const;
    void startWalk(bool afterCurrentRow);
    // Takes the statement's next row as the current row; false at the end. Throws on a read failure.
    bool fetchRow(SqliteStatement &statement, const QString &what);
    QString rowKey() const;
    [[noreturn]] void fail(const QString &what, const QString &detail) const;

    BankDatabase &m_database;
    QString m_tableName;
    QStringList m_columns;
    int m_idPosition;           // of the "id" column, -1 when there is none; names rows in messages
    QString m_rowNoun;          // "question 17", "test 3", "id 5"
    QString m_selectSql;        // declared columns, then the row id; no clause
    QString m_rowIdName;        // the name by which the row id is selected and ordered
    bool m_active = false;
    bool m_eof = true;
    QVariantList m_row;
    qlonglong m_rowId = 0;
    bool m_walkIsContinuation = false;
    bool m_continueAfterRow = false;
    SqliteStatement m_walk;
    // Prepared once: the review grid looks up every question of a test.
    SqliteStatement m_lookup;
    QString m_lookupColumn;
};
