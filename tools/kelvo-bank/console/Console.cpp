#include "Console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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

QString writeResultBytes(const QByteArray &bytes)
{
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // The data may sit in the buffer until the flush: only then is a full disk or a closed
    // pipe known.
    if (written == size_t(bytes.size()) && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return QString();
    const int error = errno;
    std::clearerr(stdout);
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("write error");
}
