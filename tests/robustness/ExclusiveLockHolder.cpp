/*
 * Holds an exclusive lock on a bank by running the sqlite3 shell as a separate process with an
 * open BEGIN EXCLUSIVE transaction. acquire starts the shell on the file and waits until the
 * shell's output proves it holds the lock. release rolls back and quits the shell, and the
 * destructor calls release, so the lock ends when the holder goes out of scope.
 */
#include "ExclusiveLockHolder.h"

#include <QStandardPaths>

ExclusiveLockHolder::~ExclusiveLockHolder()
{
    release();
}

bool ExclusiveLockHolder::shellAvailable()
{
    // Reports whether a sqlite3 executable can be found on the PATH.
    return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
}

bool ExclusiveLockHolder::acquire(const QString &path, QString *error)
{
    // Merging the channels lets error text from the shell reach the output that is read below.
    m_shell.setProcessChannelMode(QProcess::MergedChannels);
    m_shell.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {QStringLiteral("-batch"), path});
    if (!m_shell.waitForStarted(10000)) {
        *error = m_shell.errorString();
        return false;
    }
    // The answer to the SELECT comes only after BEGIN EXCLUSIVE has taken the lock.
    m_shell.write("BEGIN EXCLUSIVE;\nSELECT 'lock' || 'ed';\n");
    QByteArray output;
    // Output arrives in chunks, so it is gathered until "locked" appears; the command text itself
    // contains only 'lock' || 'ed', so only the query's answer can match.
    while (!output.contains("locked")) {
        if (!m_shell.waitForReadyRead(10000)) {
            *error = QStringLiteral("the sqlite3 shell did not take the lock: ") + QString::fromLocal8Bit(output);
            return false;
        }
        output += m_shell.readAll();
    }
    return true;
}

void ExclusiveLockHolder::release()
{
    // Returns at once when no shell runs, as before acquire or after an earlier release.
    if (m_shell.state() == QProcess::NotRunning)
        return;
    // ROLLBACK ends the transaction without a change, and .quit ends the shell.
    m_shell.write("ROLLBACK;\n.quit\n");
    // Closing stdin gives the shell end of input as well.
    m_shell.closeWriteChannel();
    // If the shell has not ended within 10 seconds, it is killed and given one more second to
    // exit.
    if (!m_shell.waitForFinished(10000)) {
        m_shell.kill();
        m_shell.waitForFinished(1000);
    }
}
