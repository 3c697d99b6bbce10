#pragma once

#include <QString>

// Where the question bank is found: the file db.abs in a program's folder, opened
// read-only (it has no password, sessions or connection limits to set). Which program's
// folder holds it: normally the real program's (links resolved), so
// that /usr/bin/kelvo finds the bank installed beside /usr/lib/kelvo/kelvo. A symbolic link
// to the program with a db.abs of its own beside it makes that bank the one read: this is
// how `kelvo-bank install` gives each installed bank a program of its own.
class BankLocator
{
public:
    static constexpr const char *kFileName = "db.abs";

    // The executable's folder, ending in a separator, followed by "db.abs".
    static QString bankPathBeside(const QString &executableFilePath);

    // The path the program was started by: argv[0] made absolute against `currentFolder`
    // when it holds a separator, else the first executable of that name on `searchPath`
    // (the PATH variable, an empty entry meaning the current folder). Empty when nothing
    // on the path matches.
    static QString startedPath(const QString &argv0, const QString &searchPath, const QString &currentFolder);

    // The program path whose folder the bank is looked for in: `startedPath` when it is a
    // symbolic link with a db.abs beside it (an entry of that name, even a broken one, so
    // that the error names it), else `realProgramPath`.
    static QString programPathForBank(const QString &startedPath, const QString &realProgramPath);
};
