#include "HtmlText.h"

#include "KelvoError.h"

#include <QStringList>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <memory>

namespace {

struct DocumentDeleter
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

struct ContextDeleter
{
    void operator()(htmlParserCtxt *context) const { htmlFreeParserCtxt(context); }
};

// Broken markup is mended as a browser mends it; a parse that stops before the end (the
// parser refuses to nest deeper than 256 elements) is an error, not a shorter text.
Document parseHtml(const QString &html)
{
    const QByteArray utf8 = html.toUtf8();
    if (utf8.isEmpty())
        return nullptr;
    const std::unique_ptr<htmlParserCtxt, ContextDeleter> context(htmlNewParserCtxt());
    if (!context)
        throw KelvoError(QStringLiteral("out of memory for the HTML parser"));
    // The text is UTF-8 whatever a <meta> inside it claims; nothing is fetched.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
                      | HTML_PARSE_NODEFDTD | HTML_PARSE_IGNORE_ENC;
    const int size = int(std::min<qsizetype>(utf8.size(), INT_MAX));
    Document doc(htmlCtxtReadMemory(context.get(), utf8.constData(), size, nullptr, "UTF-8", options));
    if (context->disableSAX) {
        const xmlError *error = xmlCtxtGetLastError(context.get());
        const QString message = error && error->message ? QString::fromUtf8(error->message).trimmed() : QString();
        throw KelvoError(message.contains(QLatin1String("depth"))
                             ? QStringLiteral("its HTML is nested deeper than 256 elements")
                             : QStringLiteral("its HTML cannot be read to the end (%1)").arg(message));
    }
    return doc;
}

bool isElement(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && node->name
        && std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

bool isElementOf(const xmlNode *node, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (isElement(node, name))
            return true;
    return false;
}

QString textOf(const xmlNode *node)
{
    return node->content ? QString::fromUtf8(reinterpret_cast<const char *>(node->content)) : QString();
}

// Visits the nodes below `top` in document order without recursion, so that no depth of
// nesting can exhaust the stack. `enter` returns whether to go into the node's children;
// `leave` runs once the node and everything visited below it are done.
template <typename Enter, typename Leave>
void walkBelow(xmlNode *top, Enter enter, Leave leave)
{
    xmlNode *node = top->children;
    while (node) {
        if (enter(node) && node->children) {
            node = node->children;
            continue;
        }
        for (;;) {
            leave(node);
            if (node->next) {
                node = node->next;
                break;
            }
            node = node->parent;
            if (!node || node == top)
                return;
        }
    }
}

bool givesNoText(const xmlNode *node)
{
    return isElementOf(node, {"script", "style", "head", "template"});
}

bool endsParagraph(const xmlNode *node)
{
    return isElementOf(node, {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "dl", "table",
                              "blockquote", "section", "article", "header", "footer", "aside", "nav", "main",
                              "figure", "address", "fieldset", "form", "hr"});
}

bool endsLine(const xmlNode *node)
{
    return isElementOf(node, {"br", "li", "tr", "dt", "dd", "caption"});
}

// The text inside a <pre> or <code> as it stands, <br> as a line break.
QString verbatimText(xmlNode *element)
{
    QString out;
    walkBelow(element,
              [&out](xmlNode *node) {
                  if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
                      out += textOf(node);
                  else if (isElement(node, "br"))
                      out += u'\n';
                  return node->type == XML_ELEMENT_NODE && !givesNoText(node);
              },
              [](xmlNode *) {});
    return out;
}

QString trimCodeBlock(QString code)
{
    code.remove(u'\r');
    if (code.startsWith(u'\n'))
        code.remove(0, 1);
    while (code.endsWith(u'\n') || code.endsWith(u' ') || code.endsWith(u'\t'))
        code.chop(1);
    return code;
}

bool isFlowSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\f' || c == u'\v';
}

// Collapses the flowing text: spaces in runs, lines trimmed, at most one empty line.
// No-break spaces are kept where they stand, as a browser shows them, and become spaces.
QString tidyFlow(const QString &flow)
{
    QString out;
    out.reserve(flow.size());
    int pendingBreaks = 0;   // line ends seen since the last text, capped at two
    bool pendingSpace = false;
    for (const QChar c : flow) {
        if (c == u'\n') {
            pendingBreaks = std::min(pendingBreaks + 1, 2);
            pendingSpace = false;
        } else if (isFlowSpace(c)) {
            pendingSpace = true;
        } else {
            if (!out.isEmpty()) {
                if (pendingBreaks > 0)
                    out += pendingBreaks == 1 ? QStringLiteral("\n") : QStringLiteral("\n\n");
                else if (pendingSpace)
                    out += u' ';
            }
            pendingBreaks = 0;
            pendingSpace = false;
            out += c == QChar(0xA0) ? QChar(u' ') : c;
        }
    }
    while (out.endsWith(u' '))
        out.chop(1);   // trailing no-break spaces
    return out;
}

QString convert(const QString &html, QStringList *codeBlocks)
{
    const Document doc = parseHtml(html);
    if (!doc)
        return QString();
    QString flow;
    walkBelow(
        reinterpret_cast<xmlNode *>(doc.get()),
        [&](xmlNode *node) {
            if (node->type == XML_TEXT_NODE) {
                QString text = textOf(node);
                text.replace(u'\n', u' ');
                flow += text;
                return false;
            }
            if (node->type != XML_ELEMENT_NODE || givesNoText(node))
                return false;
            if (isElement(node, "pre") || isElement(node, "code")) {
                const QString verbatim = verbatimText(node);
                const bool isBlock = isElement(node, "pre") || verbatim.contains(u'\n');
                if (codeBlocks && isBlock) {
                    codeBlocks->append(trimCodeBlock(verbatim));
                    flow += u'\n';
                } else if (isBlock) {
                    flow += u'\n' + trimCodeBlock(verbatim) + u'\n';
                } else {
                    flow += verbatim;
                }
                return false;
            }
            if (endsParagraph(node))
                flow += QStringLiteral("\n\n");
            else if (endsLine(node))
                flow += u'\n';
            else if (isElementOf(node, {"td", "th"}))
                flow += u' ';
            return true;
        },
        [&](xmlNode *node) {
            if (endsParagraph(node))
                flow += QStringLiteral("\n\n");
        });
    return tidyFlow(flow);
}

} // namespace

HtmlQuestionText splitHtmlQuestion(const QString &html)
{
    QStringList blocks;
    HtmlQuestionText result;
    result.text = convert(html, &blocks);
    blocks.removeAll(QString());
    result.code = blocks.join(QStringLiteral("\n\n"));
    return result;
}

QString htmlToPlainText(const QString &html)
{
    return convert(html, nullptr);
}
