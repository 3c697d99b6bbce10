/*
 * Gathers the Mono facts the verifier uses: where the 2.0 reference assemblies are, which packages
 * are missing, the mcs arguments for a unit, and how to run a built program. It also builds, once
 * per process, a small launcher that runs the built assembly in its own app domain. The launcher
 * discards standard error and can store a probe number for the program to read back. launcher
 * caches its bytes or its error for every later call.
 */
#include "MonoTools.h"

#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <mutex>

namespace {

// Run as "mono launcher.exe program.exe [probe]". The probe, if given, is stored under the key
// that probeSelected's expression reads, and the program's return value becomes the exit code.
const char *const kLauncherSource = "using System;\n"
                                    "using System.IO;\n"
                                    "static class KelvoLauncher\n"
                                    "{\n"
                                    "    static int Main(string[] args)\n"
                                    "    {\n"
                                    "        if (args.Length > 1)\n"
                                    "            AppDomain.CurrentDomain.SetData(\"kelvo-probe\", args[1]);\n"
                                    "        Console.SetError(TextWriter.Null);\n"
                                    "        return AppDomain.CurrentDomain.ExecuteAssembly(args[0], new string[0]);\n"
                                    "    }\n"
                                    "}\n";

// call_once guards the three globals below. They are written only inside it, so later callers read
// them without a lock.
std::once_flag g_launcherOnce;
QByteArray g_launcher;
QString g_launcherError;

}   // namespace

QString MonoTools::referenceFolder()
{
    return QStringLiteral("/usr/lib/mono/2.0-api");
}

// Each tool is checked separately, so every missing package is listed at once. mono-devel is
// judged by whether mscorlib.dll is in the reference folder.
QStringList MonoTools::missingPackages()
{
    QStringList missing;
    if (QStandardPaths::findExecutable(QStringLiteral("mcs")).isEmpty())
        missing << QStringLiteral("mono-mcs");
    if (QStandardPaths::findExecutable(QStringLiteral("mono")).isEmpty())
        missing << QStringLiteral("mono-runtime");
    if (!QFileInfo::exists(QDir(referenceFolder()).filePath(QStringLiteral("mscorlib.dll"))))
        missing << QStringLiteral("mono-devel");
    return missing;
}

QStringList MonoTools::compilerArguments(bool program, const QString &name, bool net20)
{
    // ISO-2 limits the accepted language to C# 2.0.
    QStringList args{QStringLiteral("-langversion:ISO-2"), QStringLiteral("-nologo")};
    if (net20) {
        const QDir refs(referenceFolder());
        // With net20, -nostdlib and the explicit references compile against the 2.0 API assemblies
        // instead of mcs's default libraries. For name "Q1" and a program, the arguments end with
        // "-target:exe -out:Q1.exe Q1.cs".
        args << QStringLiteral("-nostdlib");
        for (const char *assembly : {"mscorlib.dll", "System.dll", "System.Xml.dll", "System.Data.dll"})
            args << QStringLiteral("-r:") + refs.filePath(QString::fromLatin1(assembly));
    }
    args << (program ? QStringLiteral("-target:exe") : QStringLiteral("-target:library"))
         << QStringLiteral("-out:%1.%2").arg(name, program ? QStringLiteral("exe") : QStringLiteral("dll"))
         << name + QStringLiteral(".cs");
    return args;
}

QString MonoTools::launcherName()
{
    return QStringLiteral("KelvoLauncher.exe");
}

QByteArray MonoTools::launcher(QString *error)
{
    std::call_once(g_launcherOnce, [] {
        // The temporary folder is removed when the lambda returns, so only the bytes read from the
        // built exe are kept.
        QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("kelvo-launcher-XXXXXX")));
        QFile source(folder.filePath(QStringLiteral("KelvoLauncher.cs")));
        if (!folder.isValid() || !source.open(QIODevice::WriteOnly) || source.write(kLauncherSource) < 0) {
            g_launcherError = QStringLiteral("cannot write the launcher in %1").arg(folder.path());
            return;
        }
        source.close();
        // The launcher itself runs on Mono's own runtime profile.
        const Sandbox::Result r =
            Sandbox::run(QStringLiteral("mcs"),
                         {QStringLiteral("-nologo"), QStringLiteral("-target:exe"),
                          QStringLiteral("-out:KelvoLauncher.exe"), QStringLiteral("KelvoLauncher.cs")},
                         folder.path(), 120000);
        QFile exe(folder.filePath(launcherName()));
        // On failure the error is kept and g_launcher stays empty. call_once has still completed,
        // so every later call returns the same error without retrying.
        if (!r.started || r.exitCode != 0 || !exe.open(QIODevice::ReadOnly)) {
            g_launcherError = QStringLiteral("mcs cannot build verify's launcher: %1")
                                  .arg(QString::fromUtf8(r.out + r.err).trimmed() + r.error);
            return;
        }
        g_launcher = exe.readAll();
    });
    // error may be null. An empty error with a non-empty result means the launcher was built.
    if (error)
        *error = g_launcherError;
    return g_launcher;
}

// Expects the launcher to be in folder under launcherName. For folder "/t", exe "Q1.exe", plain
// and probe 3, it gives "-O=-all /t/KelvoLauncher.exe /t/Q1.exe 3".
QStringList MonoTools::runArguments(const QString &folder, const QString &exe, bool plain, int probe)
{
    QStringList args;
    if (plain)
        args << QStringLiteral("-O=-all");
    const QDir dir(folder);
    args << dir.filePath(launcherName()) << dir.filePath(exe);
    // A probe of 0 or below passes no number, so the launcher stores nothing.
    if (probe > 0)
        args << QString::number(probe);
    return args;
}

QString MonoTools::probeSelected(int probe)
{
    // Returns C# source for a boolean expression that is true only in a run started with this
    // probe number; for probe 3 it compares "3" with the stored value.
    return QStringLiteral("\"%1\".Equals(System.AppDomain.CurrentDomain.GetData(\"kelvo-probe\"))").arg(probe);
}
