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
        QString what;         // "Hashtable's enumeration order"
        qsizetype position;   // in the code
    };
    // Each kind once, at its first use; comments and literals are skipped.
    static QList<Use> platformDependent(const QString &code);
    static QList<Use> capturedForeachVariables(const QString &code);
    // The code with each anonymous method, and each method group of the code's own methods,
    // passed to a method replaced by null: C# 2.0 infers no type argument from them (C# 3
    // does, and so does mcs), so where the code compiles and this fails with CS0411, C# 2.0
    // does not compile the call. Empty when the code passes none.
    static QString withoutCSharp3Inference(const QString &code);
    // Whether the question's text says that it assumes Mono (the platform verify runs on).
    static bool textNamesPlatform(const QString &text);
};
