/*
 * Finds the separate preview program and replaces the tool's process with it. It takes the first
 * candidate that is an executable file and turns it and the arguments into a null-terminated argv
 * of byte strings in the local encoding. It then calls execv, which returns only on failure, so
 * the code after the call runs only when the start failed.
 */
#include "PreviewCommand.h"

#include <console/Console.h>
#include <console/ExitStatus.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

QStringList previewProgramCandidates(const QString &toolPath)
{
    const QString folder = QFileInfo(toolPath).absolutePath();
    // cleanPath resolves the "..": a tool at /usr/bin/kelvo-bank gives
    // /usr/lib/kelvo/kelvo-bank-preview first, then /usr/bin/kelvo-bank-preview.
    return {QDir::cleanPath(folder + QStringLiteral("/../lib/kelvo/kelvo-bank-preview")),
            QDir::cleanPath(folder + QStringLiteral("/kelvo-bank-preview"))};
}

int runPreviewProgram(const QString &toolPath, const QStringList &arguments)
{
    QString program;
    for (const QString &candidate : previewProgramCandidates(toolPath)) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable()) {
            program = candidate;
            break;
        }
    }
    if (program.isEmpty()) {
        printError(QStringLiteral("kelvo-bank preview: the preview program is missing (looked for %1); it comes with "
                                  "kelvo-bank, so install both together")
                       .arg(previewProgramCandidates(toolPath).join(QStringLiteral(" and "))));
        return ExitStatus::Usage;
    }

    // storage owns the strings that argv points into, so it must stay alive through execv. Its
    // first entry is the program path, which becomes argv[0].
    std::vector<std::string> storage;
    storage.push_back(QFile::encodeName(program).toStdString());
    for (const QString &argument : arguments)
        storage.push_back(QFile::encodeName(argument).toStdString());
    std::vector<char *> argv;
    for (std::string &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    printError(QStringLiteral("kelvo-bank preview: cannot start %1: %2")
                   .arg(program, QString::fromLocal8Bit(std::strerror(errno))));
    return ExitStatus::Usage;
}
