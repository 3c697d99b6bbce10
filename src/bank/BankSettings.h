#pragma once

#include <QString>

// The fixed settings of the question bank. The store is an SQLite file opened
// read-only; the password, the single-user mode and the connection limit are kept
// as the bank's declared settings although SQLite has no use for them.
struct BankSettings
{
    static constexpr const char *kDatabaseName = "db";
    static constexpr const char *kFileName = "db.abs";
    static constexpr const char *kPassword = "plover";
    static constexpr bool kExclusive = false;
    static constexpr bool kMultiUser = false;
    static constexpr int kMaxConnections = 500;
    static constexpr const char *kSessionName = "Default";

    // The executable's folder, ending in a separator, followed by "db.abs".
    static QString bankPathBeside(const QString &executableFilePath);
};
