/*
 * Runs mcs, mono and a program's probes inside a bubblewrap sandbox, unless unsandboxed() is set,
 * with CPU, file, address-space and process limits. run starts one process through QProcess and
 * polls it every 20 ms for output, time and size, then kills its whole process group. Service
 * forks a long-lived child with pipes on its standard input and output, and reads its replies by
 * line or byte count. Both register the child's group in g_groups, which the SIGINT and SIGTERM
 * handler from installSignalHandlers kills. Both compute limits in the parent with
 * ChildSetup::prepare before the child applies them with async-signal-safe calls.
 */
#include "Sandbox.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {

// The process groups running now, so that a signal can end them all.
constexpr int kMaxGroups = 256;
// A free slot holds 0. registerGroup claims one with compare-exchange, and the signal handler only
// loads the slots, so the handler takes no lock.
std::atomic<pid_t> g_groups[kMaxGroups];
// The signal that asked verify to stop, or 0. Once it is set, run and fill return at once.
std::atomic<int> g_stopSignal{0};
// Set through setUnsandboxed; when true, programs start directly, without bwrap.
std::atomic<bool> g_unsandboxed{false};

// Runs as a signal handler. It stores the signal and sends SIGKILL to each registered group, using
// only atomics and kill; the negative pid addresses the whole group.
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
    // The soft and hard limits are equal, so the child cannot raise the soft one back. A failed
    // setrlimit is not reported.
    const rlimit l{value, value};
    ::setrlimit(resource, &l);
}

QString systemPath()
{
    // A fixed PATH, so a run finds tools only in the system folders the sandbox shows.
    return QStringLiteral("/usr/bin:/bin");
}

// The parts of the system a run sees, read-only: what mcs and mono load. Nothing of /etc
// but Mono's configuration and the time zone, nothing of /home, /root, /opt, /var, /srv.
const char *const kSystemFolders[] = {
    "/usr/bin",  "/usr/lib",       "/usr/lib64",      "/usr/lib32", "/usr/share/zoneinfo",
    "/etc/mono", "/etc/localtime", "/etc/ld.so.cache"};
// On a merged /usr these are links into it.
const char *const kTopLinks[] = {"/bin", "/lib", "/lib64", "/lib32", "/sbin"};

QStringList linkArguments()
{
    QStringList args;
    // A top-level folder that is a link outside, such as /bin pointing to usr/bin, becomes the
    // same link inside. A real folder is bound read-only, and a path that is neither is left out.
    for (const char *top : kTopLinks) {
        const QString path = QString::fromLatin1(top);
        const QByteArray target = QFile::encodeName(path);
        char buffer[4096];
        // readlink does not end its text with a zero, so the length n is passed on.
        const ssize_t n = ::readlink(target.constData(), buffer, sizeof buffer - 1);
        if (n > 0)
            args << QStringLiteral("--symlink") << QString::fromLocal8Bit(buffer, int(n)) << path;
        else if (QFileInfo(path).isDir())
            args << QStringLiteral("--ro-bind") << path << path;
    }
    return args;
}

