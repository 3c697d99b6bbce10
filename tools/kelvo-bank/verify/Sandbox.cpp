#include "Sandbox.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The process groups running now, so that a signal can end them all.
constexpr int kMaxGroups = 256;
std::atomic<pid_t> g_groups[kMaxGroups];
std::atomic<int> g_stopSignal{0};

int registerGroup(pid_t pgid)
{
    for (int i = 0; i < kMaxGroups; ++i) {
        pid_t none = 0;
        if (g_groups[i].compare_exchange_strong(none, pgid))
            return i;
    }
    return -1;
}

void unregisterGroup(int slot)
{
    if (slot >= 0)
        g_groups[slot].store(0);
}

void onStopSignal(int sig)
{
    g_stopSignal.store(sig);
    for (int i = 0; i < kMaxGroups; ++i) {
        const pid_t pgid = g_groups[i].load();
        if (pgid > 0)
            ::kill(-pgid, SIGKILL);
    }
}

void limit(int resource, rlim_t value)
{
    const rlimit l{value, value};
    ::setrlimit(resource, &l);
}

QString systemPath()
{
    return QStringLiteral("/usr/local/bin:/usr/bin:/bin");
}

std::once_flag g_bwrapOnce;
bool g_bwrapWorks = false;
std::atomic<bool> g_fallbackWarned{false};

} // namespace

bool Sandbox::bubblewrapWorks()
{
    std::call_once(g_bwrapOnce, [] {
        const QString bwrap = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
        if (bwrap.isEmpty())
            return;
        QProcess probe;
        probe.start(bwrap, {QStringLiteral("--ro-bind"), QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("--dev"),
                            QStringLiteral("/dev"), QStringLiteral("--unshare-net"), QStringLiteral("--unshare-pid"),
                            QStringLiteral("--die-with-parent"), QStringLiteral("--new-session"), QStringLiteral("true")});
        g_bwrapWorks = probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    });
    return g_bwrapWorks;
}

bool Sandbox::takeFallbackWarning()
{
    return !bubblewrapWorks() && !g_fallbackWarned.exchange(true);
}

void Sandbox::installSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool Sandbox::stopRequested()
{
    return g_stopSignal.load() != 0;
}

int Sandbox::stopSignal()
{
    return g_stopSignal.load();
}

Sandbox::Result Sandbox::run(const QString &program, const QStringList &arguments, const QString &folder, int limitMs,
                             const QString &lang)
{
    Result result;
    if (stopRequested()) {
        result.interrupted = true;
        return result;
    }
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), systemPath());
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("LC_ALL"), lang);
    env.insert(QStringLiteral("HOME"), folder);
    env.insert(QStringLiteral("TMPDIR"), folder);

    QString exe = program;
    QStringList args = arguments;
    if (bubblewrapWorks()) {
        // A read-only system, a private /tmp, only the folder writable, no network, and a
        // process-id namespace of its own: when the program ends, everything it started ends.
        args = QStringList{QStringLiteral("--ro-bind"), QStringLiteral("/"), QStringLiteral("/"),
                           QStringLiteral("--dev"), QStringLiteral("/dev"),
                           QStringLiteral("--proc"), QStringLiteral("/proc"),
                           QStringLiteral("--tmpfs"), QStringLiteral("/tmp"),
                           QStringLiteral("--tmpfs"), QStringLiteral("/run"),
                           QStringLiteral("--tmpfs"), QStringLiteral("/home"),
                           QStringLiteral("--tmpfs"), QStringLiteral("/root"),
                           QStringLiteral("--bind"), folder, folder,
                           QStringLiteral("--chdir"), folder,
                           QStringLiteral("--unshare-net"), QStringLiteral("--unshare-pid"), QStringLiteral("--unshare-ipc"),
                           QStringLiteral("--die-with-parent"), QStringLiteral("--new-session"),
                           QStringLiteral("--"), QStandardPaths::findExecutable(program)}
               + arguments;
        exe = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
    }

    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessEnvironment(env);
    const int cpuSeconds = std::max(1, limitMs / 1000 + 1);
    process.setChildProcessModifier([cpuSeconds] {
        ::setsid();   // a session and process group of its own, ended as a whole
        limit(RLIMIT_CPU, rlim_t(cpuSeconds));
        limit(RLIMIT_FSIZE, rlim_t(64) * 1024 * 1024);
        limit(RLIMIT_CORE, 0);
    });
    process.start(exe, args);
    if (!process.waitForStarted(10000)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    const pid_t pgid = pid_t(process.processId());
    const int slot = registerGroup(pgid);
    if (stopRequested())
        ::kill(-pgid, SIGKILL);

    QElapsedTimer clock;
    clock.start();
    auto drain = [&] {
        result.out += process.readAllStandardOutput();
        const QByteArray err = process.readAllStandardError();
        if (result.err.size() < kOutputCap)
            result.err += err.left(kOutputCap - result.err.size());
    };
    while (!process.waitForFinished(20)) {
        drain();
        if (result.out.size() > kOutputCap) {
            result.tooMuchOutput = true;
            break;
        }
        if (clock.elapsed() > limitMs) {
            result.timedOut = true;
            break;
        }
        if (process.state() == QProcess::NotRunning)
            break;
    }
    // Whatever the program left running in its group ends with it.
    ::kill(-pgid, SIGKILL);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    unregisterGroup(slot);
    drain();
    if (result.out.size() > kOutputCap) {
        result.tooMuchOutput = true;
        result.out.truncate(kOutputCap);
    }
    result.interrupted = stopRequested();
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}
