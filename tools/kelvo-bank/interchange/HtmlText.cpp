#include "HtmlText.h"

#include <core/KelvoError.h>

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

// The character references that this tool's export writes for white space that HTML would
// collapse or trim; read as placeholders, so that the collapsing passes them by, and put
// back at the end. Noncharacters: no text holds them.
constexpr char16_t kKeptSpace = 0xFDD0;
constexpr char16_t kKeptTab = 0xFDD1;
constexpr char16_t kKeptLf = 0xFDD2;
constexpr char16_t kKeptCr = 0xFDD3;
constexpr char16_t kHardBreak = 0xFDD4;   // a <br>: a line break that no paragraph rule merges

struct Kept
{
    const char *reference;
    char16_t placeholder;
};
const Kept kKept[] = {{"&nbsp;", kKeptSpace}, {"&#32;", kKeptSpace}, {"&#9;", kKeptTab},
                      {"&#10;", kKeptLf},     {"&#13;", kKeptCr},    {"<br class=\"cr\">", kKeptCr}};

bool isPlaceholder(QChar c)
{
    return c.unicode() >= kKeptSpace && c.unicode() <= kHardBreak;
}

QString markKept(const QString &html)
{
    for (const QChar c : html)
        if (isPlaceholder(c))
            return html;   // leave such a text to the parser as it stands
    QString out = html;
    for (const Kept &kept : kKept)
        out.replace(QLatin1String(kept.reference), QString(QChar(kept.placeholder)), Qt::CaseInsensitive);
    return out;
}

QString restoreKept(QString text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case kKeptSpace:
            c = u' ';
            break;
        case kKeptTab:
            c = u'\t';
            break;
        case kKeptLf:
        case kHardBreak:
            c = u'\n';
            break;
        case kKeptCr:
            c = u'\r';
            break;
        default:
            break;
        }
    }
    return text;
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
template <typename Enter, typename Leave> void walkBelow(xmlNode *top, Enter enter, Leave leave)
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
    return isElementOf(node, {"p",   "div",  "h1",     "h2",         "h3",       "h4",      "h5",     "h6",     "ul",
                              "ol",  "dl",   "table",  "blockquote", "section",  "article", "header", "footer", "aside",
                              "nav", "main", "figure", "address",    "fieldset", "form",    "hr"});
}

bool endsLine(const xmlNode *node)
{
    return isElementOf(node, {"li", "tr", "dt", "dd", "caption"});
}

// The text inside a <pre> or <code> as it stands, <br> as a line break.
QString verbatimText(xmlNode *element)
{
    QString out;
    walkBelow(
        element,
        [&out](xmlNode *node) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
                out += textOf(node);
            else if (isElement(node, "br"))
                out += QChar(kHardBreak);
            return node->type == XML_ELEMENT_NODE && !givesNoText(node);
        },
        [](xmlNode *) {});
    return out;
}

