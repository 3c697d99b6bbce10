#include "HtmlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace {

struct Piece
{
    enum Kind { Text, Tag } kind = Text;
    QString text;      // Text: raw text; Tag: the tag's lower-case name
    bool closing = false;
};

std::vector<Piece> tokenize(const QString &html)
{
    std::vector<Piece> pieces;
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        if (html.at(i) == u'<') {
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            static const QRegularExpression tag(QStringLiteral("\\G<(/?)([A-Za-z][A-Za-z0-9]*)[^>]*>"));
            const QRegularExpressionMatch m = tag.match(html, i);
            if (m.hasMatch()) {
                Piece p;
                p.kind = Piece::Tag;
                p.closing = !m.captured(1).isEmpty();
                p.text = m.captured(2).toLower();
                pieces.push_back(p);
                i = m.capturedEnd();
                continue;
            }
        }
        const qsizetype next = html.indexOf(u'<', i + 1);
        const qsizetype end = next < 0 ? n : next;
        if (!pieces.empty() && pieces.back().kind == Piece::Text)
            pieces.back().text += html.mid(i, end - i);
        else
            pieces.push_back(Piece{Piece::Text, html.mid(i, end - i), false});
        i = end;
    }
    return pieces;
}

bool endsParagraph(const QString &tag)
{
    static const QStringList tags = {QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("h1"),
                                     QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"),
                                     QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("ul"),
                                     QStringLiteral("ol"), QStringLiteral("table"), QStringLiteral("blockquote")};
    return tags.contains(tag);
}

bool endsLine(const QString &tag)
{
    return tag == QLatin1String("br") || tag == QLatin1String("li") || tag == QLatin1String("tr");
}

// The verbatim content from pieces[i] (just after an opening tag) up to the closing tag
// of `name`; i is left on that closing tag.
QString verbatimUntil(const std::vector<Piece> &pieces, size_t &i, const QString &name)
{
    QString out;
    int depth = 1;
    for (; i < pieces.size(); ++i) {
        const Piece &p = pieces[i];
        if (p.kind == Piece::Text) {
            out += decodeHtmlEntities(p.text);
        } else if (p.text == name) {
            depth += p.closing ? -1 : 1;
            if (depth == 0)
                break;
        } else if (p.text == QLatin1String("br")) {
            out += u'\n';
        }
    }
    return out;
}

// Collapses the flowing text: spaces in runs, lines trimmed, at most one empty line.
QString tidyFlow(const QString &flow)
{
    static const QRegularExpression spaces(QStringLiteral("[ \\t\\r\\x{a0}]+"));
    QStringList lines;
    for (QString line : flow.split(u'\n')) {
        line = line.replace(spaces, QStringLiteral(" ")).trimmed();
        if (line.isEmpty() && (lines.isEmpty() || lines.last().isEmpty()))
            continue;
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

QString trimCodeBlock(QString code)
{
    if (code.startsWith(u'\n'))
        code.remove(0, 1);
    while (code.endsWith(u'\n') || code.endsWith(u' ') || code.endsWith(u'\t') || code.endsWith(u'\r'))
        code.chop(1);
    return code;
}

// Flowing text keeps markers for line and paragraph ends that survive the tidying.
QString convert(const QString &html, QStringList *codeBlocks)
{
    const std::vector<Piece> pieces = tokenize(html);
    QString flow;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece &p = pieces[i];
        if (p.kind == Piece::Text) {
            QString t = p.text;
            t.replace(u'\n', u' ');
            flow += decodeHtmlEntities(t);
            continue;
        }
        if (!p.closing && (p.text == QLatin1String("pre") || p.text == QLatin1String("code"))) {
            const QString name = p.text;
            ++i;
            const QString verbatim = verbatimUntil(pieces, i, name);
            const bool isBlock = name == QLatin1String("pre") || verbatim.contains(u'\n');
            if (codeBlocks && isBlock) {
                codeBlocks->append(trimCodeBlock(verbatim));
                flow += u'\n';
            } else if (isBlock) {
                // Kept line by line: mark the breaks so that the tidying does not join them.
                flow += u'\n' + trimCodeBlock(verbatim) + u'\n';
            } else {
                flow += verbatim;
            }
            continue;
        }
        if (endsParagraph(p.text))
            flow += QStringLiteral("\n\n");
        else if (endsLine(p.text))
            flow += u'\n';
    }
    return tidyFlow(flow);
}

} // namespace

QString decodeHtmlEntities(const QString &text)
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("ndash"), QString(QChar(0x2013))}, {QStringLiteral("mdash"), QString(QChar(0x2014))},
        {QStringLiteral("hellip"), QString(QChar(0x2026))}, {QStringLiteral("laquo"), QString(QChar(0xab))},
        {QStringLiteral("raquo"), QString(QChar(0xbb))}, {QStringLiteral("copy"), QString(QChar(0xa9))},
        {QStringLiteral("times"), QString(QChar(0xd7))}, {QStringLiteral("rsquo"), QString(QChar(0x2019))},
        {QStringLiteral("lsquo"), QString(QChar(0x2018))}, {QStringLiteral("rdquo"), QString(QChar(0x201d))},
        {QStringLiteral("ldquo"), QString(QChar(0x201c))},
    };
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z]{2,8});"));
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString body = m.captured(1);
        QString replacement = m.captured(0);
        if (body.startsWith(u'#')) {
            bool ok = false;
            const uint code = body.at(1).toLower() == u'x' ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else if (named.contains(body)) {
            replacement = named.value(body);
        }
        out += replacement;
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

HtmlQuestionText splitHtmlQuestion(const QString &html)
{
    QStringList blocks;
    HtmlQuestionText result;
    result.text = convert(html, &blocks);
    result.code = blocks.join(QStringLiteral("\n\n"));
    return result;
}

QString htmlToPlainText(const QString &html)
{
    return convert(html, nullptr);
}