// The bwrap arguments of a run: the system read-only, `writable` bound read-write,
// `readOnly` read-only, a private /tmp of a bounded size as its working folder unless
// `workFolder` names another, and no network, no other process, no shared memory.
QStringList bubblewrapArguments(const QStringList &writable, const QStringList &readOnly, const QString &workFolder)
{
    QStringList args;
    // --ro-bind-try skips a folder this system lacks, such as /usr/lib32.
    for (const char *folder : kSystemFolders)
        args << QStringLiteral("--ro-bind-try") << QString::fromLatin1(folder) << QString::fromLatin1(folder);
    args << linkArguments();
    // Only /dev/null and urandom are shown, and /dev/random reads from urandom. --size bounds the
    // tmpfs that follows it.
    args << QStringLiteral("--dev-bind") << QStringLiteral("/dev/null") << QStringLiteral("/dev/null")
         << QStringLiteral("--dev-bind") << QStringLiteral("/dev/urandom") << QStringLiteral("/dev/urandom")
         << QStringLiteral("--dev-bind") << QStringLiteral("/dev/urandom") << QStringLiteral("/dev/random")
         << QStringLiteral("--proc") << QStringLiteral("/proc") << QStringLiteral("--size")
         << QString::number(Sandbox::kScratchBytes) << QStringLiteral("--tmpfs") << QStringLiteral("/tmp");
    // Bound after the tmpfs on /tmp, so a folder under /tmp stays visible instead of being covered
    // by it.
    for (const QString &folder : readOnly)
        args << QStringLiteral("--ro-bind") << folder << folder;
    for (const QString &folder : writable)
        args << QStringLiteral("--bind") << folder << folder;
    // --unshare-all takes away network, other processes and shared memory. --die-with-parent ends
    // the run if verify dies, --new-session detaches it from verify's terminal, and '--' ends
    // bwrap's options before the command.
    args << QStringLiteral("--chdir") << (workFolder.isEmpty() ? QStringLiteral("/tmp") : workFolder)
         << QStringLiteral("--unshare-all") << QStringLiteral("--die-with-parent") << QStringLiteral("--new-session")
         << QStringLiteral("--cap-drop") << QStringLiteral("ALL") << QStringLiteral("--");
    return args;
}

// Set once by bubblewrapWorks together with g_bwrapWorks and g_bwrapProblem; unavailableReason
// returns the problem text.
std::once_flag g_bwrapOnce;
bool g_bwrapWorks = false;
QString g_bwrapProblem;

// Processes and memory: a cgroup of its own per run where this user may make one (root,
// or a delegated cgroup); elsewhere RLIMIT_NPROC, which the kernel counts per user, set to
// what the user runs now plus the run's share.
class RunCgroup
{
public:
    // Makes kelvo-verify-<pid>-<serial> under this process's own pids and memory groups and writes
    // each limit. A controller is used only when its group exists, is writable and accepts the
    // limit.
    explicit RunCgroup(qint64 memoryBytes)
    {
        static QAtomicInt serial;
        // The serial keeps concurrent runs of one process in separate groups.
        const QString name = QStringLiteral("kelvo-verify-%1-%2").arg(::getpid()).arg(serial.fetchAndAddRelaxed(1));
        for (const auto &[controller, file, value] :
             {std::tuple{QStringLiteral("pids"), QStringLiteral("pids.max"), QByteArray::number(Sandbox::kProcesses)},
              std::tuple{QStringLiteral("memory"), QStringLiteral("memory.limit_in_bytes"),
                         QByteArray::number(memoryBytes)}}) {
            const QString base = ownCgroup(controller);
            if (base.isEmpty())
                continue;
            const QString path = base + u'/' + name;
            if (!QDir().mkdir(path))
                continue;
            // Recorded even if the limit write below fails, so the destructor still removes the
            // folder.
            m_folders << path;
            QFile limitFile(path + u'/' + file);
            QFile procs(path + QStringLiteral("/cgroup.procs"));
            if (!limitFile.open(QIODevice::WriteOnly) || limitFile.write(value) < 0 || !limitFile.flush()) {
                continue;
            }
            // Stored encoded now, so join needs no conversion or allocation in the child.
            m_procs.push_back(QFile::encodeName(procs.fileName()));
            // Only a written pids.max counts as bounding processes; a memory limit alone does not.
            if (controller == QLatin1String("pids"))
                m_pids = true;
        }
    }
    // Retries rmdir every 5 ms up to 100 times, about half a second; a folder still not removed
    // then is left as it is.
    ~RunCgroup()
    {
        // The group's processes are gone by now; a zombie may linger for a moment.
        for (const QString &folder : m_folders)
            for (int i = 0; i < 100 && !QDir().rmdir(folder); ++i)
                QThread::msleep(5);
    }
    bool boundsProcesses() const { return m_pids; }
    // In the child before exec: joins the groups (async-signal-safe).
    void join() const
    {
        // Writing 0 to cgroup.procs moves the writing process itself into the group, and every
        // child it forks afterwards starts there.
        for (const QByteArray &procs : m_procs) {
            const int fd = ::open(procs.constData(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0) {
                (void)!::write(fd, "0\n", 2);
                ::close(fd);
            }
        }
    }

    // Probes once per process with a 1 GiB memory limit and caches whether a pids group could be
    // made; the probe's destructor removes its folders.
    static bool available()
    {
        static const bool works = [] {
            RunCgroup probe(qint64(1) << 30);
            return probe.boundsProcesses();
        }();
        return works;
    }

private:
    static QString ownCgroup(const QString &controller)
    {
        // cgroup v1 only: "4:pids:/some/path". (A v2 hierarchy lets no process sit in an
        // inner group, so the runs would need a group of verify's own made first.)
        QFile file(QStringLiteral("/proc/self/cgroup"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // Each line is hierarchy:controllers:path. The field must equal the controller exactly, so
        // a combined field such as "cpu,cpuacct", or the empty one of cgroup v2, never matches.
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(':');
            if (parts.size() == 3 && parts.at(1) == controller.toLatin1()) {
                const QString path =
                    QStringLiteral("/sys/fs/cgroup/%1%2").arg(controller, QString::fromUtf8(parts.at(2)));
                // Joins the controller's mount point and the group path; returned only when this
                // user may create groups inside it.
                return QFileInfo(path).isDir() && QFileInfo(path).isWritable() ? QDir::cleanPath(path) : QString();
            }
        }
        return QString();
    }

    // Folders made, for the destructor; m_procs holds the cgroup.procs paths join writes to;
    // m_pids is whether a process limit was set.
    QStringList m_folders;
    std::vector<QByteArray> m_procs;
    bool m_pids = false;
};

// The tasks (threads) the user runs now, for RLIMIT_NPROC.
int userTasks()
{
    // RLIMIT_NPROC is checked against all tasks of the real user, so the limit must include the
    // ones already running.
    const uid_t uid = ::getuid();
    int tasks = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        // Only numeric entries of /proc are processes.
        if (!pid.front().isDigit())
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        bool mine = false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            // The first number on Uid: is the real user id, which RLIMIT_NPROC counts. Threads:
            // comes later in the file, so mine is already decided when it is read.
            if (line.startsWith("Uid:"))
                mine = line.simplified().split(' ').value(1).toUInt() == uid;
            else if (line.startsWith("Threads:") && mine)
                tasks += line.simplified().split(' ').value(1).toInt();
        }
    }
    // Example: 420 tasks of this user now give a limit of 420 plus kProcesses.
    return tasks;
}

