#pragma once

#include <QByteArray>
#include <QString>

// The launcher entry of an installed bank: "Kelvo: NAME" in the menu, in Kelvo's own
// categories, starting the program through the bank's link so that it reads that bank.
class DesktopEntry
{
public:
    // The categories of Kelvo's own launcher entry.
    static QString categories();
    // The entry's text. Throws KelvoError when the program path holds characters a desktop
    // entry cannot carry (control characters).
    static QByteArray text(const QString &name, const QString &programPath);
    // One argument of an Exec line: quoted when it holds a character the launcher would
    // otherwise split or interpret, '%' doubled, and the backslashes of the quoting escaped
    // once more as the value of a string key requires.
    static QString execArgument(const QString &argument);
};
