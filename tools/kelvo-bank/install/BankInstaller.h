#pragma once

#include "InstallPlace.h"

#include <QList>
#include <QString>

// Installs, lists and removes the banks a user (or, under /usr/local, every user) picks from
// the applications menu. Each operation prints its result on stdout and what went wrong on
// stderr, and returns the exit status. A refused operation changes nothing.
class BankInstaller
{
public:
    explicit BankInstaller(const InstallPlace &place)
        : m_place(place)
    {
    }

    // `input` is a bank or a YAML source (built first); both must pass the checks of
    // `kelvo-bank check`. `programPath` is the program the bank's link points to. `title` is
    // the menu entry's name; empty keeps the one install wrote before, or "Kelvo: NAME".
    int install(const QString &input, const QString &name, const QString &title, const QString &programPath,
                bool verbose) const;
    // Removes the bank's folder (its db.abs and link) and its desktop entry, nothing else; the
    // icon too with the place's last bank. A folder holding other files is refused, unless
    // `force`: then only what install made goes, and the folder stays with those files.
    int uninstall(const QString &name, bool force = false) const;
    // Name, tests, questions and folder of every bank installed in `places`.
    static int list(const QList<InstallPlace> &places);

private:
    // Puts the program's icon into the place's icon theme folder, where the menu finds it also
    // for a program run from a build folder; empty on success, else why not.
    QString installIcons() const;
    // Removes the icons install put there (the same bytes), with the folders left empty.
    void removeIcons() const;
    // Why the folders an install or uninstall must change cannot be changed, or empty.
    QString unwritable(const QStringList &folders) const;

    InstallPlace m_place;
};
