/*
 * Writes UTF-8 lines with fwrite. printError flushes stdout first, so results already printed come
 * before the error when both streams share one file.
 */
#include "Console.h"

#include <cstdio>

void printResult(const QString &line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void printError(const QString &line)
{
    std::fflush(stdout);
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

void writeResultBytes(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}
