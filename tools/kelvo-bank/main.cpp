#include <commands/Commands.h>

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
    return runCommand(app.arguments().mid(1));
}
