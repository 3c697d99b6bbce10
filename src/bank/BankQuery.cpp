#include "BankQuery.h"

#include "KelvoError.h"
#include "SqliteError.h"

BankQuery::BankQuery(BankDatabase &database, const BankSchema::QueryStatement &statement)
    : m_database(database), m_statement(statement)
{
    m_database.attach(this);
}

BankQuery::~BankQuery()
{
    releaseStatements();
    m_database.detach(this);
}

void BankQuery::setParamInteger(const QString &name, int value)
{
    for (const QString &declared : m_statement.parameters) {
        if (declared.compare(name, Qt::CaseInsensitive) == 0) {
            m_params.insert(declared, value);
            return;
        }
    }
    m_params.insert(name, value);   // refused at open(), which says so
}

void BankQuery::fail(const QString &detail) const
{
    throw KelvoError(QStringLiteral("Cannot run the query on the table '%1' of the question bank '%2': %3")
                         .arg(m_statement.table, m_database.fileName(), detail));
}

void BankQuery::failAndClose(const QString &detail)
{
    close();
    fail(detail);
}

void BankQuery::releaseStatements() noexcept
{
    m_query.finalize();
    close();
}

void BankQuery::requireActive() const
{
    if (!m_active)
        fail(QStringLiteral("the query is not open"));
}

void BankQuery::open()
{
    if (m_active)
        return;
    if (!m_database.connected())
        fail(QStringLiteral("the question bank is not open"));
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        if (!m_statement.parameters.contains(it.key()))
            fail(QStringLiteral("the statement has no parameter ':%1'").arg(it.key()));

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
    m_active = true;
    execute();
}

void BankQuery::execute()
{
    m_query.reset();
    try {
        for (const QString &name : m_statement.parameters) {
            const int index = m_query.parameterIndex(QLatin1Char(':') + name);
            if (index > 0)
                m_query.bindInt(index, m_params.value(name, 0));   // never set: its design value, 0
        }
    } catch (const SqliteError &error) {
        failAndClose(error.message());
    }
    m_rowNumber = 0;
    fetchRow();
}

void BankQuery::fetchRow()
{
    try {
        if (!m_query.step()) {
            m_query.reset();
            m_row.clear();
            m_eof = true;
            return;
        }
    } catch (const SqliteError &error) {
        failAndClose(error.message());
    }
    QVariantList row;
    row.reserve(m_columnNames.size());
    for (int i = 0; i < m_columnNames.size(); ++i)
        row << m_query.columnValue(i);
    m_row = row;
    ++m_rowNumber;
    m_eof = false;
}

void BankQuery::close()
{
    m_query.reset();   // the statement stays prepared for the next run
    m_row.clear();
    m_active = false;
    m_eof = true;
    m_rowNumber = 0;
}

void BankQuery::first()
{
    requireActive();
    execute();
}

void BankQuery::next()
{
    requireActive();
    if (!m_eof)
        fetchRow();
}

bool BankQuery::eof() const
{
    return !m_active || m_eof;
}

BankField BankQuery::field(int position) const
{
    requireActive();
    if (m_eof)
        fail(QStringLiteral("there is no current row"));
    if (position < 0 || position >= m_row.size())
        fail(QStringLiteral("there is no column at position %1 (the result has %2 columns)")
                 .arg(position)
                 .arg(m_row.size()));
    return BankField(m_row.at(position), m_statement.table, m_columnNames.at(position),
                     QStringLiteral("row %1 of the result").arg(m_rowNumber), m_database.fileName());
}
