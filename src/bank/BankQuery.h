#pragma once

#include "BankField.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

class BankDatabase;

// A read-only query over the bank with named integer parameters (":ID").
class BankQuery
{
public:
    explicit BankQuery(BankDatabase &database);
    ~BankQuery();

    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    void setParamInteger(const QString &name, int value);   // name without the ':'

    // Runs the statement and stands on the first row. Throws KelvoError naming the bank
    // file and the statement's table on failure.
    void open();
    void close();                     // does nothing when closed
    bool active() const { return m_active; }
    void first();
    void next();
    bool eof() const;
    BankField field(int position) const;

private:
    void fetchRow();

    BankDatabase &m_database;
    QString m_sql;
    QVariantMap m_params;
    bool m_active = false;
    bool m_eof = true;
    QVariantList m_row;
    std::unique_ptr<QSqlQuery> m_query;
};
