#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// An ordered list of strings, each with an optional attached object (a value
// held in a QVariant; the holder owns nothing it points to). Unsorted,
// duplicates accepted. setText() cuts the text into lines like splitTextLines().
class StrHolder
{
public:
    int count() const { return m_strings.size(); }
    QString get(int index) const;               // throws KelvoError when out of range
    void put(int index, const QString &value);  // throws KelvoError when out of range
    int add(const QString &value);
    int addObject(const QString &value, const QVariant &object);
    QVariant object(int index) const;           // throws KelvoError when out of range
    void setText(const QString &text);
    QString text() const;                       // the strings joined by CR LF, each followed by one
    void clear();                               // drops the entries; attached objects are not freed
    const QStringList &strings() const { return m_strings; }

private:
    QStringList m_strings;
    QVector<QVariant> m_objects;
};
