/*
 * Runs one fixed, parameterised read-only statement over the bank and copies every result row into
 * BankRow values. It registers with BankDatabase as a client on construction and detaches on
 * destruction; its releaseStatements override finalizes the prepared statement. run() maps the
 * caller's names onto the declared ones, prepares the statement on first use and reads its column
 * names, binds every declared parameter, steps through the rows, and a scope guard resets the
 * statement on every exit, including a thrown failure.
 */
#include "BankQuery.h"

#include "SqliteError.h"

#include <core/KelvoError.h>

#include <QScopeGuard>

#include <algorithm>

BankQuery::BankQuery(BankDatabase &database, const BankSchema::QueryStatement &statement)
    : m_database(database),
      m_statement(statement)
{
    m_database.attach(this);
}

BankQuery::~BankQuery()
{
    releaseStatements();
    m_database.detach(this);
}

void BankQuery::fail(const QString &detail) const
{
    throw KelvoError(QStringLiteral("Cannot run the query on the table '%1' of the question bank '%2': %3")
                         .arg(m_statement.table, m_database.fileName(), detail));
}

void BankQuery::releaseStatements() noexcept
{
    m_query.finalize();
}

QVector<BankRow> BankQuery::run(const QMap<QString, int> &parameters)
{
    if (!m_database.connected())
        fail(QStringLiteral("the question bank is not open"));
    // By the statement's own spelling of each name; never set, a parameter runs as its design value, 0.
    QMap<QString, int> values;
    // Example: {"id": 5} matches the declared "ID" and is stored as values["ID"] = 5, so binding
    // later uses the statement's own spelling.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        const auto declared =
            std::find_if(m_statement.parameters.cbegin(), m_statement.parameters.cend(),
                         [&](const QString &name) { return name.compare(it.key(), Qt::CaseInsensitive) == 0; });
        if (declared == m_statement.parameters.cend())
            fail(QStringLiteral("the statement has no parameter ':%1'").arg(it.key()));
        // Two keys differing only in case both land on one declared name; QMap visits "Id" before
        // "id", so the value for "id" is the one kept.
        values.insert(*declared, it.value());
    }

    // Column names are read once, when the statement is prepared, and reused by every later run.
    if (!m_query.isPrepared()) {
        try {
            m_query = SqliteStatement(m_database.connection(), m_statement.sql, SqliteStatement::Lifetime::Reused);
        } catch (const SqliteError &error) {
            fail(error.message());
        }
        m_columnNames.clear();
        for (int i = 0; i < m_query.columnCount(); ++i)
            m_columnNames << m_query.columnName(i);
    }

    // Runs on every return and on every throw from fail(), so the statement never stays open after
    // run().
    const auto closed = qScopeGuard([this] { m_query.reset(); });
    QVector<BankRow> rows;
    try {
        // A stepped statement refuses new bindings until it is reset.
        m_query.reset();
        for (const QString &name : m_statement.parameters) {
            const int index = m_query.parameterIndex(QLatin1Char(':') + name);
            // A declared name the SQL text does not use has no index and is skipped.
            if (index > 0)
                m_query.bindInt(index, values.value(name, 0));
        }
        QList<int> kinds;
        while (m_query.step()) {
            QVariantList values;
            kinds.clear();
            for (int i = 0; i < m_columnNames.size(); ++i) {
                values << m_query.columnValue(i);
                kinds << int(m_query.columnType(i));
            }
            // Rows are counted from 1: the third row read becomes "row 3 of the result".
            rows.append(
                BankRow(values, kinds, m_statement.table, m_columnNames,
                        QStringLiteral("row ") + QString::number(rows.size() + 1) + QStringLiteral(" of the result"),
                        m_database.fileName()));
        }
    } catch (const SqliteError &error) {
        fail(error.message());
    }
    return rows;
}
