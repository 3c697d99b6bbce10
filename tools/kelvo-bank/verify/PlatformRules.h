#pragma once

#include <QList>
#include <QString>

// What a run on Mono under Linux cannot tell about .NET Framework 2.0 on Windows:
//  - members whose result depends on the platform or on chance (the list is in
//    PlatformRules.cpp, each entry with why);
//  - an anonymous method that captures a foreach variable: C# 2.0 to 4.0 have one variable
//    for the whole loop, C# 5 (which mcs follows) one per pass.
class PlatformRules
{
public:
    struct Use
    {
        QString what;          // "Hashtable's enumeration order"
        qsizetype position;    // in the code
    };
    // Each kind once, at its first use; comments and literals are skipped.
    static QList<Use> platformDependent(const QString &code);
    static QList<Use> capturedForeachVariables(const QString &code);
    // Whether the question's text says that it assumes Mono (the platform verify runs on).
    static bool textNamesPlatform(const QString &text);
};
