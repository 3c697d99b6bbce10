#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

class SqliteConnection;
struct sqlite3_stmt;

// One prepared statement, finalised exactly once. Parameters and columns are counted as
// SQLite counts them: parameters from 1, columns from 0. Failures throw SqliteError.
class SqliteStatement
{
public:
    enum class Lifetime { Once, Reused };   // Reused: prepared for many runs
    // SQLite's storage classes, with SQLite's own values.
    enum class ColumnType { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

    SqliteStatement() = default;
    SqliteStatement(SqliteConnection &connection, const QString &sql, Lifetime lifetime = Lifetime::Once);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isPrepared() const { return m_handle != nullptr; }
    void finalize() noexcept;

    // The parameter's index, 0 when the statement has none of that name (":ID").
    int parameterIndex(const QString &name) const;
    void bindInt(int index, qint64 value);
    void bindText(int index, const QString &text);
    // null, integer, real, text or bytes, by the value's type.
    void bindValue(int index, const QVariant &value);

    // The next row: true when there is one, false at the end. A failure resets the
    // statement and throws.
    bool step();
    // Ready to run again, with its bindings kept; releases the statement's read lock.
    void reset() noexcept;
    // True between a step that gave a row and the reset or the end: the statement is
    // running and holds its read lock.
    bool isBusy() const;

    int columnCount() const;
    QString columnName(int column) const;
    ColumnType columnType(int column) const;
    qint64 columnInt64(int column) const;
    QString columnText(int column) const;
    // Text or blob as stored, byte for byte.
    QByteArray columnBytes(int column) const;
    // Null as a null text, integer as qlonglong, real as double, text as QString, blob as
    // QByteArray.
    QVariant columnValue(int column) const;

private:
    QString reason(int code) const;
    [[noreturn]] void fail(int code) const;

    sqlite3_stmt *m_handle = nullptr;
};
