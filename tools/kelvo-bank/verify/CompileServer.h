#pragma once

#include "Sandbox.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <vector>

// Compiles C# units with Mono's compiler, many per compiler process: a small C# program
// loads mcs.exe once and calls its compiler entry point for each unit it is sent, each unit
// a compilation of its own (its own folder, arguments, messages and output), so one unit's
// code cannot change another's result. Starting mcs costs about 0.4 s of CPU; a unit in a
// running compiler, a tenth of that.
//
// Each compiler process is one sandbox, reused for the units it compiles: it sees the
// server's folder (every unit's folder is made inside it) and what mcs needs, nothing else,
// with the bounds of a compile. Any thread may call compile(); each call takes a compiler
// process of its own from the pool. A unit that a compiler process does not answer (it
// crashed, ran out of time or memory) is compiled again on its own by a fresh `mcs`, so
// its result is the compiler's, and the process is replaced.
class CompileServer
{
public:
    // An empty pointer, with `why`, where no compiler process can be made (then compile
    // with `mcs` per unit).
    static std::unique_ptr<CompileServer> create(QString *why);
    ~CompileServer();

    // The folder to make units' folders in.
    QString root() const;

    // Compiles in `folder` (inside root()) with the arguments of an `mcs` command line.
    // The result reads like an `mcs` run's: exit status 0 when it compiled, the messages on
    // standard output.
    Sandbox::Result compile(const QString &folder, const QStringList &arguments, int limitMs);

    int unitsServed() const;
    int unitsAlone() const;   // compiled by a fresh mcs after a compiler process failed

    // The `mcs` of one unit alone, in a sandbox.
    static Sandbox::Result compileAlone(const QString &folder, const QStringList &arguments, int limitMs);

private:
    CompileServer() = default;
    struct Compiler;
    std::unique_ptr<Compiler> take();
    void give(std::unique_ptr<Compiler> compiler);

    QTemporaryDir m_root;
    QString m_driver;   // the compiled driver program
    QString m_mcsExe;   // mcs.exe, as the driver loads it
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Compiler>> m_idle;
    int m_served = 0;
    int m_alone = 0;
};
