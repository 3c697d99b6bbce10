#pragma once

#include <QByteArray>
#include <QString>

// Ways to damage a bank file on disk, for the robustness tests.

// Overwrites the cells of a leaf page in the middle of `table`'s b-tree with garbage,
// leaving the file's size, its first page and the table's other pages as they were.
// Returns false (and fills `error`) when the table has no such page.
bool damageMiddleLeafPage(const QString &path, const QString &table, QString *error);

// Keeps the first `size` bytes of the file.
bool truncateFile(const QString &path, qint64 size);

// Writes `bytes` to `path`, replacing the file's content in place (same inode).
bool overwriteFile(const QString &path, const QByteArray &bytes);

QByteArray readFile(const QString &path);
