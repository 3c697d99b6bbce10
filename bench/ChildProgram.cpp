/*
 * Runs a benchmark child program offscreen and reads its stdout line by line. It records the time
 * of the first "first-paint" line, every "click-ms" value and the "rss-kib" value, which also ends
 * the reading. It then waits for the child to exit within the remaining time. error is filled for
 * a failed start, a timeout, an abnormal or non-zero exit, or a missing report, and ok is set only
 * when every check passes.
 */
#include "ChildProgram.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

ChildRun runChildProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ChildRun run;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Forces Qt's offscreen platform plugin so the child needs no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);

    QElapsedTimer clock;
    // The clock starts before start(), so firstPaintMs includes the process launch.
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        run.error = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return run;
    }
    bool painted = false;
    while (clock.elapsed() < timeoutMs) {
        // Polls in 50 ms slices so the timeout is rechecked while the child is silent, and leaves
        // early once the child has exited.
        if (!process.canReadLine() && !process.waitForReadyRead(50)) {
            if (process.state() == QProcess::NotRunning)
                break;
            continue;
        }
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line == "first-paint" && !painted) {
                // Only the first "first-paint" line is timed.
                run.firstPaintMs = double(clock.nsecsElapsed()) / 1e6;
                painted = true;
            } else if (line.startsWith("click-ms ")) {
                // mid(9) skips the nine characters of "click-ms ".
                run.clickMs.append(line.mid(9).toDouble());
            } else if (line.startsWith("rss-kib ")) {
                run.residentKiB = line.mid(8).toLong();
            }
        }
        // The resident-set line is expected last, so reading stops as soon as it has been parsed.
        if (run.residentKiB >= 0)
            break;
    }
    // Waits at least one second even when the reading loop used up the whole timeout.
    if (!process.waitForFinished(std::max<qint64>(1000, timeoutMs - clock.elapsed()))) {
        process.kill();
        process.waitForFinished(1000);
        run.error = QStringLiteral("%1 did not finish within %2 ms").arg(program).arg(timeoutMs);
        return run;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        run.error = QStringLiteral("%1 failed (exit code %2): %3")
                        .arg(program)
                        .arg(process.exitCode())
                        .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return run;
    }
    if (!painted || run.residentKiB < 0) {
        run.error = QStringLiteral("%1 did not report its first paint and resident set").arg(program);
        return run;
    }
    run.ok = true;
    return run;
}
