/*
 * Builds the readable names that findings and write errors use for a row. The name is the integer
 * id when the id cell holds one, otherwise the row's 1-based position.
 */
#include "BankContent.h"

bool cellInt(const QVariant &cell, qint64 &value)
{
    // Only a qlonglong cell counts, so a real or text id makes the callers fall back to "row N".
    if (cell.isNull() || cell.typeId() != QMetaType::LongLong)
        return false;
    value = cell.toLongLong();
    return true;
}

QString questionSubject(const QuestionRow &row, int rowIndex)
{
    qint64 id = 0;
    if (cellInt(row.id, id))
        return QStringLiteral("question %1").arg(id);
    return QStringLiteral("question row %1").arg(rowIndex + 1);
}

QString testSubject(const TestRow &row, int rowIndex)
{
    qint64 id = 0;
    if (cellInt(row.id, id))
        return QStringLiteral("test %1").arg(id);
    return QStringLiteral("test row %1").arg(rowIndex + 1);
}
