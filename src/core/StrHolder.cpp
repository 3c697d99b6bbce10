/*
 * Implements StrHolder on two parallel lists, the strings and their attached QVariant objects.
 * Every mutator keeps the two lists the same length, so one index addresses both.
 */
#include "StrHolder.h"

#include "KelvoError.h"
#include "TextLines.h"

namespace {

void checkIndex(int index, int count)
{
    // Indexes are zero-based, and the message reports both the index and the count.
    if (index < 0 || index >= count)
        throw KelvoError(QStringLiteral("String list index %1 is out of bounds (the list holds %2 items)")
                             .arg(index).arg(count));
}

} // namespace

QString StrHolder::get(int index) const
{
    checkIndex(index, count());
    return m_strings.at(index);
}

void StrHolder::put(int index, const QString &value)
{
    checkIndex(index, count());
    m_strings[index] = value;
}

int StrHolder::add(const QString &value)
{
    return addObject(value, QVariant());
}

int StrHolder::addObject(const QString &value, const QVariant &object)
{
    m_strings.append(value);
    m_objects.append(object);
    return int(m_strings.size() - 1);
}

QVariant StrHolder::object(int index) const
{
    checkIndex(index, count());
    return m_objects.at(index);
}

void StrHolder::setText(const QString &text)
{
    m_strings = splitTextLines(text);
    // The attachments are replaced by empty QVariants, one per line, so earlier attachments are
    // lost.
    m_objects = QVector<QVariant>(m_strings.size());
}

QString StrHolder::text() const
{
    QString result;
    for (const QString &s : m_strings) {
        result += s;
        // Every string, the last included, gets a trailing CR LF. An empty holder gives an empty
        // string, and a holder of one "a" gives "a\r\n".
        result += QLatin1String("\r\n");
    }
    return result;
}

void StrHolder::clear()
{
    m_strings.clear();
    m_objects.clear();
}
