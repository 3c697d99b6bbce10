#include "SqliteConnection.h"

#include "SqliteError.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::open(const QString &path, Access access)
{
    close();
    // A URI, so that read-only and immutable are the file's own parameters; the path is
    // percent-encoded, so that '?', '#' and '%' in a folder name stay part of the name.
    QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // Each connection is used by one thread at a time: no per-call mutex.
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    switch (access) {
    case Access::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        uri += QStringLiteral("?mode=ro");
        break;
    case Access::ReadOnlyImmutable:
        flags |= SQLITE_OPEN_READONLY;
        uri += QStringLiteral("?mode=ro&immutable=1");
        break;
    case Access::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    const int code = sqlite3_open_v2(uri.toUtf8().constData(), &m_handle, flags, nullptr);
    if (code != SQLITE_OK) {
        const QString why = m_handle ? reason(code) : QStringLiteral("out of memory (SQLite code %1)").arg(code);
        close();
        throw SqliteError(why, code);
    }
}

void SqliteConnection::close() noexcept
{
    // sqlite3_close_v2 lets go even if a statement was forgotten; ours are all finalised first.
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

void SqliteConnection::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_handle, milliseconds);
}

void SqliteConnection::exec(const QString &sql)
{
    if (!m_handle)
        throw SqliteError(QStringLiteral("the database is not open"), SQLITE_MISUSE);
    const int code = sqlite3_exec(m_handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        throw SqliteError(reason(code), code);
}

QString SqliteConnection::reason(int code) const
{
    return QStringLiteral("%1 (SQLite code %2)").arg(QString::fromUtf8(sqlite3_errmsg(m_handle))).arg(code);
}
