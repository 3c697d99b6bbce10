#pragma once

#include <QByteArray>
#include <QString>

// The launcher entry of an installed bank: "Kelvo: NAME" (or a title of the user's) in the
// menu, in Kelvo's own categories, starting the program through the bank's link so that it
// reads that bank. The entry names its bank in the key X-Kelvo-Bank, by which install and
// uninstall know an entry as their own.
class DesktopEntry
{
public:
    // The categories of Kelvo's own launcher entry.
    static QString categories();
    // The entry's text. Throws KelvoError when the program path holds characters a desktop
    // entry cannot carry (control characters).
    static QByteArray text(const QString &name, const QString &title, const QString &programPath);
    // "Kelvo: NAME", the title of an entry without one of the user's.
    static QString defaultTitle(const QString &name);
    // Why `title` cannot be a menu entry's name (empty, a control character), or empty.
    static QString titleRefusal(const QString &title);
    // Whether an entry's text is the one install wrote for the bank `name` started through
    // `programPath` (also one written before entries named their bank).
    static bool isOwnEntry(const QByteArray &entry, const QString &name, const QString &programPath);
    // The Name of an entry, unescaped; empty when it has none.
    static QString titleOf(const QByteArray &entry);
    // One argument of an Exec line: quoted when it holds a character the launcher would
    // otherwise split or interpret, '%' doubled, and the backslashes of the quoting escaped
    // once more as the value of a string key requires.
    static QString execArgument(const QString &argument);
};