// <sup> and <sub> as the Unicode characters for them where every character has one
// ("n²", "x₁"), else as "^(...)" and "_(...)".
QString raisedOrLowered(xmlNode *element, bool raised)
{
    static const QString plain = QStringLiteral("0123456789+-=()abcdefghijklmnoprstuvwxyz");
    static const QString superscripts = QString::fromUtf8("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾ᵃᵇᶜᵈᵉᶠᵍʰⁱʲᵏˡᵐⁿᵒᵖʳˢᵗᵘᵛʷˣʸᶻ");
    static const QString subPlain = QStringLiteral("0123456789+-=()aehijklmnoprstuvx");
    static const QString subscripts = QString::fromUtf8("₀₁₂₃₄₅₆₇₈₉₊₋₌₍₎ₐₑₕᵢⱼₖₗₘₙₒₚᵣₛₜᵤᵥₓ");
    const QString text = verbatimText(element).simplified();
    const QString &from = raised ? plain : subPlain;
    const QString &to = raised ? superscripts : subscripts;
    QString mapped;
    for (const QChar c : text) {
        const qsizetype at = from.indexOf(c == QChar(0x2212) ? QChar(u'-') : c);
        if (at < 0 || text.isEmpty()) {
            mapped.clear();
            break;
        }
        mapped += to[at];
    }
    if (!mapped.isEmpty())
        return mapped;
    return text.isEmpty() ? QString() : (raised ? QStringLiteral("^(") : QStringLiteral("_(")) + text + u')';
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

// Collapses the flowing text: spaces in runs, lines trimmed, at most one empty line
// between paragraphs. A <br> is a line break of its own, kept wherever it stands except at
// the very end; the kept white space of the placeholders stays as it is, no-break spaces too.
QString tidyFlow(const QString &flow)
{
    QString out;
    out.reserve(flow.size());
    int pendingBreaks = 0;   // paragraph and line ends seen since the last text, capped at two
    bool pendingSpace = false;
    auto trailingBreaks = [&out]() {
        int n = 0;
        for (qsizetype i = out.size() - 1; i >= 0 && out[i] == QChar(kHardBreak) && n < 2; --i)
            ++n;
        return n;
    };
    for (const QChar c : flow) {
        if (c == u'\n') {
            pendingBreaks = std::min(pendingBreaks + 1, 2);
            pendingSpace = false;
        } else if (isFlowSpace(c)) {
            pendingSpace = true;
        } else {
            if (c == QChar(kHardBreak))
                pendingSpace = false;   // a space before a line break shows nothing
            if (!out.isEmpty() && pendingBreaks > 0) {
                for (int k = trailingBreaks(); k < pendingBreaks; ++k)
                    out += QChar(kHardBreak);
            } else if (!out.isEmpty() && pendingSpace && !out.endsWith(QChar(kHardBreak))) {
                out += u' ';
            }
            pendingBreaks = 0;
            pendingSpace = false;
            out += c;
        }
    }
    while (out.endsWith(QChar(kHardBreak)))
        out.chop(1);   // a <br> at the end shows nothing
    return out;
}

QString convert(const QString &html, QStringList *codeBlocks)
{
    const Document doc = parseHtml(markKept(html));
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
            if (isElement(node, "sup") || isElement(node, "sub")) {
                flow += raisedOrLowered(node, isElement(node, "sup"));
                return false;
            }
            if (endsParagraph(node))
                flow += QStringLiteral("\n\n");
            else if (endsLine(node))
                flow += u'\n';
            else if (isElement(node, "br"))
                flow += QChar(kHardBreak);
            else if (isElementOf(node, {"td", "th"}))
                flow += u' ';
            return true;
        },
        [&](xmlNode *node) {
            if (endsParagraph(node))
                flow += QStringLiteral("\n\n");
        });
    return restoreKept(tidyFlow(flow));
}

}   // namespace

HtmlQuestionText splitHtmlQuestion(const QString &html)
{
    QStringList blocks;
    HtmlQuestionText result;
    result.text = convert(html, &blocks);
    blocks.removeAll(QString());
    for (QString &block : blocks)
        block = restoreKept(block);
    result.code = blocks.join(QStringLiteral("\n\n"));
    return result;
}

QString htmlToPlainText(const QString &html)
{
    return convert(html, nullptr);
}

QString htmlEntityDecode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype semicolon = text[i] == u'&' ? text.indexOf(u';', i + 1) : -1;
        if (semicolon < 0 || semicolon - i > 40) {
            out += text[i];
            continue;
        }
        const QString name = text.mid(i + 1, semicolon - i - 1);
        char32_t code = 0;
        bool found = false;
        if (name.startsWith(u'#')) {
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            const QString digits = name.mid(hex ? 2 : 1);
            bool allDigits = !digits.isEmpty();
            for (const QChar c : digits) {
                const bool decimal = c >= u'0' && c <= u'9';
                allDigits = allDigits && (decimal || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))));
            }
            bool ok = false;
            const uint value = allDigits && digits.size() <= 8 ? digits.toUInt(&ok, hex ? 16 : 10) : 0;
            // The code points that HTML 4.01 lets a reference stand for.
            found = ok
                && (value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0x7E)
                    || (value >= 0xA0 && value <= 0xD7FF) || (value >= 0xE000 && value <= 0x10FFFF));
            code = value;
        } else if (name != QLatin1String("apos")) {
            const QByteArray latin = name.toLatin1();
            if (!name.isEmpty() && QString::fromLatin1(latin) == name) {
                if (const htmlEntityDesc *entity =
                        htmlEntityLookup(reinterpret_cast<const xmlChar *>(latin.constData()))) {
                    code = entity->value;
                    found = true;
                }
            }
        }
        if (!found) {
            out += text[i];
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i = semicolon;
    }
    return out;
}
