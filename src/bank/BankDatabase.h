#pragma once

#include <QSqlDatabase>
#include <QString>

// The bank file, opened read-only through Qt SQL's SQLite driver. Opening never
// creates a file and nothing is ever written through the connection.
class BankDatabase
{
public:
    BankDatabase();                      // a connection of its own, named uniquely
    ~BankDatabase();
    BankDatabase(const BankDatabase &) = delete;
    BankDatabase &operator=(const BankDatabase &) = delete;

    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }

    // Opens the file read-only. Throws KelvoError naming the full path when the file is
    // missing, is a directory, cannot be read, or is not an SQLite database.
    void open();
    // Releases the file; does nothing when not open.
    void close();
    bool connected() const;

    QSqlDatabase connection() const;     // valid while connected
    QString connectionName() const { return m_connectionName; }

private:
    QString m_connectionName;
    QString m_fileName;
};
