#pragma once

#include "SqliteStatement.h"

#include <QString>
#include <QVariant>

// One column of the current row, with the conversions readers rely on.
class BankField
{
public:
    // SQLite's storage class of the value.
    using Kind = SqliteStatement::ColumnType;

    BankField() = default;
    // `fileName`, when given, is the bank file the value came from, named in error messages.
    BankField(const QVariant &value, const QString &table, const QString &column, const QString &rowKey,
              const QString &fileName = QString(), Kind kind = Kind::Null);

    // Text as stored; an integer gives its decimal digits; a null gives "".
    QString asString() const;
    // The integer value; a null gives 0. A value that is not an integer (text, a real, a blob,
    // or out of the 32-bit range) throws KelvoError naming the table, column and row.
    int asInteger() const;
    bool isNull() const { return m_value.isNull(); }
    const QVariant &value() const { return m_value; }
    // The storage class the value had in the store (Null for a field made without one).
    Kind kind() const { return m_kind; }

private:
    QVariant m_value;
    QString m_table;
    QString m_column;
    QString m_rowKey;   // e.g. "id 17" or "row 3", for messages
    QString m_fileName;
    Kind m_kind = Kind::Null;
};
