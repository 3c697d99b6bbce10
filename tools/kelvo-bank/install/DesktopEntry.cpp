/*
 * Builds the text of an installed bank's desktop entry and reads such text back. text() checks the
 * program path and the title, escapes them, and fills a fixed template whose Exec line comes from
 * execArgument(). isOwnEntry() recognises an entry either by its bank key or by the exact Exec
 * line that text() would write for the same path, so both functions must quote a path the same
 * way. titleOf() reverses the escaping that text() applies to the Name.
 */
#include "DesktopEntry.h"

#include <core/KelvoError.h>

#include <QByteArrayList>

QString DesktopEntry::categories()
{
    return QStringLiteral("Education;Development;");
}

QString DesktopEntry::execArgument(const QString &argument)
{
    // Any one of these characters makes the whole argument quoted; otherwise it is written bare.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted as "" so that it still counts as an argument.
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString quoted;
    for (const QChar c : argument) {
        // Only inside quotes do these four characters take a backslash. For example, /x/a$b
        // becomes "/x/a\$b", and the replacement below turns that into "/x/a\\$b".
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            quoted += u'\\';
        quoted += c;
        // A '%' is doubled whether or not the argument is quoted, because the launcher reads %X as
        // a field code.
        if (c == u'%')
            quoted += u'%';
    }
    if (quote)
        quoted = u'"' + quoted + u'"';
    // The Exec value is a string first: its backslashes are escaped before the launcher
    // unquotes the arguments.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

QString DesktopEntry::defaultTitle(const QString &name)
{
    return QStringLiteral("Kelvo: %1").arg(name);
}

QString DesktopEntry::titleRefusal(const QString &title)
{
    // A title made only of white space is refused along with an empty one.
    if (title.trimmed().isEmpty())
        return QStringLiteral("the title is empty");
    // Each UTF-16 unit is tested, and the first control character found is named in four hex
    // digits; a tab, for example, is reported as U+0009.
    for (const QChar c : title)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("the title holds a control character (U+%1), which a menu entry cannot show")
                .arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return QString();
}

QByteArray DesktopEntry::text(const QString &name, const QString &title, const QString &programPath)
{
    // Code points below 0x20 and DEL are refused; a line break would end the Exec line early.
    for (const QChar c : programPath)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw KelvoError(
                QStringLiteral("%1: the path holds a control character, which a desktop entry cannot carry")
                    .arg(programPath));
    // The path is checked first, so a bad path is reported even when the title is also bad.
    if (const QString refused = titleRefusal(title); !refused.isEmpty())
        throw KelvoError(refused);
    // A string value escapes its backslashes; leading spaces would be dropped by readers.
    QString shownTitle = title.trimmed();
    shownTitle.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // The name fills both Comment and X-Kelvo-Bank. A multi-argument arg() substitutes in one
    // pass, so a "%2" inside a name or title is left as it stands.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%4\n"
                                         "GenericName=Practice Test\n"
                                         "Comment=Practise the tests of the question bank %1\n"
                                         "Categories=%2\n"
                                         "Icon=io.github.kelvo.Kelvo\n"
                                         "Exec=%3\n"
                                         "Terminal=false\n"
                                         "StartupNotify=true\n"
                                         "StartupWMClass=Kelvo\n"
                                         "X-Kelvo-Bank=%1\n")
                              .arg(name, categories(), execArgument(programPath), shownTitle);
    return entry.toUtf8();
}

bool DesktopEntry::isOwnEntry(const QByteArray &entry, const QString &name, const QString &programPath)
{
    // Lines are split on LF only, and each expected line must equal one of them byte for byte.
    const QList<QByteArray> lines = entry.split('\n');
    // Either key is enough; the Exec match covers entries written without X-Kelvo-Bank.
    return lines.contains(QStringLiteral("X-Kelvo-Bank=%1").arg(name).toUtf8())
        || lines.contains(QStringLiteral("Exec=%1").arg(execArgument(programPath)).toUtf8());
}

QString DesktopEntry::titleOf(const QByteArray &entry)
{
    // The first line starting with "Name=" wins; a "Name[xx]=" line does not match that prefix.
    for (const QByteArray &line : entry.split('\n')) {
        if (!line.startsWith("Name="))
            continue;
        const QString value = QString::fromUtf8(line.mid(5));
        QString title;
        for (int i = 0; i < value.size(); ++i) {
            // Here \s, \n, \t and \r become their characters and any other escaped character
            // stands for itself, so "\\" gives back the single backslash that text() doubled. A
            // lone backslash at the very end is kept.
            if (value.at(i) == u'\\' && i + 1 < value.size()) {
                const QChar next = value.at(++i);
                title += next == u's' ? QChar(u' ')
                    : next == u'n'    ? QChar(u'\n')
                    : next == u't'    ? QChar(u'\t')
                    : next == u'r'    ? QChar(u'\r')
                                      : next;
            } else {
                title += value.at(i);
            }
        }
        return title;
    }
    return QString();
}
