#pragma once

#include "BankField.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class BankDatabase;

// A table of the bank, read in its stored order (SQLite's rowid order), its columns
// presented at the declared positions.
class BankTable
{
public:
    BankTable(BankDatabase &database, const QString &tableName, const QStringList &columns);
    ~BankTable();

    const QString &tableName() const { return m_tableName; }

    // Activate: checks that the table exists and has every declared column (KelvoError
    // naming the bank file and the table, or the missing column), then stands on the first
    // row (or past the end when empty). Activating an active table does nothing.
    void open();
    // Deactivate; does nothing when inactive.
    void close();
    bool active() const { return m_active; }

    // Row navigation in stored order. Any failure of the store (a damaged page) throws
    // KelvoError naming the file and the table.
    void first();
    void next();
    bool eof() const;

    // The column at `position` of the current row. Throws when there is no current row.
    BankField field(int position) const;

    // Moves to the row whose keyColumn equals key (equality on integers; the first in stored
    // order when several match). Returns false when no row matches; the current row is then
    // undefined. Reuses one prepared statement.
    bool locate(const QString &keyColumn, int key);

private:
    void fetchRow(QSqlQuery &query);
    [[noreturn]] void fail(const QString &what, const QString &detail) const;

    BankDatabase &m_database;
    QString m_tableName;
    QStringList m_columns;
    bool m_active = false;
    bool m_eof = true;
    QVariantList m_row;
    std::unique_ptr<QSqlQuery> m_walk;
    std::unique_ptr<QSqlQuery> m_lookup;
    QString m_lookupColumn;
};
