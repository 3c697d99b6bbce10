/*
 * Installs, uninstalls and lists banks in the place `m_place` describes. Install first checks the
 * input (an SQLite bank is copied as it is; a YAML source is checked and later built), then works
 * out the bank folder, bank file, program link and menu entry, and refuses anything foreseeable
 * before its first change. It then makes folders, writes the bank, replaces the link, writes the
 * entry and, for the system place, widens permissions; a failure part-way runs the undo. Uninstall
 * removes only what install makes, and the icons with the place's last bank. List reads each
 * installed bank, names each fault with the install step that mends it, and prints an aligned
 * table.
 */
#include "BankInstaller.h"

#include "DesktopEntry.h"

#include <core/KelvoError.h>

#include <console/Console.h>
#include <console/ExitStatus.h>
#include <console/OutputFile.h>
#include <source/BankChecks.h>
#include <source/BankReader.h>
#include <source/BankWriter.h>
#include <verify/SourceCheck.h>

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
    // Used only through its test and question counts, for the result line.
    BankContent content;
    std::optional<QByteArray> bankBytes;   // unset for a source, which is built
};

// Compares the first 16 bytes with the SQLite file header, its closing NUL included; an unreadable
// or shorter file is not a bank and goes on to the suffix test.
bool isSqliteFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Reads and checks the input; prints why not and sets `status` when it cannot be installed.
std::optional<CheckedInput> checkedInput(const QString &path, int &status)
{
    // exists() follows a symlink, so a dangling link is reported as no such file.
    const QFileInfo info(path);
    if (!info.exists()) {
        printError(QStringLiteral("%1: no such file").arg(path));
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    // A folder or a device is refused here, before any reading.
    if (!info.isFile()) {
        printError(QStringLiteral("%1: not a file").arg(path));
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    CheckedInput input;
    std::vector<Finding> findings;
    try {
        // A bank is known by its content, not its name, so one with any suffix is taken as a bank.
        if (isSqliteFile(path)) {
            QFile file(path);
            // Opened again: the QFile in isSqliteFile closed with it.
            if (!file.open(QIODevice::ReadOnly)) {
                printError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
                status = ExitStatus::Usage;
                return std::nullopt;
            }
            // Kept so that install copies the bank unchanged rather than writing it again from
            // `content`.
            input.bankBytes = file.readAll();
            BankReadResult read = readBankFile(path);
            findings = read.problems;
            // The content checks run only when rows could be read; otherwise only the read
            // problems are reported.
            if (read.rowsRead) {
                const std::vector<Finding> more = checkContent(read.content);
                findings.insert(findings.end(), more.begin(), more.end());
            }
            input.content = std::move(read.content);
        } else {
            // The suffix is lowercased, so "x.YAML" is accepted too.
            const QString suffix = info.suffix().toLower();
            if (suffix != QLatin1String("yaml") && suffix != QLatin1String("yml")) {
                printError(QStringLiteral("%1: neither an SQLite bank nor a YAML source (.yaml, .yml)").arg(path));
                status = ExitStatus::Usage;
                return std::nullopt;
            }
            SourceCheck::Result checked = SourceCheck::run(path);
            findings = std::move(checked.findings);
            input.content = std::move(checked.content);
        }
    } catch (const KelvoError &e) {
        printError(e.message());
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    // Every finding is printed, but only errors block the install; warnings alone let it go on.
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
    // A dangling symlink counts as there, so mkpath would not make it and it is left out.
    // Prepending keeps the outermost first: for /a/b/c with only /a there, the result is [/a/b,
    // /a/b/c]. The undo walks it backwards, so inner folders are removed before their parents.
    for (QString f = QDir::cleanPath(folder); !QFileInfo(f).exists() && !QFileInfo(f).isSymLink();) {
        missing.prepend(f);
        const QString parent = QFileInfo(f).path();
        // At the root the parent is the path itself; without this the loop would never end.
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
    // Climbs through parents until one exists or the root is reached. For /a/b/c with only /a
    // there, the result is /a, the folder whose write permission decides whether b can be made.
    while (!QFileInfo::exists(f) && QFileInfo(f).path() != f)
        f = QFileInfo(f).path();
    return f;
}

// Reads errno as it is now, so it must be called before any other call that may change it.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes or replaces `linkPath` as a symbolic link to `target`: made beside it and renamed
// over it, so that the link is never missing. Empty on success, else why not.
QString replaceLink(const QString &target, const QString &linkPath)
{
    // The process id in the temporary name keeps two installs of the same link from using the same
    // file. A leftover from an earlier run with the same id is unlinked first, since symlink()
    // fails on an existing name.
    const QString temporary = QStringLiteral("%1.new-%2").arg(linkPath).arg(::getpid());
    ::unlink(QFile::encodeName(temporary).constData());
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(temporary).constData()) != 0)
        return QStringLiteral("%1: cannot make the link to %2: %3").arg(linkPath, target, errnoText());
    // rename() replaces the link itself, not what it points to, and in one step: the link is never
    // missing.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(linkPath).constData()) != 0) {
        // Saved before unlink, which may overwrite errno.
        const QString why = errnoText();
        ::unlink(QFile::encodeName(temporary).constData());
        return QStringLiteral("%1: cannot move the link into place: %2").arg(linkPath, why);
    }
    return QString();
}

QString removeFile(const QString &path)
{
    // A file already gone counts as removed, so the undo and uninstall can call this on files that
    // were never made.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return QStringLiteral("%1: cannot remove: %2").arg(path, errnoText());
    return QString();
}

// An unreadable file gives empty bytes, which never equal a non-empty resource in removeIcons.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's icon at the sizes the package installs, as the tool carries them: the place
// in the icon theme folder and the resource.
struct IconFile
{
    const char *themePath;
    const char *resource;
};
// The theme paths are under the place's icon theme folder; the resources are compiled into the
// tool.
const IconFile kIcons[] = {
    {"scalable/apps/io.github.kelvo.Kelvo.svg", ":/kelvo-icons/io.github.kelvo.Kelvo.svg"},
    {"48x48/apps/io.github.kelvo.Kelvo.png", ":/kelvo-icons/icons/48x48.png"},
    {"256x256/apps/io.github.kelvo.Kelvo.png", ":/kelvo-icons/icons/256x256.png"},
};

// An entry file's bytes, when it is a regular file that can be read.
std::optional<QByteArray> entryBytes(const QString &path)
{
    const QFileInfo info(path);
    // A symlink is refused even when it points to a regular file, so its target is never read as
    // an entry install wrote.
    if (!info.isFile() || info.isSymLink())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

}   // namespace

// Checks the nearest existing folder on the way to each folder, since that is where a missing one
// would be made. Both write and search permission are needed to add or remove entries in it.
// Returns at the first folder that fails.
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
        // The root hint is added only for the system place and a non-root user.
        if (!why.isEmpty())
            return m_place.isSystem() && ::geteuid() != 0 ? why + QStringLiteral("; --system needs root") : why;
    }
    return QString();
}

