#pragma once

#include <QProcessEnvironment>
#include <QString>

// Where installed banks live: for one user under $XDG_DATA_HOME (~/.local/share when it is
// unset, empty or not absolute), for all users under /usr/local/share. Each bank has a
// folder banks/NAME/ holding db.abs and the link `kelvo` to the program, and a desktop
// entry in the applications folder beside it.
class InstallPlace
{
public:
    static InstallPlace forUser(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    static InstallPlace forSystem();

    bool isSystem() const { return m_system; }
    QString dataFolder() const { return m_dataFolder; }
    QString banksFolder() const;
    QString applicationsFolder() const;
    QString bankFolder(const QString &name) const;
    QString bankFile(const QString &name) const;
    QString programLink(const QString &name) const;
    QString entryFile(const QString &name) const;
    // The hicolor icon theme folder of the place (icons/hicolor under the data folder).
    QString iconThemeFolder() const;

    // A bank's name ends up in a folder name, a desktop file name and the entry's Name, so
    // it is kept to characters none of them needs to escape. Empty when `name` is fine, else
    // what is wrong with it.
    static QString nameRefusal(const QString &name);
    static QString allowedNameCharacters();

private:
    InstallPlace(const QString &dataFolder, bool system)
        : m_dataFolder(dataFolder),
          m_system(system)
    {
    }
    QString m_dataFolder;
    bool m_system = false;
};
