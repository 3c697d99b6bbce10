#pragma once

#include <QByteArray>
#include <QString>

// The JSON Schema of the YAML source, for editors that complete keys and flag unknown ones
// (yaml-language-server and the editors built on it). The tool carries it, and the package
// installs the same file in share/kelvo.
namespace SourceSchema {

// The schema's file name, in share/kelvo.
QString fileName();
// The schema as the tool carries it.
QByteArray json();
// The installed copy that belongs to the tool at `toolPath` (share/kelvo beside its bin/,
// in an installed tree and in a build folder alike), or an empty text when there is none.
QString installedPath(const QString &toolPath);
// Where installedPath() looks.
QString expectedPath(const QString &toolPath);

}   // namespace SourceSchema
