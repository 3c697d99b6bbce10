#include "ExportHtml.h"

QString htmlLines(const QStringList &lines)
{
    QStringList escaped;
    escaped.reserve(lines.size());
    for (const QString &line : lines)
        escaped << line.toHtmlEscaped();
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
