#include "BankLocator.h"

#include <QDir>
#include <QFileInfo>

QString BankLocator::bankPathBeside(const QString &executableFilePath)
{
    // The folder is cut at the last separator and keeps it; a bare program name means
    // the current folder, made absolute so that error messages show where we looked.
    QString folder = QFileInfo(executableFilePath).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QLatin1String(kFileName);
}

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
        const QString candidate = QDir::cleanPath(
            current.absoluteFilePath((folder.isEmpty() ? QStringLiteral(".") : folder) + QLatin1Char('/') + argv0));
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
    const QFileInfo bank(bankPathBeside(startedPath));
    return bank.exists() || bank.isSymLink() ? startedPath : realProgramPath;
}
