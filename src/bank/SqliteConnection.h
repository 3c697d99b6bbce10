#pragma once

#include <QString>

struct sqlite3;

// One SQLite connection, closed exactly once: by close() or by the destructor.
class SqliteConnection
{
public:
    enum class Access {
        ReadOnly,            // never creates the file, never writes
        ReadOnlyImmutable,   // the same, and reads the file as it stands: no locks, no -wal/-shm files
        ReadWriteCreate,     // for writing new banks
    };

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Throws SqliteError with SQLite's reason; the connection is then closed.
    void open(const QString &path, Access access);
    void close() noexcept;
    bool isOpen() const { return m_handle != nullptr; }
    sqlite3 *handle() const { return m_handle; }

    // How long a statement waits for another process's lock before it fails.
    void setBusyTimeout(int milliseconds);
    // Runs statements that return no rows the caller wants. Throws SqliteError.
    void exec(const QString &sql);

    // SQLite's message for the last failure on this connection, with `code`.
    QString reason(int code) const;

private:
    sqlite3 *m_handle = nullptr;
};
