/*
 * Works out where banks, their links and their launcher entries go. forUser() takes the data
 * folder from the given environment and forSystem() uses a fixed folder; every other path is the
 * data folder plus fixed segments, and none of them is checked on disk. nameRefusal() screens a
 * bank name before it becomes part of these folder and file names.
 */
#include "InstallPlace.h"

#include <QDir>
#include <QRegularExpression>

InstallPlace InstallPlace::forUser(const QProcessEnvironment &environment)
{
    // The base directory rules: a relative XDG_DATA_HOME is invalid and ignored.
    const QString configured = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // A relative or empty XDG_DATA_HOME falls through to the HOME-based default.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return InstallPlace(QDir::cleanPath(configured), false);
    // HOME is read from the given environment, and Qt's home path is used only when HOME is empty
    // there.
    QString home = environment.value(QStringLiteral("HOME"));
    if (home.isEmpty())
        home = QDir::homePath();
    // cleanPath folds a doubled slash, so a HOME of "/home/u/" gives "/home/u/.local/share".
    return InstallPlace(QDir::cleanPath(home + QStringLiteral("/.local/share")), false);
}

InstallPlace InstallPlace::forSystem()
{
    return InstallPlace(QStringLiteral("/usr/local/share"), true);
}

QString InstallPlace::banksFolder() const
{
    return m_dataFolder + QStringLiteral("/kelvo/banks");
}

QString InstallPlace::applicationsFolder() const
{
    return m_dataFolder + QStringLiteral("/applications");
}

QString InstallPlace::bankFolder(const QString &name) const
{
    return banksFolder() + QLatin1Char('/') + name;
}

QString InstallPlace::bankFile(const QString &name) const
{
    return bankFolder(name) + QStringLiteral("/db.abs");
}

QString InstallPlace::programLink(const QString &name) const
{
    return bankFolder(name) + QStringLiteral("/kelvo");
}

QString InstallPlace::entryFile(const QString &name) const
{
    // The bank name sits between a fixed prefix and ".desktop", which is why nameRefusal() limits
    // its characters.
    return applicationsFolder() + QStringLiteral("/io.github.kelvo.Kelvo.bank-") + name + QStringLiteral(".desktop");
}

QString InstallPlace::iconThemeFolder() const
{
    return m_dataFolder + QStringLiteral("/icons/hicolor");
}

QString InstallPlace::allowedNameCharacters()
{
    return QStringLiteral("letters A-Z and a-z, digits 0-9, '-' and '_', starting with a letter or a digit, "
                          "at most 64 characters");
}

QString InstallPlace::nameRefusal(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("the name is empty");
    // Length is checked before characters, so a 70-character name that also holds a bad character
    // is reported as too long.
    if (name.size() > 64)
        return QStringLiteral("the name '%1' is longer than 64 characters").arg(name);
    // Only the first disallowed character is reported.
    static const QRegularExpression disallowed(QStringLiteral("[^A-Za-z0-9_-]"));
    const QRegularExpressionMatch match = disallowed.match(name);
    if (match.hasMatch())
        return QStringLiteral("the name '%1' holds '%2', which is not allowed").arg(name, match.captured());
    // After the character check, this fails only for a leading '-' or '_'.
    if (!name.at(0).isLetterOrNumber())
        return QStringLiteral("the name '%1' starts with '%2'").arg(name, name.at(0));
    return QString();
}
