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
    explicit BankInstaller(const InstallPlace &place) : m_place(place) {}

    // `input` is a bank or a YAML source (built first); both must pass the checks of
    // `kelvo-bank check`. `programPath` is the program the bank's link points to.
    int install(const QString &input, const QString &name, const QString &programPath, bool verbose) const;
    // Removes the bank's folder (its db.abs and link) and its desktop entry, nothing else.
    int uninstall(const QString &name) const;
    // Name, tests, questions and folder of every bank installed in `places`.
    static int list(const QList<InstallPlace> &places);

private:
    // Why the folders an install or uninstall must change cannot be changed, or empty.
    QString unwritable(const QStringList &folders) const;

    InstallPlace m_place;
};
