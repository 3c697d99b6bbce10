/*
 * Formats a finding as one printed line. The line and column are added only for a valid mark, and
 * an empty subject is left out, as in source findings.
 */
#include "Finding.h"

QString Finding::format(const QString &fileName) const
{
    QString where = fileName;
    if (mark.isValid())
        where += QStringLiteral(":%1:%2").arg(mark.line).arg(mark.column);
    const QString level = severity == Error ? QStringLiteral("error") : QStringLiteral("warning");
    if (subject.isEmpty())
        return QStringLiteral("%1: %2: %3").arg(where, level, message);
    return QStringLiteral("%1: %2: %3: %4").arg(where, level, subject, message);
}