int BankInstaller::install(const QString &inputPath, const QString &name, const QString &title,
                           const QString &programPath, bool verbose) const
{
    // The input is checked before any path is looked at, so a bad bank stops the install with its
    // own findings.
    int status = ExitStatus::Ok;
    const std::optional<CheckedInput> input = checkedInput(inputPath, status);
    if (!input)
        return status;

    const QString folder = m_place.bankFolder(name);
    const QString bankFile = m_place.bankFile(name);
    const QString link = m_place.programLink(name);
    const QString entryFile = m_place.entryFile(name);
    // A dangling symlink counts as an entry that was there, so the undo of a fresh install leaves
    // it.
    const bool entryExisted = QFileInfo::exists(entryFile) || QFileInfo(entryFile).isSymLink();
    const std::optional<QByteArray> oldEntry = entryBytes(entryFile);
    // Someone else's entry under the same file name is not taken over.
    if (entryExisted && oldEntry && !DesktopEntry::isOwnEntry(*oldEntry, name, link)) {
        printError(QStringLiteral("kelvo-bank install: %1: a menu entry that install did not write is there already; "
                                  "nothing installed (move it away, or choose another --name)")
                       .arg(entryFile));
        return ExitStatus::Usage;
    }
    // The title comes from the option, else the entry install wrote before, else the default made
    // from the name.
    QString entryTitle = title;
    if (entryTitle.isEmpty() && oldEntry)
        entryTitle = DesktopEntry::titleOf(*oldEntry);
    if (entryTitle.isEmpty())
        entryTitle = DesktopEntry::defaultTitle(name);
    QByteArray entry;
    // Built here, before any change, so that a KelvoError from it leaves nothing to undo.
    try {
        entry = DesktopEntry::text(name, entryTitle, link);
    } catch (const KelvoError &e) {
        printError(e.message() + QStringLiteral("; nothing installed"));
        return ExitStatus::Usage;
    }

    // Everything that can be known to fail is refused before the first change.
    QString refused;
    // A dangling symlink or a file at the folder's path is refused here: mkpath cannot make a
    // folder there.
    if ((QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) && !QFileInfo(folder).isDir())
        refused = QStringLiteral("%1: exists and is not a folder").arg(folder);
    if (refused.isEmpty())
        refused = unwritable({folder, m_place.applicationsFolder()});
    if (refused.isEmpty())
        refused = OutputFile::refusal(bankFile);
    // exists() follows the link, so a dangling symlink passes and is replaced; only a real file or
    // folder is refused.
    if (refused.isEmpty() && QFileInfo(link).exists() && !QFileInfo(link).isSymLink())
        refused = QStringLiteral("%1: exists and is not a link; refusing to replace it").arg(link);
    if (refused.isEmpty())
        refused = OutputFile::refusal(entryFile);
    if (!refused.isEmpty()) {
        printError(QStringLiteral("kelvo-bank install: %1; nothing installed").arg(refused));
        return ExitStatus::Usage;
    }

    // A bank was installed before when its file is there, not merely its folder.
    const bool reinstall = QFileInfo(bankFile).isFile();
    // Both folder lists together, without duplicates; each holds only folders that do not yet
    // exist.
    QStringList created = missingFolders(folder);
    for (const QString &f : missingFolders(m_place.applicationsFolder()))
        if (!created.contains(f))
            created << f;
    // Undoes a fresh install that failed half-way; a reinstall keeps what it replaced.
    auto undo = [&] {
        if (!reinstall) {
            removeFile(bankFile);
            removeFile(link);
            if (!entryExisted)
                removeFile(entryFile);
        }
        // Backwards, so inner folders go before their parents; rmdir leaves a folder that is not
        // empty.
        for (auto f = created.crbegin(); f != created.crend(); ++f)
            QDir().rmdir(*f);
    };
    auto fail = [&](const QString &why) {
        undo();
        printError(QStringLiteral("kelvo-bank install: %1; %2")
                       .arg(why,
                            reinstall ? QStringLiteral("the bank installed before stays")
                                      : QStringLiteral("nothing installed")));
        return ExitStatus::Usage;
    };

    // mkpath succeeds when the folders are already there.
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
    // The link is made after the bank file and the entry after the link, so the menu entry appears
    // only once the link it starts and the bank it opens are in place.
    if (const QString failure = replaceLink(programPath, link); !failure.isEmpty())
        return fail(failure);
    if (const QString failure = OutputFile::write(entryFile, entry); !failure.isEmpty())
        return fail(failure);
    if (m_place.isSystem()) {
        // For every user, whatever root's umask: folders to enter, files to read.
        const auto folderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        const auto fileMode =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        for (const QString &f : created)
            QFile::setPermissions(f, folderMode);
        QFile::setPermissions(folder, folderMode);
        QFile::setPermissions(bankFile, fileMode);
        QFile::setPermissions(entryFile, fileMode);
    }
    // A missing icon does not undo the install: it is only a note on stderr, and the status stays
    // Ok.
    if (const QString failure = installIcons(); !failure.isEmpty())
        printError(
            QStringLiteral("kelvo-bank install: note: %1; the menu shows the entry without Kelvo's icon").arg(failure));

    printResult(QStringLiteral("%1 '%2': %3 tests, %4 questions")
                    .arg(reinstall ? QStringLiteral("Reinstalled") : QStringLiteral("Installed"), name)
                    .arg(input->content.tests.size())
                    .arg(input->content.questions.size()));
    printResult(QStringLiteral("  bank:    %1").arg(bankFile));
    printResult(QStringLiteral("  program: %1 -> %2").arg(link, programPath));
    // The title is trimmed only for the printed line; the entry holds the text DesktopEntry::text
    // made.
    printResult(QStringLiteral("  menu:    \"%1\" (%2)").arg(entryTitle.trimmed(), entryFile));
    if (verbose)
        printError(QStringLiteral("%1: installed from %2").arg(folder, inputPath));
    return ExitStatus::Ok;
}

