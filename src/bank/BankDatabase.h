#pragma once

#include "SqliteConnection.h"

#include <QString>

#include <vector>

// The bank file, opened read-only through SQLite. Opening never creates a file and
// nothing is ever written through the connection.
//
// Tables and queries over the database register themselves as clients; close() first
// makes every client drop its statements, then closes the connection, so that no
// statement ever outlives the connection it runs on. A database must outlive its clients.
class BankDatabase
{
public:
    // Something holding statements on this database's connection.
    class Client
    {
    public:
        // The connection is about to go away: finalise every statement and become
        // inactive. Must not throw.
        virtual void releaseStatements() noexcept = 0;

    protected:
        ~Client() = default;
    };

    BankDatabase() = default;
    ~BankDatabase();
    BankDatabase(const BankDatabase &) = delete;
    BankDatabase &operator=(const BankDatabase &) = delete;

    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }

    // Opens the file read-only. Throws KelvoError naming the full path when the file is
    // missing, is a directory, cannot be read, or is not an SQLite database. Opening an
    // open database does nothing.
    void open();
    // Deactivates every client, then releases the file; does nothing when not open.
    void close();
    bool connected() const { return m_connection.isOpen(); }

    // The connection, for the tables and the query; not open while disconnected.
    SqliteConnection &connection() { return m_connection; }

    void attach(Client *client);
    void detach(Client *client);

private:
    [[noreturn]] void failOpen(const QString &reason);

    QString m_fileName;
    SqliteConnection m_connection;
    std::vector<Client *> m_clients;
};
