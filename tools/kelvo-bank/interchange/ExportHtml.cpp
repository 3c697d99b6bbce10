#include "ExportHtml.h"

namespace {

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

void appendEscaped(QString &out, QChar c)
{
    switch (c.unicode()) {
    case u'<': out += QLatin1String("&lt;"); break;
    case u'>': out += QLatin1String("&gt;"); break;
    case u'&': out += QLatin1String("&amp;"); break;
    case u'"': out += QLatin1String("&quot;"); break;
    case 0xA0: out += QLatin1String("&#160;"); break;
    default: out += c;
    }
}

} // namespace

QString htmlText(const QString &text)
{
    qsizetype tail = text.size();   // where the line breaks at the very end begin
    while (tail > 0 && isBreak(text[tail - 1]))
        --tail;
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool atStart = i == 0 || isBreak(text[i - 1]);
        const bool atEnd = i + 1 == text.size() || isBreak(text[i + 1]);
        switch (c.unicode()) {
        case u'\r':
            if (i >= tail || (i + 1 < text.size() && text[i + 1] == u'\n'))
                out += QLatin1String("&#13;");
            else
                out += QLatin1String("<br class=\"cr\">");
            break;
        case u'\n':
            out += i >= tail ? QLatin1String("&#10;") : QLatin1String("<br>");
            break;
        case u'\t':
            out += QLatin1String("&#9;");
            break;
        case u' ':
            if (atStart || atEnd || text[i - 1] == u' ' || text[i - 1] == u'\t')
                out += QLatin1String("&nbsp;");
            else
                out += c;
            break;
        default:
            appendEscaped(out, c);
        }
    }
    return out;
}

QString htmlLines(const QStringList &lines)
{
    return htmlText(lines.join(u'\n'));
}

QString htmlCode(const QString &code)
{
    qsizetype head = 0;
    while (head < code.size() && code[head] == u'\n')
        ++head;
    qsizetype tail = code.size();
    while (tail > head && (code[tail - 1] == u'\n' || code[tail - 1] == u' ' || code[tail - 1] == u'\t'))
        --tail;
    QString out = QStringLiteral("<pre>\n");
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // The import trims the white space that an editor leaves around a <pre> block:
        // character references keep the code's own.
        if (c == u'\r')
            out += QLatin1String("&#13;");
        else if (c == u'\n' && (i < head || i >= tail))
            out += QLatin1String("&#10;");
        else if (i >= tail && c == u' ')
            out += QLatin1String("&#32;");
        else if (i >= tail && c == u'\t')
            out += QLatin1String("&#9;");
        else if (c == QChar(0xA0))
            out += c;   // kept as it stands inside <pre>
        else
            appendEscaped(out, c);
    }
    return out + QStringLiteral("</pre>");
}

QString questionHtml(const ExportedQuestion &question)
{
    QString html;
    if (!question.text.isEmpty())
        html += QStringLiteral("<p>") + htmlText(question.text) + QStringLiteral("</p>");
    if (!question.code.isEmpty())
        html += htmlCode(question.code);
    return html;
}

QString categoryPath(const QString &testName)
{
    QString name = testName;
    return QStringLiteral("$course$/top/") + name.replace(u'/', QStringLiteral("//"));
}
