#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of the kelvo-bank executable (found through KELVO_BIN_DIR), with what it printed.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;

    static ToolRun run(const QStringList &arguments, const QString &workingDirectory = QString(),
                       const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // The same for the tool at another path (a copy placed where it finds another program).
    static ToolRun runAt(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                         const QProcessEnvironment &environment);
    static QString toolPath();
};

// Every row of the bank's three tables, in stored order, as "Table|kind:value|..." with
// text as hex bytes, so that two banks compare equal only when their rows are the same
// byte for byte, NULLs and value kinds included.
QStringList bankRows(const QString &path);

// Writes a UTF-8 text file; false on failure.
bool writeTextFile(const QString &path, const QString &text);
