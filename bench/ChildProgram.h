#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One run of a child program of the benchmark (offscreen): the time from its start to its
// "first-paint" line, and the resident set it reports at the end.
struct ChildRun
{
    bool ok = false;
    double firstPaintMs = 0;
    long residentKiB = -1;
    QList<double> clickMs;   // the "click-ms" lines, in order
    QString error;           // why the run failed
};

ChildRun runChildProgram(const QString &program, const QStringList &arguments, int timeoutMs);
