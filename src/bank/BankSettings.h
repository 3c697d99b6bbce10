#pragma once

#include <QString>

// Where the question bank is found. The store is an SQLite file opened read-only; it has
// no password, sessions or connection limits to set.
struct BankSettings
{
    static constexpr const char *kFileName = "db.abs";

    // The executable's folder, ending in a separator, followed by "db.abs".
    static QString bankPathBeside(const QString &executableFilePath);
};
