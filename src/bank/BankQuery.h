#pragma once

#include "BankDatabase.h"
#include "BankRow.h"
#include "BankSchema.h"
#include "SqliteStatement.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// A fixed read-only query over the bank with named integer parameters (":ID").
class BankQuery : private BankDatabase::Client
{
public:
    BankQuery(BankDatabase &database, const BankSchema::QueryStatement &statement);
    ~BankQuery();
    BankQuery(const BankQuery &) = delete;
    BankQuery &operator=(const BankQuery &) = delete;

    // Runs the statement and returns every row of its result, in the order they come.
    // Parameters go by name without the ':', matched ignoring case; one of the statement's
    // that is not given runs as 0. Throws KelvoError naming the bank file and the
    // statement's table, also for a name the statement lacks. Whatever happens, the
    // statement is closed (reset) when run() returns.
    QVector<BankRow> run(const QMap<QString, int> &parameters = {});
    // True while a run holds the statement open: never, between two calls.
    bool active() const { return m_query.isBusy(); }

private:
    void releaseStatements() noexcept override;
    [[noreturn]] void fail(const QString &detail) const;

    BankDatabase &m_database;
    BankSchema::QueryStatement m_statement;
    QStringList m_columnNames;
    // Prepared at the first run and kept until the connection closes: every attempt runs it.
    SqliteStatement m_query;
};
