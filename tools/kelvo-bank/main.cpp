#include "Commands.h"
#include "Console.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // Usage lines name the program as its users type it, however it was started.
    static char programName[] = "kelvo-bank";
    if (argc > 0)
        argv[0] = programName;
    // A reader that closes the pipe early makes a write fail with EPIPE, reported with
    // exit status 2, instead of ending the tool silently.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);   // for its arguments, and for Qt's file and text services
    QStringList arguments = app.arguments().mid(1);

    if (arguments.isEmpty()) {
        printError(QStringLiteral("kelvo-bank: no command given"));
        printError(toolHelpText());
        return ExitStatus::Usage;
    }
    const QString command = arguments.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        printResult(toolHelpText());
        return ExitStatus::Ok;
    }
    if (command == QLatin1String("build"))
        return runBuild(arguments);
    if (command == QLatin1String("check"))
        return runCheck(arguments);
    if (command == QLatin1String("dump"))
        return runDump(arguments);
    if (command == QLatin1String("import"))
        return runImport(arguments);
    if (command == QLatin1String("export"))
        return runExport(arguments);
    if (command == QLatin1String("verify"))
        return runVerify(arguments);
    if (command == QLatin1String("install"))
        return runInstall(arguments);
    if (command == QLatin1String("list"))
        return runList(arguments);
    if (command == QLatin1String("uninstall"))
        return runUninstall(arguments);
    printError(QStringLiteral("kelvo-bank: unknown command '%1' (expected build, check, dump, import, export, verify, install, list or uninstall)").arg(command));
    printError(QStringLiteral("Try 'kelvo-bank --help'."));
    return ExitStatus::Usage;
}
