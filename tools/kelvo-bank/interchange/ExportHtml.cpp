#include "ExportHtml.h"

namespace {

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

void appendEscaped(QString &out, QChar c)
{
    switch (c.unicode()) {
    case u'<':
        out += QLatin1String("&lt;");
        break;
    case u'>':
        out += QLatin1String("&gt;");
        break;
    case u'&':
        out += QLatin1String("&amp;");
        break;
    case u'"':
        out += QLatin1String("&quot;");
        break;
    case 0xA0:
        out += QLatin1String("&#160;");
        break;
    default:
        out += c;
    }
}

// White space as PHP's isspace() knows it.
bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}   // namespace

QString htmlText(const QString &text, HtmlMode mode)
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
            // A browser shows a bare tab as one space; kept as white-space "pre", it moves to
            // the next tab stop as the program draws it. A name is plain text to Moodle.
            out += mode == HtmlMode::Name ? QLatin1String("&#9;")
                                          : QLatin1String("<span style=\"white-space:pre\">&#9;</span>");
            break;
        case u'<':
            // Moodle cleans a name with strip_tags(), which takes "<" before anything but
            // white space (or at the end) for the start of a tag.
            if (mode == HtmlMode::Name && i + 1 < text.size() && isAsciiSpace(text[i + 1]))
                out += c;
            else
                out += QLatin1String("&lt;");
            break;
        case u'>':
        case u'"':
            if (mode == HtmlMode::Name)
                out += c;
            else
                appendEscaped(out, c);
            break;
        case u'&':
            // In a name, an "&" that cannot start a reference stays as Moodle's own export writes it.
            if (mode == HtmlMode::Name && !(i + 1 < text.size() && (text[i + 1] == u'#' || isAsciiLetter(text[i + 1]))))
                out += c;
            else
                out += QLatin1String("&amp;");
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
    return htmlText(lines.join(u'\n'), HtmlMode::Block);
}

QString nameText(const QString &name)
{
    return htmlText(name, HtmlMode::Name);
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
    // As Moodle's assemble_category_path() writes a name: "/" doubled, and a space before a
    // leading or after a trailing "/", which split_category_path() trims away again.
    QString name;
    for (qsizetype i = 0; i < testName.size(); ++i) {
        const QChar c = testName[i];
        if (c == u'/')
            name += QLatin1String("//");
        else if (c == u'\n' || c == u'\r')
            name += u' ';   // a path is one line; the test's tag keeps the name whole
        else if (c == u'<' && !(i + 1 < testName.size() && isAsciiSpace(testName[i + 1])))
            name += QLatin1String("&lt;");   // clean_param(PARAM_TEXT) would strip it as a tag
        else if (c == u'&' && i + 1 < testName.size() && (testName[i + 1] == u'#' || isAsciiLetter(testName[i + 1])))
            name += QLatin1String("&amp;");
        else
            name += c;
    }
    if (name.startsWith(u'/'))
        name.prepend(u' ');
    if (name.endsWith(u'/'))
        name.append(u' ');
    return QStringLiteral("$course$/top/") + name;
}
