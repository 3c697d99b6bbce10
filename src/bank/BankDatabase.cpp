#include "BankDatabase.h"

#include "SqliteError.h"
#include "SqliteStatement.h"

#include <core/KelvoError.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// A bank locked by a writer gives an error after this long instead of a hang.
const int kBusyTimeoutMs = 300;

// Bytes 18 and 19 of an SQLite header are the write and read format versions: 2 is WAL.
bool isWalHeader(const QByteArray &header)
{
    return header.size() >= 20 && header.startsWith(QByteArray("SQLite format 3", 16))
        && (header.at(18) == 2 || header.at(19) == 2);
}

}   // namespace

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
    if (connected())
        return;
    if (m_fileName.isEmpty())
        throw KelvoError(QStringLiteral("Cannot open the question bank: no file name is set"));

    // SQLite's own messages do not name the file, and some of these cases it would not
    // even notice until the first read: check them here, by name.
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

    try {
        // Even a read-only connection creates "-wal" and "-shm" files beside a bank in WAL
        // mode, and leaves them there. Opened as immutable it is read as it stands and
        // nothing is created (changes still waiting in a "-wal" file are not seen). Other
        // banks keep SQLite's locking, so that a bank in the middle of a write is refused
        // rather than read half-written.
        m_connection.open(m_fileName,
                          isWalHeader(header) ? SqliteConnection::Access::ReadOnlyImmutable
                                              : SqliteConnection::Access::ReadOnly);
        m_connection.setBusyTimeout(kBusyTimeoutMs);
        // A file that is not a database, or is cut short, opens without complaint and
        // fails only at the first read: read the schema now so that it fails here.
        m_connection.exec(QStringLiteral("PRAGMA cell_size_check = ON"));
        SqliteStatement probe(m_connection, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        probe.step();
    } catch (const SqliteError &error) {
        m_connection.close();
        failOpen(error.message());
    }
}

void BankDatabase::close()
{
    if (!connected())
        return;
    // Statements first: a connection must not close while a statement still uses it.
    const std::vector<Client *> clients = m_clients;
    for (Client *client : clients)
        client->releaseStatements();
    m_connection.close();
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