// Carries the limits from parent to child. prepare runs in the parent, where reading /proc is
// allowed, and apply runs in the child between fork and exec.
struct ChildSetup
{
    Sandbox::Bounds bounds;
    // RLIM_INFINITY here means no process limit will be set.
    rlim_t processes = RLIM_INFINITY;
    const RunCgroup *cgroup = nullptr;

    void prepare()
    {
        // Root is not held by RLIMIT_NPROC, and a pids cgroup already bounds the run, so the limit
        // is computed only in the other cases.
        if (::getuid() != 0 && !(cgroup && cgroup->boundsProcesses()))
            processes = rlim_t(userTasks() + Sandbox::kProcesses);
    }
    void apply() const
    {
        ::setsid();   // a session and process group of its own, ended as a whole
        if (cgroup)
            cgroup->join();
        // Past the CPU seconds the kernel ends the process; RLIMIT_FSIZE bounds each file written,
        // no core dump is written, and RLIMIT_AS bounds its address space.
        limit(RLIMIT_CPU, rlim_t(bounds.cpuSeconds));
        limit(RLIMIT_FSIZE, rlim_t(Sandbox::kFileBytes));
        limit(RLIMIT_CORE, 0);
        limit(RLIMIT_AS, rlim_t(bounds.addressSpace));
        if (processes != RLIM_INFINITY)
            limit(RLIMIT_NPROC, processes);
    }
};

