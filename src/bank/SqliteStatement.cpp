/*
 * Wraps one prepared SQLite statement: the constructor prepares it on an open connection, the bind
 * calls fill its parameters, step() walks its rows and the column calls read the current row. A
 * failing SQLite call becomes a SqliteError with SQLite's message from the statement's connection
 * and the result code. The handle has one owner: a move hands it over and empties the source, and
 * finalize() runs on destruction and before a move-assignment replaces it.
 */
#include "SqliteStatement.h"

#include "SqliteConnection.h"
#include "SqliteError.h"

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace {

// ORs every byte together and tests the high bits once at the end; memcpy reads each eight-byte
// word without an aligned load. With size 0 neither loop reads bytes, so a null pointer from a
// NULL column gives true.
bool isAscii(const char *bytes, qsizetype size)
{
    // Eight bytes at a time: one high bit anywhere means a byte above 0x7f.
    quint64 high = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        high |= word;
    }
    // The last zero to seven bytes go one at a time into the low byte, which the mask also tests.
    for (; i < size; ++i)
        high |= quint64(static_cast<unsigned char>(bytes[i]));
    return (high & 0x8080808080808080ULL) == 0;
}

}   // namespace

SqliteStatement::SqliteStatement(SqliteConnection &connection, const QString &sql, Lifetime lifetime)
{
    if (!connection.isOpen())
        throw SqliteError(QStringLiteral("the database is not open"), SQLITE_MISUSE);
    const QByteArray utf8 = sql.toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement is kept and reused.
    const unsigned flags = lifetime == Lifetime::Reused ? SQLITE_PREPARE_PERSISTENT : 0;
    const int code =
        sqlite3_prepare_v3(connection.handle(), utf8.constData(), int(utf8.size()), flags, &m_handle, nullptr);
    if (code != SQLITE_OK) {
        // The destructor does not run for a constructor that throws, so any handle SQLite returned
        // is released here.
        finalize();
        throw SqliteError(connection.reason(code), code);
    }
    if (!m_handle)   // only blanks or a comment
        throw SqliteError(QStringLiteral("the statement is empty"), SQLITE_MISUSE);
}

SqliteStatement::~SqliteStatement()
{
    finalize();
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    // Without this check a self-move would finalise the handle it is about to take back.
    if (this != &other) {
        finalize();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

void SqliteStatement::finalize() noexcept
{
    // sqlite3_finalize accepts null, so an empty or moved-from statement passes through, and
    // clearing the pointer makes a second call do nothing.
    sqlite3_finalize(m_handle);
    m_handle = nullptr;
}

QString SqliteStatement::reason(int code) const
{
    // The connection is found through the statement, so no reference to it needs to be stored.
    return QStringLiteral("%1 (SQLite code %2)")
        .arg(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_handle))))
        .arg(code);
}

void SqliteStatement::fail(int code) const
{
    throw SqliteError(reason(code), code);
}

int SqliteStatement::parameterIndex(const QString &name) const
{
    // The name includes its prefix, as in ":ID"; an unknown name gives 0, which the bind calls
    // then reject with SQLITE_RANGE.
    return sqlite3_bind_parameter_index(m_handle, name.toUtf8().constData());
}

void SqliteStatement::bindInt(int index, qint64 value)
{
    const int code = sqlite3_bind_int64(m_handle, index, value);
    if (code != SQLITE_OK)
        fail(code);
}

void SqliteStatement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed when this function
    // returns.
    const int code = sqlite3_bind_text64(m_handle, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK)
        fail(code);
}

void SqliteStatement::bindValue(int index, const QVariant &value)
{
    int code = SQLITE_OK;
    if (value.isNull()) {
        code = sqlite3_bind_null(m_handle, index);
    } else {
        // Bool binds as an integer, so true is stored as 1; ULongLong and every type not listed
        // here are bound as text.
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            code = sqlite3_bind_int64(m_handle, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            code = sqlite3_bind_double(m_handle, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            code =
                sqlite3_bind_blob64(m_handle, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            // bindText checks its own result code, hence the early return.
            bindText(index, value.toString());
            return;
        }
    }
    if (code != SQLITE_OK)
        fail(code);
}

bool SqliteStatement::step()
{
    const int code = sqlite3_step(m_handle);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // The message before the reset, which may replace it.
    const QString why = reason(code);
    // The reset lets the statement be stepped or bound again after a failure.
    sqlite3_reset(m_handle);
    throw SqliteError(why, code);
}

void SqliteStatement::reset() noexcept
{
    sqlite3_reset(m_handle);
}

bool SqliteStatement::isBusy() const
{
    return m_handle && sqlite3_stmt_busy(m_handle) != 0;
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_handle);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_handle, column));
}

SqliteStatement::ColumnType SqliteStatement::columnType(int column) const
{
    // The enum reuses SQLite's type codes, so the cast below needs no mapping.
    static_assert(int(ColumnType::Integer) == SQLITE_INTEGER && int(ColumnType::Real) == SQLITE_FLOAT
                  && int(ColumnType::Text) == SQLITE_TEXT && int(ColumnType::Blob) == SQLITE_BLOB
                  && int(ColumnType::Null) == SQLITE_NULL);
    return ColumnType(sqlite3_column_type(m_handle, column));
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_handle, column);
}

QString SqliteStatement::columnText(int column) const
{
    // Plain ASCII (most of a bank: code, options, titles) converts byte for byte, far faster
    // than SQLite's UTF-16 translation; anything else is left to SQLite, whose reading of
    // malformed UTF-8 stays the one the program has always shown.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_handle, column));
    const qsizetype size = sqlite3_column_bytes(m_handle, column);
    if (isAscii(bytes, size))
        return QString::fromLatin1(bytes, size);
    const auto *text = static_cast<const QChar *>(sqlite3_column_text16(m_handle, column));
    // sqlite3_column_bytes16 counts bytes of the converted text, so dividing by two gives QChar
    // units; it must follow sqlite3_column_text16.
    return QString(text, sqlite3_column_bytes16(m_handle, column) / int(sizeof(QChar)));
}

QByteArray SqliteStatement::columnBytes(int column) const
{
    if (sqlite3_column_type(m_handle, column) == SQLITE_TEXT) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_handle, column));
        return QByteArray(text, sqlite3_column_bytes(m_handle, column));
    }
    return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_handle, column)),
                      sqlite3_column_bytes(m_handle, column));
}

QVariant SqliteStatement::columnValue(int column) const
{
    switch (sqlite3_column_type(m_handle, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_handle, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_handle, column));
    case SQLITE_NULL:
        // A null comes back as a null QVariant of type QString, so a reader asking for text gets
        // an empty string.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(columnBytes(column));
    default:
        // The only type code left here is text, which goes through columnText's ASCII fast path.
        return QVariant(columnText(column));
    }
}
