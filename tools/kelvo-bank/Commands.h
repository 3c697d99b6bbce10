#pragma once

#include <QStringList>

// The tool's commands. Each takes the arguments after the command's name and returns
// the exit status: 0 done, 1 problems found, 2 bad usage or unreadable input (or an
// output that cannot be written).
namespace ExitStatus { enum { Ok = 0, Problems = 1, Usage = 2 }; }

int runBuild(const QStringList &arguments);
int runCheck(const QStringList &arguments);
int runDump(const QStringList &arguments);
int runImport(const QStringList &arguments);
int runExport(const QStringList &arguments);
int runVerify(const QStringList &arguments);
int runInstall(const QStringList &arguments);
int runList(const QStringList &arguments);
int runUninstall(const QStringList &arguments);

QString toolHelpText();
