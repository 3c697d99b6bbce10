#pragma once

#include <QString>
#include <QList>

// Names in C# code that .NET Framework 2.0 does not have. The C# 2.0 compiler checks
// only the language: Mono's class library is far newer than 2.0, so code that uses a
// later namespace or type compiles there and would still fail on the framework that a
// C# 2005 exam is about.
class Net20Api
{
public:
    struct Use
    {
        QString name;          // such as "System.Linq (a namespace of .NET 3.5)"
        qsizetype position;    // of its first use in the code
    };

    // The later names the code uses, each once, in the list's order. Comments, strings and
    // characters are skipped, and so is a name the code declares itself.
    static QList<Use> laterNamesUsed(const QString &code);

    // The code with comments, string and character literals blanked out (same length, line
    // breaks kept), so that a search for names finds only code.
    static QString codeOnly(const QString &code);
};
