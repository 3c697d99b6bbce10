#pragma once

#include <QByteArray>
#include <QString>

// The tool's two streams: results on stdout, errors and --verbose notes on stderr,
// both UTF-8, one line per call.
void printResult(const QString &line);
void printError(const QString &line);
void writeResultBytes(const QByteArray &bytes);
