#pragma once

#include "BankField.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// One row of a table or of a query's result, copied out of the store: its columns at
// their declared positions, each read through BankField's conversions.
class BankRow
{
public:
    BankRow() = default;
    // `kinds` holds each cell's storage class (BankField::Kind).
    BankRow(const QVariantList &values, const QList<int> &kinds, const QString &table, const QStringList &columns,
            const QString &rowKey, const QString &fileName);

    int size() const { return int(m_values.size()); }
    // The column at `position`. Throws KelvoError naming the table when there is none.
    BankField field(int position) const;
    // "question 17", "test 3" or "row 2 of the result", as messages name the row.
    const QString &rowKey() const { return m_rowKey; }

private:
    QVariantList m_values;
    QList<int> m_kinds;
    QString m_table;
    QStringList m_columns;
    QString m_rowKey;
    QString m_fileName;
};
