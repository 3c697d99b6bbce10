/*
 * Holds one row copied out of the store, with the table, column names, row key and file name that
 * messages need, and hands out each cell as a BankField carrying all of these together with its
 * storage class.
 */
#include "BankRow.h"

#include <core/KelvoError.h>

BankRow::BankRow(const QVariantList &values, const QList<int> &kinds, const QString &table, const QStringList &columns,
                 const QString &rowKey, const QString &fileName)
    : m_values(values),
      m_kinds(kinds),
      m_table(table),
      m_columns(columns),
      m_rowKey(rowKey),
      m_fileName(fileName)
{
}

BankField BankRow::field(int position) const
{
    if (position < 0 || position >= m_values.size())
        throw KelvoError(QStringLiteral("Cannot read the table '%1' of the question bank '%2': there is no column at "
                                        "position %3 (it has %4 columns)")
                             .arg(m_table, m_fileName)
                             .arg(position)
                             .arg(m_values.size()));
    // QList::value gives an empty column name, or Kind::Null, when those lists are shorter than
    // the values, instead of reading past their end.
    return BankField(m_values.at(position), m_table, m_columns.value(position), m_rowKey, m_fileName,
                     BankField::Kind(m_kinds.value(position, int(BankField::Kind::Null))));
}
