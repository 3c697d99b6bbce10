#include "SourceSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SourceSchema {

QString fileName()
{
    return QStringLiteral("kelvo-source.schema.json");
}

QByteArray json()
{
    QFile file(QStringLiteral(":/authoring/") + fileName());
    // Built into the tool: a failure here is a broken build, not bad input.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the source schema is missing from the tool's resources");
    return file.readAll();
}

QString expectedPath(const QString &toolPath)
{
    return QDir::cleanPath(QFileInfo(toolPath).absolutePath() + QStringLiteral("/../share/kelvo/") + fileName());
}

QString installedPath(const QString &toolPath)
{
    const QString path = expectedPath(toolPath);
    return QFileInfo(path).isFile() ? path : QString();
}

}   // namespace SourceSchema
