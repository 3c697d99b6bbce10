#include "DesktopEntry.h"

#include <core/KelvoError.h>

QString DesktopEntry::categories()
{
    return QStringLiteral("Education;Development;");
}

QString DesktopEntry::execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString quoted;
    for (const QChar c : argument) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            quoted += u'\\';
        quoted += c;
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

QByteArray DesktopEntry::text(const QString &name, const QString &programPath)
{
    for (const QChar c : programPath)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw KelvoError(QStringLiteral("%1: the path holds a control character, which a desktop entry cannot carry")
                                 .arg(programPath));
    const QString entry = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Kelvo: %1\n"
        "GenericName=Practice Test\n"
        "Comment=Practise the tests of the question bank %1\n"
        "Categories=%2\n"
        "Icon=io.github.kelvo.Kelvo\n"
        "Exec=%3\n"
        "Terminal=false\n"
        "StartupNotify=true\n"
        "StartupWMClass=Kelvo\n").arg(name, categories(), execArgument(programPath));
    return entry.toUtf8();
}
