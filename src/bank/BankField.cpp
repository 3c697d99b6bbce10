/*
 * Holds one value read from the bank together with the table, column, row key and file it came
 * from, so that a failed conversion can say exactly where the bad value lies. asString turns any
 * stored type into text, while asInteger accepts only whole numbers within the 32-bit range and
 * otherwise throws KelvoError. A null value gives an empty string or 0 rather than an error.
 */
#include "BankField.h"

#include <core/KelvoError.h>
#include <core/StrictInt.h>

#include <QByteArray>
#include <QMetaType>

#include <cmath>
#include <limits>

namespace {

// Memo columns can be long: quote enough of a bad value to recognise it.
QString quoted(const QString &text)
{
    // A 100-character value is shown as its first 40 characters, then "...' (100 characters)".
    const int shown = 40;
    if (text.size() <= shown)
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    return QLatin1Char('\'') + text.left(shown) + QStringLiteral("...' (%1 characters)").arg(text.size());
}

}   // namespace

BankField::BankField(const QVariant &value, const QString &table, const QString &column, const QString &rowKey,
                     const QString &fileName, Kind kind)
    : m_value(value),
      m_table(table),
      m_column(column),
      m_rowKey(rowKey),
      m_fileName(fileName),
      m_kind(kind)
{
}

QString BankField::asString() const
{
    // Callers cannot tell a null apart from an empty text.
    if (m_value.isNull())
        return QString();
    switch (m_value.metaType().id()) {
    case QMetaType::QString:
        return m_value.toString();
    case QMetaType::LongLong:
        return QString::number(m_value.toLongLong());
    case QMetaType::Int:
        return QString::number(m_value.toInt());
    case QMetaType::QByteArray:
        // A blob holding text: the bank's text is UTF-8.
        return QString::fromUtf8(m_value.toByteArray());
    default:
        return m_value.toString();
    }
}

int BankField::asInteger() const
{
    if (m_value.isNull())
        return 0;

    // Every question shown and every row of the review grid reads an integer: the message is
    // made only for a value that fails.
    const auto subject = [this] {
        // The subject reads as "table.column of rowKey", with the file added only when a file name
        // is set.
        QString text = QStringLiteral("%1.%2 of %3").arg(m_table, m_column, m_rowKey);
        if (!m_fileName.isEmpty())
            text += QStringLiteral(" in the question bank '%1'").arg(m_fileName);
        return text;
    };
    const auto notAnInteger = [&subject](const QString &shown) {
        return KelvoError(QStringLiteral("%1 is not an integer: %2").arg(subject(), shown));
    };
    const auto outOfRange = [&subject](const QString &shown) {
        return KelvoError(QStringLiteral("%1 is outside the 32-bit integer range: %2").arg(subject(), shown));
    };

    switch (m_value.metaType().id()) {
    case QMetaType::Int:
        return m_value.toInt();
    case QMetaType::LongLong: {
        const qlonglong v = m_value.toLongLong();
        // For example, 2147483648 is refused here as out of range rather than wrapped.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw outOfRange(QString::number(v));
        return int(v);
    }
    case QMetaType::Double: {
        const double v = m_value.toDouble();
        const QString shown = QString::number(v, 'g', 17);
        // Non-finite values are checked before the range test, so 3.0 returns 3 while 3.5, NaN and
        // infinity are refused as not integers; 17 significant digits show the exact double.
        if (!std::isfinite(v) || std::trunc(v) != v)
            throw notAnInteger(shown);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw outOfRange(shown);
        return int(v);
    }
    case QMetaType::QString: {
        const QString text = m_value.toString();
        int v = 0;
        if (!tryStrToIntStrict(text, v))
            throw notAnInteger(quoted(text));
        return v;
    }
    case QMetaType::QByteArray:
        // The error gives only the size of a blob, since its bytes need not be text.
        throw notAnInteger(QStringLiteral("a blob of %1 bytes").arg(m_value.toByteArray().size()));
    default:
        // Any other type is refused, and its text form is quoted in the error.
        throw notAnInteger(quoted(m_value.toString()));
    }
}
