/*
 * Builds an error's text from SQLite's message, else the driver's, else "unknown error", adding
 * the native code unless it is empty or "-1".
 */
#include "SqlErrorText.h"

QString sqlErrorReason(const QSqlError &error)
{
    QString reason = error.databaseText().trimmed();
    if (reason.isEmpty())
        reason = error.driverText().trimmed();
    if (reason.isEmpty())
        reason = QStringLiteral("unknown error");
    const QString code = error.nativeErrorCode();
    if (!code.isEmpty() && code != QLatin1String("-1"))
        reason += QStringLiteral(" (SQLite code %1)").arg(code);
    return reason;
}
