#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Runs a program of a question's code, not trusted, through bubblewrap (`bwrap`): it sees
// only what mcs and mono need (their files under /usr, /etc/mono, the time zones, /dev/null
// and /dev/urandom), its folder, a small private /tmp, no network and no other process.
// Each run has a minimal environment, its own session and process group, and bounds on CPU
// time, wall time, file size, address space, Mono's heap, the number of processes and the
// size of what it may write. Every process of the group ends when the program ends or runs
// out of time, and standard output beyond a cap stops it.
//
// Without bubblewrap, nothing runs unless the caller allowed it (verify's --no-sandbox):
// then the program runs with the user's rights, with the limits that need no namespace.
class Sandbox
{
public:
    struct Result
    {
        bool started = false;
        bool timedOut = false;
        bool tooMuchOutput = false;   // stdout passed the cap and the program was stopped
        bool crashed = false;
        bool interrupted = false;   // verify itself was asked to stop
        int exitCode = 0;
        QByteArray out;
        QByteArray err;
        QString error;   // why it did not start
    };

    // What the run may do with its folder: the compiler writes its output there; a program
    // reads its folder and writes only into a private /tmp (its working folder) of kScratchBytes.
    enum class Folder { Writable, ReadOnly };

    static constexpr qint64 kOutputCap = 1024 * 1024;
    static constexpr qint64 kScratchBytes = 64 * 1024 * 1024;
    static constexpr qint64 kFileBytes = 64 * 1024 * 1024;
    static constexpr int kProcesses = 64;   // threads count: Mono starts about ten

    // `lang` is the LANG the program sees (its culture under mono).
    static Result run(const QString &program, const QStringList &arguments, const QString &folder, int limitMs,
                      const QString &lang = QStringLiteral("C.UTF-8"), Folder access = Folder::Writable);

    // Whether the sandbox can run here, tried once with the layout the runs use.
    static bool bubblewrapWorks();
    // Why it cannot and how to enable it; empty when it can.
    static QString unavailableReason();
    // For the tools that run outside every folder the sandbox shows (mcs or mono installed
    // under /opt or a home folder): which folder hides them and what to do; else empty.
    static QString hiddenToolReason(const QStringList &tools);
    // --no-sandbox: run without bubblewrap, with the user's rights.
    static void setUnsandboxed(bool unsandboxed);
    static bool unsandboxed();
    // How processes and memory are bounded here, for --verbose: "a pids cgroup", ...
    static QString boundsDescription();

    // SIGINT and SIGTERM end every running group; stopRequested() tells workers to stop.
    static void installSignalHandlers();
    static bool stopRequested();
    static int stopSignal();
    // A process group that the stop signals end too (the compile server's); -1 when full.
    static int registerGroup(qint64 pgid);
    static void unregisterGroup(int slot);

    // What a run may use.
    struct Bounds
    {
        int cpuSeconds = 10;
        qint64 addressSpace = qint64(1) << 30;
        QString monoHeap = QStringLiteral("256m");
    };

    // A long-running process in the same sandbox (the compile server): talked to through its
    // standard input and output (its standard error is dropped); its group and bounds end with
    // it. Not a QProcess, so that any thread may use it (one at a time).
    class Service
    {
    public:
        Service();
        ~Service();
        Service(const Service &) = delete;
        Service &operator=(const Service &) = delete;
        bool start(const QString &program, const QStringList &arguments, const QString &folder, const Bounds &bounds,
                   QString *error);
        bool running() const;
        bool send(const QByteArray &data);
        // Reads a line (without its LF), or exactly `size` bytes; false on the end of its
        // output, on a stop signal, or when `limitMs` milliseconds pass.
        bool readLine(QByteArray *line, int limitMs);
        bool read(QByteArray *data, qint64 size, int limitMs);
        void stop();

    private:
        bool fill(int limitMs);
        struct Private;
        std::unique_ptr<Private> d;
    };
};
