#include "BankInstaller.h"

#include <source/BankChecks.h>
#include <source/BankReader.h>
#include <source/BankWriter.h>
#include <console/ExitStatus.h>
#include <console/Console.h>
#include "DesktopEntry.h"
#include <core/KelvoError.h>
#include <console/OutputFile.h>
#include <source/SourceLoader.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

// The content to install and, for a bank file, its bytes as they are.
struct CheckedInput
{
    BankContent content;
    std::optional<QByteArray> bankBytes;   // unset for a source, which is built
};

bool isSqliteFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Reads and checks the input; prints why not and sets `status` when it cannot be installed.
std::optional<CheckedInput> checkedInput(const QString &path, int &status)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        printError(QStringLiteral("%1: no such file").arg(path));
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    if (!info.isFile()) {
        printError(QStringLiteral("%1: not a file").arg(path));
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    CheckedInput input;
    std::vector<Finding> findings;
    try {
        if (isSqliteFile(path)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                printError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
                status = ExitStatus::Usage;
                return std::nullopt;
            }
            input.bankBytes = file.readAll();
            BankReadResult read = readBankFile(path);
            findings = read.problems;
            if (read.rowsRead) {
                const std::vector<Finding> more = checkContent(read.content);
                findings.insert(findings.end(), more.begin(), more.end());
            }
            input.content = std::move(read.content);
        } else {
            const QString suffix = info.suffix().toLower();
            if (suffix != QLatin1String("yaml") && suffix != QLatin1String("yml")) {
                printError(QStringLiteral("%1: neither an SQLite bank nor a YAML source (.yaml, .yml)").arg(path));
                status = ExitStatus::Usage;
                return std::nullopt;
            }
            SourceLoader::Result loaded = SourceLoader::loadFile(path);
            findings = loaded.errors;
            const std::vector<Finding> more = checkContent(loaded.content);
            findings.insert(findings.end(), more.begin(), more.end());
            input.content = std::move(loaded.content);
        }
    } catch (const KelvoError &e) {
        printError(e.message());
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    int errors = 0;
    for (const Finding &f : findings) {
        printError(f.format(path));
        if (f.severity == Finding::Error)
            ++errors;
    }
    if (errors > 0) {
        printError(QStringLiteral("%1: %2 error(s) found by check; nothing installed").arg(path).arg(errors));
        status = ExitStatus::Problems;
        return std::nullopt;
    }
    return input;
}

// The folders mkpath would create for `folder`, the outermost first.
QStringList missingFolders(const QString &folder)
{
    QStringList missing;
    for (QString f = QDir::cleanPath(folder); !QFileInfo(f).exists() && !QFileInfo(f).isSymLink();) {
        missing.prepend(f);
        const QString parent = QFileInfo(f).path();
        if (parent == f)
            break;
        f = parent;
    }
    return missing;
}

// The nearest folder on the way to `folder` that exists: the one a new entry goes into.
QString nearestExisting(const QString &folder)
{
    QString f = QDir::cleanPath(folder);
    while (!QFileInfo::exists(f) && QFileInfo(f).path() != f)
        f = QFileInfo(f).path();
    return f;
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes or replaces `linkPath` as a symbolic link to `target`: made beside it and renamed
// over it, so that the link is never missing. Empty on success, else why not.
QString replaceLink(const QString &target, const QString &linkPath)
{
    const QString temporary = QStringLiteral("%1.new-%2").arg(linkPath).arg(::getpid());
    ::unlink(QFile::encodeName(temporary).constData());
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(temporary).constData()) != 0)
        return QStringLiteral("%1: cannot make the link to %2: %3").arg(linkPath, target, errnoText());
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(linkPath).constData()) != 0) {
        const QString why = errnoText();
        ::unlink(QFile::encodeName(temporary).constData());
        return QStringLiteral("%1: cannot move the link into place: %2").arg(linkPath, why);
    }
    return QString();
}

QString removeFile(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return QStringLiteral("%1: cannot remove: %2").arg(path, errnoText());
    return QString();
}

} // namespace

QString BankInstaller::unwritable(const QStringList &folders) const
{
    for (const QString &folder : folders) {
        const QString existing = nearestExisting(folder);
        const QFileInfo info(existing);
        QString why;
        if (!info.isDir())
            why = QStringLiteral("%1 is not a folder").arg(existing);
        else if (::access(QFile::encodeName(existing).constData(), W_OK | X_OK) != 0)
            why = QStringLiteral("the folder %1 cannot be written (%2)").arg(existing, errnoText());
        if (!why.isEmpty())
            return m_place.isSystem() && ::geteuid() != 0 ? why + QStringLiteral("; --system needs root") : why;
    }
    return QString();
}

