/*
 * Provides raw-file helpers that damage an SQLite bank for the robustness tests.
 * damageMiddleLeafPage looks up a table's root page through an SQLite read, then walks the file's
 * bytes down the b-tree's middle children until it reaches a leaf page. It then overwrites that
 * leaf's content and writes the bytes back in place with overwriteFile. truncateFile and readFile
 * are thin wrappers over QFile.
 */
#include "BankDamage.h"

#include <core/KelvoError.h>

#include <bank/SqliteConnection.h>
#include <bank/SqliteStatement.h>

#include <QFile>

namespace {

// Returns the table's root page number from sqlite_master, or 0 when the table is missing or
// opening or querying the database throws a KelvoError.
int rootPageOf(const QString &path, const QString &table)
{
    try {
        SqliteConnection db;
        db.open(path, SqliteConnection::Access::ReadOnly);
        SqliteStatement query(db,
                              QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"));
        query.bindText(1, table);
        return query.step() ? int(query.columnInt64(0)) : 0;
    } catch (const KelvoError &) {
        return 0;
    }
}

// Reads `width` bytes starting at `at` as an unsigned big-endian number, with the most significant
// byte first, as SQLite stores them.
quint32 bigEndian(const QByteArray &bytes, qsizetype at, int width)
{
    quint32 v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | quint8(bytes.at(at + i));
    return v;
}

}   // namespace

bool damageMiddleLeafPage(const QString &path, const QString &table, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The root page is fetched before reading the file, so the SQLite connection inside rootPageOf
    // is already closed when the bytes are read.
    const int root = rootPageOf(path, table);
    if (root <= 0)
        return fail(QStringLiteral("no table %1 in %2").arg(table, path));
    QByteArray bytes = readFile(path);
    // In the SQLite file format, the page size is a 2-byte value at offset 16, and the value 1
    // stands for 65536.
    qint64 pageSize = bigEndian(bytes, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;

    // Down the middle of the b-tree: an interior table page (type 5) holds cells that start
    // with the page number of a child.
    qint64 page = root;
    // At most 8 levels are followed before giving up.
    for (int depth = 0; depth < 8; ++depth) {
        // SQLite numbers pages from 1, so page N starts at (N - 1) * pageSize.
        const qint64 start = (page - 1) * pageSize;
        // Page 1 starts with the 100-byte database header, so its b-tree header comes after it.
        const qint64 header = start + (page == 1 ? 100 : 0);
        // An interior page header is 12 bytes, so the header must lie fully inside the file before
        // it is read.
        if (header + 12 > bytes.size())
            return fail(QStringLiteral("page %1 lies past the end of %2").arg(page).arg(path));
        const int type = quint8(bytes.at(header));
        // 0x0D marks a leaf table page, whose header is 8 bytes; every byte from there to the end
        // of the page is replaced.
        if (type == 0x0D) {   // a leaf: garble everything after its header
            // A root that is already a leaf has no middle page to damage without touching the
            // root.
            if (page == root)
                return fail(QStringLiteral("table %1 fits in one page").arg(table));
            for (qint64 i = header + 8; i < start + pageSize; ++i)
                bytes[i] = char(0xA5 ^ (i & 0x3F));
            // The file is rewritten in place through overwriteFile, and a failed write is reported
            // through fail.
            return overwriteFile(path, bytes) || fail(QStringLiteral("cannot write %1").arg(path));
        }
        if (type != 0x05)
            return fail(QStringLiteral("page %1 of %2 is not a table b-tree page").arg(page).arg(path));
        // The 2-byte cell count sits at offset 3 of the page header.
        const int cells = int(bigEndian(bytes, header + 3, 2));
        // The cell pointer array follows the 12-byte interior header and the middle entry is
        // chosen; for example, 5 cells give entry 2, at header + 16.
        const qint64 pointer = header + 12 + 2 * (cells / 2);
        // Cell pointers are offsets from the start of the page, not of the file.
        const qint64 cell = start + bigEndian(bytes, pointer, 2);
        // An interior table cell begins with its left child's 4-byte page number, which becomes
        // the next page to visit.
        page = bigEndian(bytes, cell, 4);
    }
    return fail(QStringLiteral("the b-tree of %1 is too deep").arg(table));
}

bool truncateFile(const QString &path, qint64 size)
{
    return QFile::resize(path, size);
}

bool overwriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The file is emptied and then written; the call is true only when every byte was written.
    return file.resize(0) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
