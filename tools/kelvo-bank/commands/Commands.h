#pragma once

#include <console/ExitStatus.h>

#include <QStringList>

// Runs the command that the first argument names with the arguments after it, or prints the
// tool's help; a missing or unknown command is a usage error. Returns the exit status.
int runCommand(QStringList arguments);

// The tool's help: its commands, each with its arguments and what it does.
QString toolHelpText();