int BankInstaller::install(const QString &inputPath, const QString &name, const QString &programPath,
                           bool verbose) const
{
    int status = ExitStatus::Ok;
    const std::optional<CheckedInput> input = checkedInput(inputPath, status);
    if (!input)
        return status;

    const QString folder = m_place.bankFolder(name);
    const QString bankFile = m_place.bankFile(name);
    const QString link = m_place.programLink(name);
    const QString entryFile = m_place.entryFile(name);
    QByteArray entry;
    try {
        entry = DesktopEntry::text(name, link);
    } catch (const KelvoError &e) {
        printError(e.message() + QStringLiteral("; nothing installed"));
        return ExitStatus::Usage;
    }

    // Everything that can be known to fail is refused before the first change.
    QString refused;
    if ((QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) && !QFileInfo(folder).isDir())
        refused = QStringLiteral("%1: exists and is not a folder").arg(folder);
    if (refused.isEmpty())
        refused = unwritable({folder, m_place.applicationsFolder()});
    if (refused.isEmpty())
        refused = OutputFile::refusal(bankFile);
    if (refused.isEmpty() && QFileInfo(link).exists() && !QFileInfo(link).isSymLink())
        refused = QStringLiteral("%1: exists and is not a link; refusing to replace it").arg(link);
    if (refused.isEmpty())
        refused = OutputFile::refusal(entryFile);
    if (!refused.isEmpty()) {
        printError(QStringLiteral("kelvo-bank install: %1; nothing installed").arg(refused));
        return ExitStatus::Usage;
    }

    const bool reinstall = QFileInfo(folder).isDir();
    QStringList created = missingFolders(folder);
    for (const QString &f : missingFolders(m_place.applicationsFolder()))
        if (!created.contains(f))
            created << f;
    const bool entryExisted = QFileInfo::exists(entryFile);
    // Undoes a fresh install that failed half-way; a reinstall keeps what it replaced.
    auto undo = [&] {
        if (!reinstall) {
            removeFile(bankFile);
            removeFile(link);
            if (!entryExisted)
                removeFile(entryFile);
        }
        for (auto f = created.crbegin(); f != created.crend(); ++f)
            QDir().rmdir(*f);
    };
    auto fail = [&](const QString &why) {
        undo();
        printError(QStringLiteral("kelvo-bank install: %1; %2").arg(why, reinstall ? QStringLiteral("the bank installed before stays")
                                                                                      : QStringLiteral("nothing installed")));
        return ExitStatus::Usage;
    };

    if (!QDir().mkpath(folder) || !QDir().mkpath(m_place.applicationsFolder()))
        return fail(QStringLiteral("cannot make the folders %1 and %2").arg(folder, m_place.applicationsFolder()));
    if (input->bankBytes) {
        const QString failure = OutputFile::write(bankFile, *input->bankBytes);
        if (!failure.isEmpty())
            return fail(failure);
    } else {
        try {
            writeBankFile(input->content, bankFile);
        } catch (const KelvoError &e) {
            return fail(e.message());
        }
    }
    if (const QString failure = replaceLink(programPath, link); !failure.isEmpty())
        return fail(failure);
    if (const QString failure = OutputFile::write(entryFile, entry); !failure.isEmpty())
        return fail(failure);
    if (m_place.isSystem()) {
        // For every user, whatever root's umask: folders to enter, files to read.
        const auto folderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        const auto fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        for (const QString &f : created)
            QFile::setPermissions(f, folderMode);
        QFile::setPermissions(folder, folderMode);
        QFile::setPermissions(bankFile, fileMode);
        QFile::setPermissions(entryFile, fileMode);
    }

    printResult(QStringLiteral("%1 '%2': %3 tests, %4 questions")
                    .arg(reinstall ? QStringLiteral("Reinstalled") : QStringLiteral("Installed"), name)
                    .arg(input->content.tests.size()).arg(input->content.questions.size()));
    printResult(QStringLiteral("  bank:    %1").arg(bankFile));
    printResult(QStringLiteral("  program: %1 -> %2").arg(link, programPath));
    printResult(QStringLiteral("  menu:    \"Kelvo: %1\" (%2)").arg(name, entryFile));
    if (verbose)
        printError(QStringLiteral("%1: installed from %2").arg(folder, inputPath));
    return ExitStatus::Ok;
}

