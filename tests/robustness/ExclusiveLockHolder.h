#pragma once

#include <QProcess>
#include <QString>

// Another process holding a bank under an exclusive lock: the sqlite3 shell in the middle
// of "BEGIN EXCLUSIVE;", until release() or destruction ends its transaction without a change.
class ExclusiveLockHolder
{
public:
    ExclusiveLockHolder() = default;
    ~ExclusiveLockHolder();
    ExclusiveLockHolder(const ExclusiveLockHolder &) = delete;
    ExclusiveLockHolder &operator=(const ExclusiveLockHolder &) = delete;

    static bool shellAvailable();
    // Returns once the lock is held; false (with `error`) when it could not be taken.
    bool acquire(const QString &path, QString *error);
    void release();

private:
    QProcess m_shell;
};