QString BankInstaller::installIcons() const
{
    // 0644; the folders made get the execute bits too, 0755, so every user can enter them.
    const auto fileMode =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const IconFile &icon : kIcons) {
        const QString target = m_place.iconThemeFolder() + QLatin1Char('/') + QLatin1String(icon.themePath);
        QFile resource(QString::fromLatin1(icon.resource));
        // The resource is read before the existence test, so a tool without the icon is reported
        // even when the icon is already installed.
        if (!resource.open(QIODevice::ReadOnly))
            return QStringLiteral("the tool carries no icon %1").arg(QLatin1String(icon.resource));
        const QByteArray bytes = resource.readAll();
        // An icon already there (the package's, or one of an earlier install) stays.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        const QString folder = QFileInfo(target).path();
        // Listed before mkpath makes them: only these new folders get the system permissions, not
        // existing ones above them.
        const QStringList made = missingFolders(folder);
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot make the folder %1").arg(folder);
        // Returns at the first failure; icons written before it stay.
        if (const QString failure = OutputFile::write(target, bytes); !failure.isEmpty())
            return failure;
        if (m_place.isSystem()) {
            for (const QString &f : made)
                QFile::setPermissions(f,
                                      fileMode | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
            QFile::setPermissions(target, fileMode);
        }
    }
    return QString();
}