// Builds the whole environment rather than editing verify's, so nothing else of the caller's
// environment reaches the run.
QProcessEnvironment runEnvironment(const QString &home, const QString &lang, const Sandbox::Bounds &bounds)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), systemPath());
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("LC_ALL"), lang);
    env.insert(QStringLiteral("HOME"), home);
    // TMPDIR equals HOME, so temporary files land in the same folder as the run's home.
    env.insert(QStringLiteral("TMPDIR"), home);
    // Mono's own cap on its heap: an allocation past it is an OutOfMemoryException.
    env.insert(QStringLiteral("MONO_GC_PARAMS"), QStringLiteral("max-heap-size=%1").arg(bounds.monoHeap));
    return env;
}

// The folders the sandbox shows, for the check of where mcs and mono live.
bool shownBySandbox(const QString &path)
{
    // Example: /usr/lib/mono/4.5/mcs.exe is shown, but /usr/libexec/x is not, since the prefix
    // must end at a '/'.
    for (const char *folder : kSystemFolders) {
        const QString f = QString::fromLatin1(folder);
        if (path == f || path.startsWith(f + u'/'))
            return true;
    }
    return false;
}

}   // namespace

bool Sandbox::bubblewrapWorks()
{
    // Checks once per process by running /usr/bin/true with the same arguments a run uses, and
    // caches the answer and the reason.
    std::call_once(g_bwrapOnce, [] {
        const QString bwrap = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
        if (bwrap.isEmpty()) {
            g_bwrapProblem = QStringLiteral("bubblewrap (bwrap) is not installed: install Debian's package bubblewrap "
                                            "(apt-get install bubblewrap)");
            return;
        }
        QProcess probe;
        // No folders are bound: the probe tests only that the namespaces can be made.
        probe.start(bwrap, bubblewrapArguments({}, {}, QString()) + QStringList{QStringLiteral("/usr/bin/true")});
        const bool finished = probe.waitForFinished(10000);
        g_bwrapWorks = finished && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
        if (g_bwrapWorks)
            return;
        // bwrap's own message, or else the exit code or Qt's error, put on one line and cut to 300
        // characters.
        QString said = QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
        if (said.isEmpty())
            said = finished ? QStringLiteral("it exited with status %1").arg(probe.exitCode()) : probe.errorString();
        said.replace(u'\n', QLatin1String("; "));
        g_bwrapProblem = QStringLiteral("bubblewrap cannot make its namespaces here (%1). Allow user namespaces "
                                        "(sysctl kernel.unprivileged_userns_clone=1 where the kernel has that switch, "
                                        "user.max_user_namespaces above 0), or run verify outside this container or "
                                        "chroot")
                             .arg(said.left(300));
    });
    return g_bwrapWorks;
}

QString Sandbox::unavailableReason()
{
    return bubblewrapWorks() ? QString() : g_bwrapProblem;
}

QString Sandbox::hiddenToolReason(const QStringList &tools)
{
    for (const QString &tool : tools) {
        const QString found = QStandardPaths::findExecutable(tool);
        if (found.isEmpty())
            continue;
        // The real path after links, so a link in /usr/bin that leads elsewhere is judged by where
        // it leads.
        const QString real = QFileInfo(found).canonicalFilePath();
        if (shownBySandbox(real))
            continue;
        // The outermost folder of its path that the sandbox does not show.
        QString hidden = real;
        // Climbs to the folder just under '/': /opt/mono/bin/mono gives /opt.
        for (QString up = QFileInfo(real).path(); up != QLatin1String("/") && !up.isEmpty(); up = QFileInfo(up).path())
            hidden = up;
        // Under /usr it names the folder just below /usr instead: /usr/local/bin/mcs gives
        // /usr/local.
        if (real.startsWith(QLatin1String("/usr/")))
            hidden = QStringLiteral("/usr/") + real.mid(5).section(u'/', 0, 0);
        return QStringLiteral("%1 is %2, under %3, which verify's sandbox hides (it shows only /usr/bin, /usr/lib and "
                              "/etc/mono of the system). Install Debian's packages mono-mcs and mono-runtime and put "
                              "/usr/bin first in PATH, or, for a bank you trust, run verify with --no-sandbox")
            .arg(tool, real, hidden);
    }
    // Empty when each tool is either not found or lies in a shown folder; otherwise only the first
    // hidden tool is named.
    return QString();
}