int BankInstaller::uninstall(const QString &name) const
{
    const QString folder = m_place.bankFolder(name);
    const QString entryFile = m_place.entryFile(name);
    const QFileInfo folderInfo(folder);
    const bool hasFolder = folderInfo.exists() || folderInfo.isSymLink();
    const bool hasEntry = QFileInfo::exists(entryFile) || QFileInfo(entryFile).isSymLink();
    if (!hasFolder && !hasEntry) {
        const InstallPlace other = m_place.isSystem() ? InstallPlace::forUser() : InstallPlace::forSystem();
        const bool elsewhere = QFileInfo(other.bankFolder(name)).isDir();
        printError(QStringLiteral("kelvo-bank uninstall: no bank named '%1' is installed in %2%3")
                       .arg(name, m_place.banksFolder(),
                            elsewhere ? (m_place.isSystem() ? QStringLiteral(" (one is installed for this user: leave out --system)")
                                                            : QStringLiteral(" (one is installed for all users: add --system)"))
                                      : QString()));
        return ExitStatus::Usage;
    }

    // Only what install puts there is removed; anything else in the folder stops it.
    if (hasFolder) {
        if (!folderInfo.isDir() || folderInfo.isSymLink()) {
            printError(QStringLiteral("kelvo-bank uninstall: %1 is not a folder made by install; nothing removed").arg(folder));
            return ExitStatus::Usage;
        }
        QStringList foreign;
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &e : entries) {
            const bool ours = (e.fileName() == QLatin1String("db.abs") && !e.isDir())
                           || (e.fileName() == QLatin1String("kelvo") && e.isSymLink());
            if (!ours)
                foreign << e.fileName();
        }
        if (!foreign.isEmpty()) {
            printError(QStringLiteral("kelvo-bank uninstall: %1 holds what install did not put there (%2); "
                                      "nothing removed").arg(folder, foreign.join(QStringLiteral(", "))));
            return ExitStatus::Usage;
        }
    }
    QStringList folders;
    if (hasFolder)
        folders << m_place.banksFolder() << folder;
    if (hasEntry)
        folders << m_place.applicationsFolder();
    if (const QString refused = unwritable(folders); !refused.isEmpty()) {
        printError(QStringLiteral("kelvo-bank uninstall: %1; nothing removed").arg(refused));
        return ExitStatus::Usage;
    }

    QStringList failures;
    QStringList removed;
    if (hasEntry) {
        if (const QString f = removeFile(entryFile); f.isEmpty())
            removed << entryFile;
        else
            failures << f;
    }
    if (hasFolder) {
        for (const QString &file : {m_place.bankFile(name), m_place.programLink(name)})
            if (const QString f = removeFile(file); !f.isEmpty())
                failures << f;
        if (QDir().rmdir(folder))
            removed.prepend(folder);
        else
            failures << QStringLiteral("%1: cannot remove the folder").arg(folder);
    }
    for (const QString &f : failures)
        printError(QStringLiteral("kelvo-bank uninstall: %1").arg(f));
    printResult(QStringLiteral("Removed '%1': %2").arg(name, removed.join(QStringLiteral(", "))));
    return failures.isEmpty() ? ExitStatus::Ok : ExitStatus::Usage;
}

int BankInstaller::list(const QList<InstallPlace> &places)
{
    struct Row { QString name, tests, questions, where; };
    QList<Row> rows;
    QStringList looked;
    int status = ExitStatus::Ok;
    for (const InstallPlace &place : places) {
        looked << place.banksFolder();
        const QStringList names = QDir(place.banksFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names) {
            Row row{name, QStringLiteral("-"), QStringLiteral("-"), place.bankFolder(name)};
            try {
                const BankReadResult read = readBankFile(place.bankFile(name));
                if (read.rowsRead) {
                    row.tests = QString::number(read.content.tests.size());
                    row.questions = QString::number(read.content.questions.size());
                }
                if (!read.problems.empty()) {
                    printError(read.problems.front().format(place.bankFile(name)));
                    status = ExitStatus::Problems;
                }
            } catch (const KelvoError &e) {
                printError(e.message());
                status = ExitStatus::Problems;
            }
            const QFileInfo link(place.programLink(name));
            if (!link.exists()) {
                printError(QStringLiteral("%1: the link to the program %2; install the bank again")
                               .arg(link.filePath(), link.isSymLink() ? QStringLiteral("points to %1, which does not exist")
                                                                                .arg(link.symLinkTarget())
                                                                          : QStringLiteral("is missing")));
                status = ExitStatus::Problems;
            }
            rows << row;
        }
    }
    if (rows.isEmpty()) {
        printResult(QStringLiteral("No banks installed (looked in %1)").arg(looked.join(QStringLiteral(" and "))));
        return status;
    }
    rows.prepend(Row{QStringLiteral("NAME"), QStringLiteral("TESTS"), QStringLiteral("QUESTIONS"), QStringLiteral("WHERE")});
    int nameWidth = 0, testsWidth = 0, questionsWidth = 0;
    for (const Row &r : rows) {
        nameWidth = std::max(nameWidth, int(r.name.size()));
        testsWidth = std::max(testsWidth, int(r.tests.size()));
        questionsWidth = std::max(questionsWidth, int(r.questions.size()));
    }
    for (const Row &r : rows)
        printResult(QStringLiteral("%1  %2  %3  %4")
                        .arg(r.name, -nameWidth).arg(r.tests, testsWidth).arg(r.questions, questionsWidth).arg(r.where));
    return status;
}
