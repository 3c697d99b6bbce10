#pragma once

#include <QString>
#include <QStringList>

// Runs a program of a question's code, only partly trusted, in its own temporary folder:
// a minimal environment (PATH, LANG, HOME and TMPDIR in the folder), its own session and
// process group, limits on CPU time, file size and core files, and, through bubblewrap
// (`bwrap`) where it can run, a read-only view of the system with only the folder
// writable and no network. Every process of the group is ended when the program ends or
// runs out of time, and standard output beyond a cap stops it.
class Sandbox
{
public:
    struct Result
    {
        bool started = false;
        bool timedOut = false;
        bool tooMuchOutput = false;   // stdout passed the cap and the program was stopped
        bool crashed = false;
        bool interrupted = false;     // verify itself was asked to stop
        int exitCode = 0;
        QByteArray out;
        QByteArray err;
        QString error;                // why it did not start
    };

    static constexpr qint64 kOutputCap = 1024 * 1024;

    // `lang` is the LANG the program sees (its culture under mono).
    static Result run(const QString &program, const QStringList &arguments, const QString &folder, int limitMs,
                      const QString &lang = QStringLiteral("C.UTF-8"));

    // Whether bubblewrap can run here; checked once. When it cannot, the first caller
    // gets `true` from warnOnce() to say so on stderr.
    static bool bubblewrapWorks();
    static bool takeFallbackWarning();

    // SIGINT and SIGTERM end every running group; stopRequested() tells workers to stop.
    static void installSignalHandlers();
    static bool stopRequested();
    static int stopSignal();
};
