#include "BankLocator.h"

#include "BankSettings.h"

#include <QDir>
#include <QFileInfo>

QString BankLocator::startedPath(const QString &argv0, const QString &searchPath, const QString &currentFolder)
{
    if (argv0.isEmpty())
        return QString();
    const QDir current(currentFolder);
    if (argv0.contains(QLatin1Char('/')))
        return QDir::cleanPath(current.absoluteFilePath(argv0));
    // The shell's own search: the first entry that holds an executable file of that name.
    const QStringList folders = searchPath.split(QLatin1Char(':'));
    for (const QString &folder : folders) {
        const QString candidate = QDir::cleanPath(current.absoluteFilePath(
            (folder.isEmpty() ? QStringLiteral(".") : folder) + QLatin1Char('/') + argv0));
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return QString();
}

QString BankLocator::programPathForBank(const QString &startedPath, const QString &realProgramPath)
{
    if (startedPath.isEmpty() || !QFileInfo(startedPath).isSymLink())
        return realProgramPath;
    const QFileInfo bank(BankSettings::bankPathBeside(startedPath));
    return bank.exists() || bank.isSymLink() ? startedPath : realProgramPath;
}
