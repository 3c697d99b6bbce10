/*
 * Produces the starter source that `new` writes. starterSource reads the template built into the
 * tool's resources and, when given a schema path, puts a yaml-language-server line in front of it.
 * writeStarterSource checks the file name and that nothing is at the path, then looks up the
 * installed schema beside the tool. It then creates the file exclusively and writes the text,
 * removing the file again if the write fails. Every refusal returns the usage status; a missing
 * schema only prints a note.
 */
#include "NewCommand.h"

#include "SourceSchema.h"

#include <console/Console.h>
#include <console/ExitStatus.h>

#include <QFile>
#include <QFileInfo>

QByteArray starterSource(const QString &schemaPath)
{
    QFile file(QStringLiteral(":/authoring/starter.yaml"));
    // Built into the tool: a failure here is a broken build, not bad input.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the starter source is missing from the tool's resources");
    QByteArray text = file.readAll();
    // An empty path, which installedPath gives when no schema is installed, leaves the template
    // exactly as built.
    if (!schemaPath.isEmpty())
        text.prepend("# yaml-language-server: $schema=" + schemaPath.toUtf8() + '\n');
    return text;
}

int writeStarterSource(const QString &path, const QString &toolPath, bool verbose)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is lowercased first, so a.YAML and a.Yml pass, while a.json or a name with no
    // suffix is refused.
    if (suffix != QLatin1String("yaml") && suffix != QLatin1String("yml")) {
        printError(QStringLiteral("kelvo-bank new: %1: a source's name ends in .yaml or .yml (check, verify and build "
                                  "know a source by it)")
                       .arg(path));
        return ExitStatus::Usage;
    }
    const QFileInfo info(path);
    // isSymLink is checked as well because exists() follows links: a dangling link reports no
    // file, yet it still holds the name.
    if (info.exists() || info.isSymLink()) {
        printError(QStringLiteral("kelvo-bank new: %1 already exists; new never writes over a file, so choose "
                                  "another name")
                       .arg(path));
        return ExitStatus::Usage;
    }

    const QString schema = SourceSchema::installedPath(toolPath);
    const QByteArray text = starterSource(schema);
    // NewOnly creates the file or fails: one made meanwhile by someone else is not replaced.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        printError(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
        return ExitStatus::Usage;
    }
    // A short write counts as a failure just like an error. The file is closed before it is
    // removed, so no partial starter stays behind.
    if (file.write(text) != text.size() || !file.flush()) {
        const QString why = file.errorString();
        file.close();
        file.remove();   // no half a starter
        printError(QStringLiteral("%1: cannot write: %2").arg(path, why));
        return ExitStatus::Usage;
    }
    file.close();
    // By this point the file is complete, so a missing schema is only reported and the run still
    // succeeds.
    if (schema.isEmpty())
        printError(QStringLiteral("kelvo-bank new: no schema beside the tool (%1), so %2 has no line for editors; "
                                  "'kelvo-bank schema -o FILE' writes one")
                       .arg(SourceSchema::expectedPath(toolPath), path));
    if (verbose)
        printError(QStringLiteral("%1: a starter source with 2 tests and 3 questions written").arg(path));
    return ExitStatus::Ok;
}