void Sandbox::setUnsandboxed(bool unsandboxed)
{
    g_unsandboxed.store(unsandboxed);
}

bool Sandbox::unsandboxed()
{
    return g_unsandboxed.load();
}

// Prefers a cgroup when one can be made. Otherwise root gets no process bound and any other user
// gets RLIMIT_NPROC, matching ChildSetup::prepare.
QString Sandbox::boundsDescription()
{
    if (RunCgroup::available())
        return QStringLiteral("a pids and memory cgroup per run");
    if (::getuid() == 0)
        return QStringLiteral("no process bound (root, and no cgroup verify may make); Mono's heap cap and RLIMIT_AS");
    return QStringLiteral("RLIMIT_NPROC, Mono's heap cap and RLIMIT_AS");
}

void Sandbox::installSignalHandlers()
{
    struct sigaction action = {};
    // sa_flags stays zero, without SA_RESTART, so a blocked call may return EINTR; send retries
    // it.
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A compiler process that died is seen as a failed write, not as a signal that ends verify.
    ::signal(SIGPIPE, SIG_IGN);
}

bool Sandbox::stopRequested()
{
    return g_stopSignal.load() != 0;
}

int Sandbox::stopSignal()
{
    return g_stopSignal.load();
}

// Claims the first free slot. A group registered after a stop signal was never seen by the
// handler, so it is killed here. Returns -1 when all kMaxGroups slots are taken, and a signal then
// does not reach that group.
int Sandbox::registerGroup(qint64 pgid)
{
    for (int i = 0; i < kMaxGroups; ++i) {
        pid_t none = 0;
        if (g_groups[i].compare_exchange_strong(none, pid_t(pgid))) {
            if (stopRequested())
                ::kill(-pid_t(pgid), SIGKILL);
            return i;
        }
    }
    return -1;
}

void Sandbox::unregisterGroup(int slot)
{
    // A slot of -1, from a full table or a service that never started, is ignored.
    if (slot >= 0)
        g_groups[slot].store(0);
}

