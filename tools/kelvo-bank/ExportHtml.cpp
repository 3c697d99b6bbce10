#include "ExportHtml.h"

namespace {

// HTML collapses runs of spaces and drops them at a line's start: the spaces it would
// lose become no-break spaces, which stay as they are shown.
QString escapeLine(const QString &line)
{
    QString out;
    out.reserve(line.size() + 8);
    bool keepNext = true;   // at the start of the line
    for (const QChar c : line) {
        if (c == u' ' && keepNext) {
            out += QLatin1String("&nbsp;");
            continue;
        }
        keepNext = c == u' ';
        switch (c.unicode()) {
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'&': out += QLatin1String("&amp;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QString htmlLines(const QStringList &lines)
{
    QStringList escaped;
    escaped.reserve(lines.size());
    for (const QString &line : lines)
        escaped << escapeLine(line);
    return escaped.join(QStringLiteral("<br>"));
}

QString htmlLines(const QString &text)
{
    return text.isEmpty() ? QString() : htmlLines(text.split(u'\n'));
}

QString questionHtml(const ExportedQuestion &question)
{
    QString html;
    if (!question.text.isEmpty())
        html += QStringLiteral("<p>") + htmlLines(question.text) + QStringLiteral("</p>");
    if (!question.code.isEmpty())
        html += QStringLiteral("<pre>") + question.code.toHtmlEscaped() + QStringLiteral("</pre>");
    return html;
}

QString categoryPath(const QString &testName)
{
    QString name = testName;
    return QStringLiteral("$course$/top/") + name.replace(u'/', QStringLiteral("//"));
}
