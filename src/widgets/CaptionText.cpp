#include "CaptionText.h"

QString displayCaption(const QString &caption)
{
    QString s = caption;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('&'), QLatin1String("&&"));
    return s;
}
