/*
 * Measures the verify command against a floor built in the same temporary folder. The source's
 * compiling cases are wrapped into one C# file, mcs is checked on an empty program, and then
 * verify is timed. After that, one compile of all the code and a series of mono starts of the
 * empty program are timed. This order is needed because verify's reported program count sets how
 * many starts the floor makes, and the starts run the empty program's executable. Any failure
 * returns with error set and the later figures left at zero.
 */
#include "VerifyBench.h"

#include <core/KelvoError.h>

#include <verify/CSharpWrapper.h>
#include <verify/VerifySource.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

struct Finished
{
    bool ok = false;
    QByteArray out;
    QByteArray err;
};

// ok requires finishing within limitMs, a normal exit and exit code 0; output is read even on
// failure so messages can quote it.
Finished runProcess(const QString &program, const QStringList &arguments, const QString &folder, int limitMs)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Finished f;
    f.ok = process.waitForFinished(limitMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    f.out = process.readAllStandardOutput();
    f.err = process.readAllStandardError();
    return f;
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    // Fails when the file cannot be opened or the write reports an error.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

}   // namespace

VerifyBenchFigures measureVerify(const QString &tool, const QString &source, int jobs)
{
    VerifyBenchFigures figures;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        figures.error = QStringLiteral("cannot create a temporary folder");
        return figures;
    }

    // The floor's code: every unit that must compile, each in a namespace of its own.
    VerifySource::Result cases;
    try {
        cases = VerifySource::loadFile(source);
    } catch (const KelvoError &e) {
        figures.error = e.message();
        return figures;
    }
    QString all;
    for (const VerifyCase &c : cases.cases) {
        if (!c.compiles)
            continue;
        // Units go into Floor0, Floor1 and so on, so the same names in different cases do not
        // clash; units ends as the number wrapped.
        all += QStringLiteral("namespace Floor%1\n{\n%2}\n")
                   .arg(figures.units++)
                   .arg(CSharpWrapper(c.wrap, c.code, c.mainStatements).unit());
    }
    if (!writeFile(folder.filePath(QStringLiteral("All.cs")), all)
        || !writeFile(folder.filePath(QStringLiteral("Empty.cs")),
                      QStringLiteral("class Empty { static void Main() { } }\n"))) {
        figures.error = QStringLiteral("cannot write in %1").arg(folder.path());
        return figures;
    }
    // Compiling Empty.cs here also produces Empty.exe, which the timed mono starts run.
    const Finished empty = runProcess(QStringLiteral("mcs"), {QStringLiteral("-nologo"), QStringLiteral("Empty.cs")},
                                      folder.path(), 60000);
    if (!empty.ok) {
        figures.error =
            QStringLiteral("mcs cannot compile an empty program: %1").arg(QString::fromUtf8(empty.out + empty.err));
        return figures;
    }

    // verify itself, as the suite runs it.
    QElapsedTimer clock;
    clock.start();
    const Finished verify = runProcess(tool,
                                       {QStringLiteral("verify"), QStringLiteral("--strict"), QStringLiteral("--jobs"),
                                        QString::number(jobs), QStringLiteral("--verbose"), source},
                                       folder.path(), 900000);
    figures.verifyMs = double(clock.nsecsElapsed()) / 1e6;
    if (!verify.ok) {
        figures.error = QStringLiteral("verify of %1 failed: %2")
                            .arg(source, QString::fromUtf8(verify.out + verify.err).left(2000));
        return figures;
    }
    // The first "N program(s) run" on verify's stderr gives N, the number of mono starts the floor
    // will make.
    static const QRegularExpression programs(QStringLiteral("(\\d+) program\\(s\\) run"));
    const QRegularExpressionMatch m = programs.match(QString::fromUtf8(verify.err));
    if (!m.hasMatch()) {
        figures.error = QStringLiteral("verify --verbose did not say how many programs it ran");
        return figures;
    }
    figures.programs = m.captured(1).toInt();

    clock.restart();
    // -target:library lets the units compile without an entry point.
    const Finished compile = runProcess(QStringLiteral("mcs"),
                                        {QStringLiteral("-langversion:ISO-2"), QStringLiteral("-nologo"),
                                         QStringLiteral("-target:library"), QStringLiteral("All.cs")},
                                        folder.path(), 300000);
    figures.compileMs = double(clock.nsecsElapsed()) / 1e6;
    if (!compile.ok) {
        figures.error = QStringLiteral("the floor's compile of all the code failed: %1")
                            .arg(QString::fromUtf8(compile.out + compile.err).left(2000));
        return figures;
    }

    clock.restart();
    int started = 0;
    std::vector<std::unique_ptr<QProcess>> running;
    // Keeps up to jobs starts running and always waits on the oldest first, refilling after each
    // one ends.
    while (started < figures.programs || !running.empty()) {
        while (started < figures.programs && int(running.size()) < jobs) {
            auto p = std::make_unique<QProcess>();
            p->setWorkingDirectory(folder.path());
            p->start(QStringLiteral("mono"), {QStringLiteral("Empty.exe")});
            running.push_back(std::move(p));
            ++started;
        }
        // Each wait is capped at 60 s, and the process is then removed from the list.
        running.front()->waitForFinished(60000);
        running.erase(running.begin());
    }
    figures.startsMs = double(clock.nsecsElapsed()) / 1e6;
    return figures;
}
