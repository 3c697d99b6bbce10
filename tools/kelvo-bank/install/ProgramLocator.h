#pragma once

#include <QString>
#include <QStringList>

// The Kelvo program an installed bank's link points to: the one given, else the one that
// came with this tool, found from the tool's own path: lib/kelvo/kelvo of the installed
// tree (the tool in bin/), or kelvo beside the tool in a build folder.
class ProgramLocator
{
public:
    struct Result
    {
        QString path;      // absolute and clean; empty when none was found
        QString failure;   // why not, naming every path tried
    };

    static QStringList candidates(const QString &toolPath);
    static Result locate(const QString &toolPath, const QString &given = QString());
};
