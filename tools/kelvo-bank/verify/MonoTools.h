#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How verify calls Mono's compiler and runtime so that what they say holds for C# 2.0 and
// .NET Framework 2.0:
//  - mcs compiles with -langversion:ISO-2 and -nostdlib against the .NET 2.0 reference
//    assemblies of Debian's mono-devel (its `2.0-api` folder), so a type or member added
//    after .NET 2.0 does not compile;
//  - a program runs through a small launcher that takes Console.Error away from it, so
//    that the report of an exception nobody caught can only come from the runtime itself,
//    and that runs one probe of the question's expressions, chosen by its number.
class MonoTools
{
public:
    // The folder of the .NET 2.0 reference assemblies.
    static QString referenceFolder();
    // The Debian packages missing for verify, empty when none is.
    static QStringList missingPackages();

    // mcs's arguments for Name.cs into Name.exe (a program) or Name.dll. With net20 false
    // the unit is compiled against Mono's own library instead (to tell later API apart).
    static QStringList compilerArguments(bool program, const QString &name, bool net20 = true);

    // The launcher's file name in a question's folder, and its bytes (built once per
    // process; empty with `error` set when mcs cannot build it).
    static QString launcherName();
    static QByteArray launcher(QString *error);

    // mono's arguments to run Name.exe of `folder` through the launcher there (absolute
    // paths: a sandboxed program works in a folder of its own): with the JIT's optimisations
    // off when `plain`, and with probe `probe` (0: none) after the program's own code.
    static QStringList runArguments(const QString &folder, const QString &exe, bool plain, int probe = 0);

    // A C# 2.0 expression that is true in the run of probe `probe`.
    static QString probeSelected(int probe);
};
