#include "OutputFile.h"

#include "Console.h"

#include <QFileInfo>
#include <QSaveFile>

QString OutputFile::refusal(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo follows a symlink for everything but isSymLink(): a link to a regular file
    // passes, a dangling link or one to anything else does not.
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("%1: is a symlink to nothing; refusing to replace it").arg(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1: exists and is not a regular file; refusing to replace it").arg(path);
    return QString();
}

QString OutputFile::write(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty() || path == QLatin1String("-")) {
        const QString failure = writeResultBytes(bytes);
        return failure.isEmpty() ? QString() : QStringLiteral("stdout: cannot write: %1").arg(failure);
    }
    const QString refused = refusal(path);
    if (!refused.isEmpty())
        return refused;
    // QSaveFile writes a temporary file in the target's folder (through a symlink, in the
    // folder of the file it points to) and renames it over the target on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
    return QString();
}