void BankInstaller::removeIcons() const
{
    const QString root = m_place.iconThemeFolder();
    for (const IconFile &icon : kIcons) {
        const QString target = root + QLatin1Char('/') + QLatin1String(icon.themePath);
        QFile resource(QString::fromLatin1(icon.resource));
        const QFileInfo info(target);
        // Only the icon install put there: another (a package's own, say) has other bytes.
        if (info.isSymLink() || !info.isFile() || !resource.open(QIODevice::ReadOnly)
            || fileBytes(target) != resource.readAll())
            continue;
        removeFile(target);
        // The size folders install made go with it, when nothing else is in them.
        for (QString f = info.path(); f.startsWith(root + QLatin1Char('/')) || f == root; f = QFileInfo(f).path()) {
            if (!QDir().rmdir(f))
                break;
        }
    }
    // The parent of the theme folder goes too when nothing else is in it; rmdir leaves it
    // otherwise.
    QDir().rmdir(QFileInfo(root).path());   // icons/, when it is empty
}

int BankInstaller::uninstall(const QString &name, bool force) const
{
    const QString folder = m_place.bankFolder(name);
    const QString entryFile = m_place.entryFile(name);
    const QString link = m_place.programLink(name);
    const QFileInfo folderInfo(folder);
    // A dangling symlink at the folder's path still counts as something installed, to be refused
    // below.
    const bool hasFolder = folderInfo.exists() || folderInfo.isSymLink();
    const bool hasEntryFile = QFileInfo::exists(entryFile) || QFileInfo(entryFile).isSymLink();
    const std::optional<QByteArray> entry = entryBytes(entryFile);
    // An entry under the bank's file name that install did not write is not the bank's.
    const bool hasEntry = entry && DesktopEntry::isOwnEntry(*entry, name, link);
    const QString foreignEntry = hasEntryFile && !hasEntry
        ? QStringLiteral("; the menu entry %1 is not one install wrote, and stays").arg(entryFile)
        : QString();
    const QString again = QStringLiteral("kelvo-bank uninstall %1%2")
                              .arg(name, m_place.isSystem() ? QStringLiteral(" --system") : QString());
    // Nothing of this bank here; the other place is looked at only to suggest the right option.
    if (!hasFolder && !hasEntry) {
        const InstallPlace other = m_place.isSystem() ? InstallPlace::forUser() : InstallPlace::forSystem();
        const bool elsewhere = QFileInfo(other.bankFolder(name)).isDir();
        printError(QStringLiteral("kelvo-bank uninstall: no bank named '%1' is installed in %2%3%4")
                       .arg(name, m_place.banksFolder(),
                            elsewhere ? (m_place.isSystem()
                                             ? QStringLiteral(" (one is installed for this user: leave out --system)")
                                             : QStringLiteral(" (one is installed for all users: add --system)"))
                                      : QString(),
                            foreignEntry));
        return ExitStatus::Usage;
    }

    // Only what install puts there is removed; anything else in the folder stops it, or with
    // --force stays in it.
    QStringList foreign;
    if (hasFolder) {
        // A symlink to a folder is refused too, so uninstall never deletes inside a folder it did
        // not make.
        if (!folderInfo.isDir() || folderInfo.isSymLink()) {
            printError(
                QStringLiteral("kelvo-bank uninstall: %1 is not a folder made by install; nothing removed (move it "
                               "away, then run '%2' again to remove the menu entry)")
                    .arg(folder, again));
            return ExitStatus::Usage;
        }
        // Hidden and system entries are listed too, so a dot file also counts as foreign.
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &e : entries) {
            // db.abs counts only as a regular file that is not a symlink, and kelvo only as a
            // symlink, dangling or not; anything else, under these names too, is foreign.
            const bool ours = (e.fileName() == QLatin1String("db.abs") && e.isFile() && !e.isSymLink())
                || (e.fileName() == QLatin1String("kelvo") && e.isSymLink());
            if (!ours)
                foreign << e.fileName();
        }
        if (!foreign.isEmpty() && !force) {
            printError(
                QStringLiteral("kelvo-bank uninstall: %1 holds what install did not put there (%2); nothing removed. "
                               "Move %3 out of the folder and run '%4' again, or run '%4 --force' to remove only "
                               "what install made (db.abs, the link kelvo and the menu entry) and keep the folder "
                               "with the rest")
                    .arg(folder, foreign.join(QStringLiteral(", ")),
                         foreign.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"), again));
            return ExitStatus::Usage;
        }
    }
    // The banks folder is needed to remove the bank folder, and the bank folder to remove its
    // files.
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
    QStringList removed;   // the folder, or with --force the files of it install made; then the entry
    QString kept;
    if (hasFolder) {
        QStringList files;
        // A db.abs or kelvo listed as foreign is someone else's and is left where it is.
        if (!foreign.contains(QLatin1String("db.abs")) && QFileInfo::exists(m_place.bankFile(name)))
            files << m_place.bankFile(name);
        if (!foreign.contains(QLatin1String("kelvo")) && QFileInfo(link).isSymLink())
            files << link;
        for (const QString &file : files) {
            if (const QString f = removeFile(file); !f.isEmpty())
                failures << f;
            else if (!foreign.isEmpty())
                removed << file;
        }
        // The folder stays even with --force, holding the foreign entries.
        if (!foreign.isEmpty())
            kept = QStringLiteral("; kept %1, which holds %2").arg(folder, foreign.join(QStringLiteral(", ")));
        else if (QDir().rmdir(folder))
            removed << folder;
        else
            failures << QStringLiteral("%1: cannot remove the folder").arg(folder);
    }
    if (hasEntry) {
        if (const QString f = removeFile(entryFile); f.isEmpty())
            removed << entryFile;
        else
            failures << f;
    }
    // The icon goes with the last bank of the place.
    if (QDir(m_place.banksFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        removeIcons();
    for (const QString &f : failures)
        printError(QStringLiteral("kelvo-bank uninstall: %1").arg(f));
    printResult(
        QStringLiteral("Removed '%1': %2%3%4").arg(name, removed.join(QStringLiteral(", ")), kept, foreignEntry));
    // A partial removal still prints what went, then returns the usage status.
    return failures.isEmpty() ? ExitStatus::Ok : ExitStatus::Usage;
}

int BankInstaller::list(const QList<InstallPlace> &places)
{
    struct Row
    {
        QString name, tests, questions, where;
    };
    QList<Row> rows;
    QStringList looked;
    int status = ExitStatus::Ok;
    for (const InstallPlace &place : places) {
        looked << place.banksFolder();
        // Sorted by name, so the table's order does not depend on the file system.
        const QStringList names = QDir(place.banksFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names) {
            // "-" stands in for the counts until the bank's rows can be read.
            Row row{name, QStringLiteral("-"), QStringLiteral("-"), place.bankFolder(name)};
            // Each fault is named with the step that mends it, and only a step that install
            // then takes: it refuses to replace a bank path or a link path taken by something else.
            const QFileInfo bank(place.bankFile(name));
            const QFileInfo link(place.programLink(name));
            const QString install = QStringLiteral("kelvo-bank install BANK --name %1%2")
                                        .arg(name, place.isSystem() ? QStringLiteral(" --system") : QString());
            // A dangling symlink, a folder or a symlink at the bank path blocks it.
            const bool bankBlocked = (bank.exists() || bank.isSymLink()) && (!bank.isFile() || bank.isSymLink());
            // Only a link path taken by a real file or folder blocks it; a dangling symlink is
            // replaced by install.
            const bool linkBlocked = link.exists() && !link.isSymLink();
            QStringList blocked;
            if (bankBlocked)
                blocked << bank.filePath();
            if (linkBlocked)
                blocked << link.filePath();
            if (!blocked.isEmpty()) {
                printError(QStringLiteral("%1: %2 not what install put there (a bank file and a link to the program); "
                                          "move %3 away, then install the bank again (%4)")
                               .arg(blocked.join(QStringLiteral(" and ")),
                                    blocked.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                                    blocked.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"), install));
                status = ExitStatus::Problems;
            }
            // A blocked bank path is not read, so only the message above is printed for it.
            if (!bankBlocked) {
                try {
                    const BankReadResult read = readBankFile(place.bankFile(name));
                    if (read.rowsRead) {
                        row.tests = QString::number(read.content.tests.size());
                        row.questions = QString::number(read.content.questions.size());
                    }
                    // Only the first problem is printed per bank, with the install step that mends
                    // them all.
                    if (!read.problems.empty()) {
                        printError(QStringLiteral("%1; install the bank again (%2)")
                                       .arg(read.problems.front().format(place.bankFile(name)), install));
                        status = ExitStatus::Problems;
                    }
                } catch (const KelvoError &e) {
                    printError(QStringLiteral("%1; install the bank again (%2)").arg(e.message(), install));
                    status = ExitStatus::Problems;
                }
            }
            // Reported when the link is dangling or absent. The install hint is left out when the
            // bank path is blocked, since the message above already gives the step.
            if (!link.exists() && !linkBlocked) {
                printError(
                    QStringLiteral("%1: the link to the program %2%3")
                        .arg(link.filePath(),
                             link.isSymLink()
                                 ? QStringLiteral("points to %1, which does not exist").arg(link.symLinkTarget())
                                 : QStringLiteral("is missing"),
                             bankBlocked ? QString() : QStringLiteral("; install the bank again (%1)").arg(install)));
                status = ExitStatus::Problems;
            }
            rows << row;
        }
    }
    // No bank folders in any place; the status is then Ok, since it is set only inside the loop.
    if (rows.isEmpty()) {
        printResult(QStringLiteral("No banks installed (looked in %1)").arg(looked.join(QStringLiteral(" and "))));
        return status;
    }
    // The header is a row too, so the widths below take it in: names "ab" and "chem" give a name
    // width of 4, and a one-digit test count still gives a width of 5 from "TESTS".
    rows.prepend(
        Row{QStringLiteral("NAME"), QStringLiteral("TESTS"), QStringLiteral("QUESTIONS"), QStringLiteral("WHERE")});
    int nameWidth = 0, testsWidth = 0, questionsWidth = 0;
    for (const Row &r : rows) {
        nameWidth = std::max(nameWidth, int(r.name.size()));
        testsWidth = std::max(testsWidth, int(r.tests.size()));
        questionsWidth = std::max(questionsWidth, int(r.questions.size()));
    }
    // The name is padded on the right (a negative width), the counts on the left so their digits
    // line up, and the folder, last, is not padded.
    for (const Row &r : rows)
        printResult(QStringLiteral("%1  %2  %3  %4")
                        .arg(r.name, -nameWidth)
                        .arg(r.tests, testsWidth)
                        .arg(r.questions, questionsWidth)
                        .arg(r.where));
    return status;
}
