/*
 * Finds the program binary that a bank's link should point to. A path given by the user is checked
 * on its own, with no fallback. Otherwise the candidates derived from the tool's own location are
 * tried in order, and each reason one of them is unusable goes into the failure message.
 */
#include "ProgramLocator.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Returns why the path cannot be linked, or an empty string when it can.
QString unusable(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo follows links, so a dangling link reports that it does not exist while isSymLink()
    // still holds.
    if (!info.exists())
        return info.isSymLink() ? QStringLiteral("%1 is a link to nothing").arg(path)
                                : QStringLiteral("%1 does not exist").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a file").arg(path);
    if (!info.isExecutable())
        return QStringLiteral("%1 is not executable").arg(path);
    return QString();
}

}   // namespace

QStringList ProgramLocator::candidates(const QString &toolPath)
{
    // For a tool at /usr/bin/kelvo-bank this yields /usr/lib/kelvo/kelvo, then /usr/bin/kelvo.
    const QString folder = QFileInfo(toolPath).absolutePath();
    return {QDir::cleanPath(folder + QStringLiteral("/../lib/kelvo/kelvo")),
            QDir::cleanPath(folder + QStringLiteral("/kelvo"))};
}

ProgramLocator::Result ProgramLocator::locate(const QString &toolPath, const QString &given)
{
    if (!given.isEmpty()) {
        // A relative path given by the user resolves against the current directory.
        const QString path = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
        const QString why = unusable(path);
        if (why.isEmpty())
            return {path, QString()};
        // A failure here ends the search; the candidates are not tried.
        return {QString(), QStringLiteral("the program given with --program cannot be linked: %1").arg(why)};
    }
    QStringList tried;
    for (const QString &candidate : candidates(toolPath)) {
        const QString why = unusable(candidate);
        if (why.isEmpty())
            return {candidate, QString()};
        tried << why;
    }
    return {QString(),
            QStringLiteral("no installed Kelvo program to link (%1); give its path with --program PATH")
                .arg(tried.join(QStringLiteral("; ")))};
}
