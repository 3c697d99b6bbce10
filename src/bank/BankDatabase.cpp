#include "BankDatabase.h"

#include "KelvoError.h"
#include "SqlErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace {

// Read-only, so that a missing file is never created and nothing can be written; a
// short busy timeout, so that a bank locked by a writer gives an error instead of a hang.
const char *const kConnectOptions = "QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=300";

// Bytes 18 and 19 of an SQLite header are the write and read format versions: 2 is WAL.
bool isWalHeader(const QByteArray &header)
{
    return header.size() >= 20 && header.startsWith(QByteArray("SQLite format 3", 16))
           && (header.at(18) == 2 || header.at(19) == 2);
}

QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("kelvo-bank-%1").arg(++counter);
}

} // namespace

BankDatabase::BankDatabase()
    : m_connectionName(uniqueConnectionName())
{
}

BankDatabase::~BankDatabase()
{
    close();
}

void BankDatabase::setFileName(const QString &path)
{
    m_fileName = path;
}

void BankDatabase::failOpen(const QString &reason)
{
    throw KelvoError(QStringLiteral("Cannot open the question bank '%1': %2").arg(m_fileName, reason));
}

void BankDatabase::open()
{
    if (m_connected)
        return;
    if (m_fileName.isEmpty())
        throw KelvoError(QStringLiteral("Cannot open the question bank: no file name is set"));

    // The driver's own messages do not name the file, and some of these cases it would
    // not even notice until the first read: check them here, by name.
    const QFileInfo info(m_fileName);
    if (!info.exists())
        failOpen(QStringLiteral("the file does not exist"));
    if (info.isDir())
        failOpen(QStringLiteral("it is a directory, not a file"));
    QByteArray header;
    {
        QFile probe(m_fileName);
        if (!probe.open(QIODevice::ReadOnly))
            failOpen(QStringLiteral("the file cannot be read (%1)").arg(probe.errorString()));
        header = probe.read(20);
    }

    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        if (isWalHeader(header)) {
            // Even a read-only connection creates "-wal" and "-shm" files beside a bank in WAL
            // mode, and leaves them there. Opened as immutable it is read as it stands and
            // nothing is created (changes still waiting in a "-wal" file are not seen).
            db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                               + QStringLiteral("?immutable=1"));
            db.setConnectOptions(QString::fromLatin1(kConnectOptions) + QStringLiteral(";QSQLITE_OPEN_URI"));
        } else {
            db.setDatabaseName(m_fileName);
            db.setConnectOptions(QString::fromLatin1(kConnectOptions));
        }
        if (!db.open()) {
            failure = sqlErrorReason(db.lastError());
        } else {
            // A file that is not a database, or is cut short, opens without complaint and
            // fails only at the first read: read the schema now so that it fails here.
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("PRAGMA cell_size_check = ON"))
                || !probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !probe.next()) {
                failure = sqlErrorReason(probe.lastError());
            }
        }
        if (!failure.isEmpty())
            db.close();
    }
    if (!failure.isEmpty()) {
        QSqlDatabase::removeDatabase(m_connectionName);
        failOpen(failure);
    }
    m_connected = true;
    const QVariant handle = connection().driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    if (!m_handle) {
        close();
        failOpen(QStringLiteral("the SQLite driver gives no handle to its connection"));
    }
}

void BankDatabase::close()
{
    if (!m_connected)
        return;
    // Statements first: a connection must not be removed while a query still uses it.
    const std::vector<Client *> clients = m_clients;
    for (Client *client : clients)
        client->releaseStatements();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connected = false;
    m_handle = nullptr;
}

QSqlDatabase BankDatabase::connection() const
{
    if (!m_connected)
        return QSqlDatabase();
    return QSqlDatabase::database(m_connectionName, false);
}

void BankDatabase::attach(Client *client)
{
    if (std::find(m_clients.begin(), m_clients.end(), client) == m_clients.end())
        m_clients.push_back(client);
}

void BankDatabase::detach(Client *client)
{
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
}