Sandbox::Result Sandbox::run(const QString &program, const QStringList &arguments, const QString &folder, int limitMs,
                             const QString &lang, Folder access)
{
    Result result;
    // Once a stop was asked, no new process starts.
    if (stopRequested()) {
        result.interrupted = true;
        return result;
    }
    const bool wrapped = !unsandboxed();
    if (wrapped && !bubblewrapWorks()) {
        result.error = unavailableReason();
        return result;
    }
    Bounds bounds;
    // Whole seconds, rounded up with one to spare: 2500 ms gives 3 s and 200 ms gives 1 s, while
    // the wall-clock check below works to the millisecond.
    bounds.cpuSeconds = std::max(1, limitMs / 1000 + 1);
    // Writable access marks the compiler run; a question's program keeps the defaults of Bounds.
    if (access == Folder::Writable) {
        // The compiler: more room than a question's program needs.
        bounds.addressSpace = qint64(2) << 30;
        bounds.monoHeap = QStringLiteral("512m");
    }
    // A program works in a private /tmp of bounded size; its folder is only read.
    const QString home = wrapped && access == Folder::ReadOnly ? QStringLiteral("/tmp") : folder;
    QString exe = program;
    QStringList args = arguments;
    if (wrapped) {
        // bwrap needs the tool's full path inside the sandbox; if none is found, the bare name is
        // passed on.
        const QString path = QStandardPaths::findExecutable(program);
        args = bubblewrapArguments(access == Folder::Writable ? QStringList{folder} : QStringList{},
                                   access == Folder::ReadOnly ? QStringList{folder} : QStringList{}, home)
            + QStringList{path.isEmpty() ? program : path} + arguments;
        // bwrap itself is started, with the tool as its command.
        exe = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
    }

    // The memory cgroup gets the address-space bound. It lives until run returns, after the
    // process has ended.
    RunCgroup cgroup(bounds.addressSpace);
    ChildSetup setup{bounds, RLIM_INFINITY, &cgroup};
    // Counted in the parent; the child only sets the numbers.
    setup.prepare();

    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessEnvironment(runEnvironment(home, lang, bounds));
    // Runs in the child after fork and before exec. setup is captured by reference and outlives
    // the child's start.
    process.setChildProcessModifier([&setup] { setup.apply(); });
    process.start(exe, args);
    if (!process.waitForStarted(10000)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    // apply made the child a session leader, so its pid is also its process group id.
    const pid_t pgid = pid_t(process.processId());
    // Registered only after start, so registerGroup kills the group if a stop came in between.
    const int slot = registerGroup(pgid);

    QElapsedTimer clock;
    clock.start();
    // Standard output is kept whole until checked against kOutputCap; standard error is cut at
    // kOutputCap as it arrives.
    auto drain = [&] {
        result.out += process.readAllStandardOutput();
        const QByteArray err = process.readAllStandardError();
        if (result.err.size() < kOutputCap)
            result.err += err.left(kOutputCap - result.err.size());
    };
    // Polls every 20 ms so the pipes keep draining and the wall clock is checked. Output over the
    // cap, the time limit or the end of the process stops the loop.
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
    // Unregistered only after the kill, so a signal arriving before then still reaches the group.
    unregisterGroup(slot);
    // Collects what arrived after the loop; standard output is then cut to kOutputCap.
    drain();
    if (result.out.size() > kOutputCap) {
        result.tooMuchOutput = true;
        result.out.truncate(kOutputCap);
    }
    result.interrupted = stopRequested();
    // A kill after a timeout or too much output also shows as a crash here; timedOut and
    // tooMuchOutput tell those cases apart.
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}

// The child's state. pid is -1 when none runs, in and out are the parent's pipe ends, and buffer
// holds output already read but not yet returned by readLine or read.
struct Sandbox::Service::Private
{
    pid_t pid = -1;
    int in = -1;    // its standard input
    int out = -1;   // its standard output
    QByteArray buffer;
    // Owned here, so its folders are removed when stop resets it.
    std::unique_ptr<RunCgroup> cgroup;
    // Kept as a member because the forked child calls its apply before execve.
    ChildSetup setup;
    int slot = -1;
};

Sandbox::Service::Service()
    : d(std::make_unique<Private>())
{
}

Sandbox::Service::~Service()
{
    // stop only clears state when no child runs.
    stop();
}

bool Sandbox::Service::start(const QString &program, const QStringList &arguments, const QString &folder,
                             const Bounds &bounds, QString *error)
{
    const bool wrapped = !unsandboxed();
    if (wrapped && !bubblewrapWorks()) {
        *error = unavailableReason();
        return false;
    }
    const QString path = QStandardPaths::findExecutable(program);
    QString exe = path;
    QStringList args = arguments;
    if (wrapped) {
        // The service's folder is both writable and its working folder, unlike a question's
        // program in run.
        args = bubblewrapArguments({folder}, {}, folder) + QStringList{path} + arguments;
        exe = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
    }
    // Checked after wrapping: exe is then bwrap's path and path is the tool's.
    if (exe.isEmpty() || path.isEmpty()) {
        *error = QStringLiteral("%1 is not found").arg(exe.isEmpty() ? QStringLiteral("bwrap") : program);
        return false;
    }
    // One cgroup for the whole life of the service, limited to its address-space bound.
    d->cgroup = std::make_unique<RunCgroup>(bounds.addressSpace);
    d->setup = ChildSetup{bounds, RLIM_INFINITY, d->cgroup.get()};
    d->setup.prepare();

    // Everything the child needs is made before fork: after it, only async-signal-safe calls.
    std::vector<QByteArray> argStore{QFile::encodeName(exe)};
    for (const QString &a : args)
        argStore.push_back(a.toLocal8Bit());
    // argv and envp point into argStore and envStore, which must not grow or shrink afterwards.
    std::vector<char *> argv;
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStore;
    // The same minimal environment as run, with the service's folder as home and a fixed UTF-8 C
    // locale.
    for (const QString &e : runEnvironment(folder, QStringLiteral("C.UTF-8"), bounds).toStringList())
        envStore.push_back(e.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray dir = QFile::encodeName(folder);

    int toChild[2], fromChild[2];
    // O_CLOEXEC keeps these pipes out of any other program started later. In this child, dup2
    // makes new fds 0 and 1 without the flag, so those stay open across execve.
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        return *error = QStringLiteral("cannot make a pipe"), false;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return *error = QStringLiteral("cannot make a pipe"), false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        // Standard error goes to /dev/null, so the child's messages are dropped.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, 2);
        // Exit status 127 means chdir or execve failed; the parent sees this only as a closed
        // pipe.
        if (::chdir(dir.constData()) != 0)
            ::_exit(127);
        // setsid, cgroup and limits come first. execve then gets the full path in argv[0], since
        // it does not search PATH.
        d->setup.apply();
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // The child's ends were closed above in both cases, so out reports end of file once the child
    // exits. A failed fork also closes the parent's ends.
    if (pid < 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return *error = QStringLiteral("cannot start %1").arg(program), false;
    }
    d->pid = pid;
    d->in = toChild[1];
    d->out = fromChild[0];
    // After setsid in the child, its pid is its group id. As in run, registerGroup kills the group
    // if a stop came first.
    d->slot = registerGroup(pid);
    return true;
}

bool Sandbox::Service::running() const
{
    // True from start until stop; a child that exited on its own still counts as running until
    // stop.
    return d->pid > 0;
}

bool Sandbox::Service::send(const QByteArray &data)
{
    qint64 done = 0;
    // Loops because a pipe write may take only part of the data; EINTR is retried.
    while (d->pid > 0 && done < data.size()) {
        const ssize_t n = ::write(d->in, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // With SIGPIPE ignored, a write to a closed pipe returns -1 here rather than ending
        // verify.
        if (n <= 0)
            return false;
        done += n;
    }
    return d->pid > 0;
}

bool Sandbox::Service::fill(int limitMs)
{
    if (d->pid <= 0 || stopRequested())
        return false;
    pollfd waiting{d->out, POLLIN, 0};
    // Waits at most limitMs, and 0 only checks. A timeout, a poll error, end of file or a stop
    // request each return false.
    const int ready = ::poll(&waiting, 1, limitMs);
    if (ready <= 0)
        return false;
    // Reads whatever is there, up to 64 KiB, and appends it for readLine or read to split.
    char chunk[65536];
    const ssize_t n = ::read(d->out, chunk, sizeof chunk);
    if (n <= 0)
        return false;
    d->buffer.append(chunk, n);
    return true;
}

bool Sandbox::Service::readLine(QByteArray *line, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype end;
    // Each fill gets only the time left. With 1000 ms and 700 ms gone it waits at most 300 ms, so
    // the whole call is bounded by limitMs.
    while ((end = d->buffer.indexOf('\n')) < 0)
        if (!fill(std::max(0, limitMs - int(clock.elapsed()))))
            return false;
    *line = d->buffer.left(end);
    // The line is returned without its newline; bytes after it stay buffered for the next call.
    d->buffer.remove(0, end + 1);
    return true;
}

bool Sandbox::Service::read(QByteArray *data, qint64 size, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    // Waits for size bytes under the same shared deadline as readLine; any extra bytes stay
    // buffered.
    while (d->buffer.size() < size)
        if (!fill(std::max(0, limitMs - int(clock.elapsed()))))
            return false;
    *data = d->buffer.left(size);
    d->buffer.remove(0, size);
    return true;
}

void Sandbox::Service::stop()
{
    // The group kill reaches descendants, and the direct kill covers a child that had not yet
    // called setsid. Closing the pipes and waitpid then reap the child, so its cgroup folder can
    // be removed.
    if (d->pid > 0) {
        ::kill(-d->pid, SIGKILL);
        ::kill(d->pid, SIGKILL);
        ::close(d->in);
        ::close(d->out);
        ::waitpid(d->pid, nullptr, 0);
    }
    // Cleared even when no child ran, so a second call, or the destructor after stop, does nothing
    // more.
    d->pid = -1;
    d->buffer.clear();
    unregisterGroup(d->slot);
    d->slot = -1;
    d->cgroup.reset();
}
