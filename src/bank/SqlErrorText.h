#pragma once

#include <QSqlError>
#include <QString>

// SQLite's own reason for a failure, with its result code, for error messages:
// "file is not a database (SQLite code 26)". Falls back to the driver's text.
QString sqlErrorReason(const QSqlError &error);
