#pragma once

#include "BankDatabase.h"
#include "BankField.h"
#include "BankSchema.h"
#include "SqliteStatement.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A fixed read-only query over the bank with named integer parameters (":ID").
class BankQuery : private BankDatabase::Client
{
public:
    BankQuery(BankDatabase &database, const BankSchema::QueryStatement &statement);
    ~BankQuery();
    BankQuery(const BankQuery &) = delete;
    BankQuery &operator=(const BankQuery &) = delete;

    const QString &sql() const { return m_statement.sql; }
    // Name without the ':', matched ignoring case. A parameter of the statement that was
    // never set runs as 0; setting a name the statement lacks fails at open().
    void setParamInteger(const QString &name, int value);

    // Runs the statement and stands on the first row. Throws KelvoError naming the bank
    // file and the statement's table on failure; the query is then closed. Opening an
    // open query does nothing.
    void open();
    void close();                     // does nothing when closed
    bool active() const { return m_active; }
    void first();
    void next();
    bool eof() const;
    BankField field(int position) const;

private:
    void releaseStatements() noexcept override;
    void requireActive() const;
    void execute();
    void fetchRow();
    [[noreturn]] void fail(const QString &detail) const;
    [[noreturn]] void failAndClose(const QString &detail);

    BankDatabase &m_database;
    BankSchema::QueryStatement m_statement;
    QMap<QString, int> m_params;   // by the statement's own spelling of the name
    bool m_active = false;
    bool m_eof = true;
    QVariantList m_row;
    QStringList m_columnNames;
    int m_rowNumber = 0;           // 1-based position of the current row in the result
    // Prepared at the first run and kept until the connection closes: every attempt runs it.
    SqliteStatement m_query;
};
