#pragma once

#include <QByteArray>
#include <QString>

// The tool's two streams: results on stdout, errors and --verbose notes on stderr,
// both UTF-8, one line per call.
void printResult(const QString &line);
void printError(const QString &line);
// Writes and flushes `bytes` to stdout; returns an empty text on success, else why the
// write failed (a full disk, a closed pipe).
QString writeResultBytes(const QByteArray &bytes);
