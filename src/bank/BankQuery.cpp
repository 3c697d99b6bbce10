#include "BankQuery.h"

#include "KelvoError.h"
#include "SqlErrorText.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace {

// The statement with its string literals and quoted names blanked out, so that a ':'
// or a FROM inside them is not taken for a parameter or a table.
QString withoutQuotedParts(const QString &sql)
{
    QString out = sql;
    QChar quote;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (quote.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
                quote = c;
        } else if (c == quote) {
            quote = QChar();
        } else {
            out[i] = QLatin1Char(' ');
        }
    }
    return out;
}

QStringList placeholderNames(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    QStringList names;
    auto it = re.globalMatch(withoutQuotedParts(sql));
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

QStringList tableNames(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("\\b(?:FROM|JOIN)\\s+[\"`]?([A-Za-z_]\\w*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

} // namespace

BankQuery::BankQuery(BankDatabase &database)
    : m_database(database)
{
    m_database.attach(this);
}

BankQuery::~BankQuery()
{
    releaseStatements();
    m_database.detach(this);
}

void BankQuery::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_placeholders = placeholderNames(sql);
    m_tables = tableNames(sql);
}

void BankQuery::setParamInteger(const QString &name, int value)
{
    for (auto it = m_params.begin(); it != m_params.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    }
    m_params.insert(name, value);
}

void BankQuery::fail(const QString &detail) const
{
    QString subject;
    if (m_tables.size() == 1)
        subject = QStringLiteral("on the table '%1' ").arg(m_tables.first());
    else if (m_tables.size() > 1)
        subject = QStringLiteral("on the tables '%1' ").arg(m_tables.join(QStringLiteral("', '")));
    throw KelvoError(QStringLiteral("Cannot run the query %1of the question bank '%2': %3")
                         .arg(subject, m_database.fileName(), detail));
}

void BankQuery::failAndClose(const QString &detail)
{
    releaseStatements();
    fail(detail);
}

void BankQuery::releaseStatements() noexcept
{
    m_query.reset();
    m_row.clear();
    m_columnNames.clear();
    m_active = false;
    m_eof = true;
    m_rowNumber = 0;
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
    if (m_sql.trimmed().isEmpty())
        fail(QStringLiteral("it has no statement"));
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        if (!m_placeholders.contains(it.key(), Qt::CaseInsensitive))
            fail(QStringLiteral("the statement has no parameter ':%1'").arg(it.key()));

    m_query = std::make_unique<QSqlQuery>(m_database.connection());
    m_query->setForwardOnly(true);
    if (!m_query->prepare(m_sql))
        failAndClose(sqlErrorReason(m_query->lastError()));
    m_active = true;
    execute();
}

void BankQuery::execute()
{
    for (const QString &name : m_placeholders) {
        QVariant value = 0;   // a parameter never set keeps its design value
        for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                value = it.value();
        m_query->bindValue(QLatin1Char(':') + name, value);
    }
    m_rowNumber = 0;
    if (!m_query->exec())
        failAndClose(sqlErrorReason(m_query->lastError()));
    const QSqlRecord record = m_query->record();
    m_columnNames.clear();
    for (int i = 0; i < record.count(); ++i)
        m_columnNames << record.fieldName(i);
    fetchRow();
}

void BankQuery::fetchRow()
{
    if (!m_query->next()) {
        // A damaged page ends next() like the end of the result; only the error tells.
        if (m_query->lastError().isValid())
            failAndClose(sqlErrorReason(m_query->lastError()));
        m_query->finish();
        m_row.clear();
        m_eof = true;
        return;
    }
    QVariantList row;
    row.reserve(m_columnNames.size());
    for (int i = 0; i < m_columnNames.size(); ++i)
        row << m_query->value(i);
    m_row = row;
    ++m_rowNumber;
    m_eof = false;
}

void BankQuery::close()
{
    releaseStatements();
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
    return BankField(m_row.at(position), m_tables.join(QLatin1Char(',')), m_columnNames.at(position),
                     QStringLiteral("row %1 of the result").arg(m_rowNumber), m_database.fileName());
}
