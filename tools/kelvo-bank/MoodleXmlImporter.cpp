/*
 * Reads a Moodle XML quiz with QXmlStreamReader, one child of <quiz> at a time. importMoodleXml
 * checks the bytes for UTF-8 faults and requires a <quiz> root. readElement then builds a small
 * Element tree for each child, and that tree is dropped after use. A category question sets the
 * test name for the questions after it. Each other question goes through importQuestionContent,
 * which maps multichoice and truefalse questions to an ImportedQuestion and skips all other types.
 * HTML that cannot be read costs only its question, while malformed XML or nesting that is too
 * deep ends the whole import with a KelvoError.
 */
#include "MoodleXmlImporter.h"

#include "HtmlText.h"
#include "KelvoError.h"
#include "MarkdownText.h"
#include "Utf8Fault.h"

#include <QXmlStreamReader>
#include <vector>

namespace {

// Just enough of a tree to look a question's parts up by name.
struct Element
{
    QString name;
    QXmlStreamAttributes attributes;
    // All character data directly inside the element, whitespace between child elements included.
    QString text;
    std::vector<Element> children;
    // The line of the start tag, for messages.
    int line = 0;

    // The first child with that name, or nullptr.
    const Element *child(const QString &childName) const
    {
        for (const Element &c : children)
            if (c.name == childName)
                return &c;
        return nullptr;
    }
    // The content of <childName><text>...</text></childName>, or of <childName> itself.
    QString childText(const QString &childName) const
    {
        const Element *c = child(childName);
        if (!c)
            return QString();
        const Element *t = c->child(QStringLiteral("text"));
        return t ? t->text : c->text;
    }
    // Empty when the child or its format attribute is missing, which questionParts treats as HTML.
    QString childFormat(const QString &childName) const
    {
        const Element *c = child(childName);
        return c ? c->attributes.value(QStringLiteral("format")).toString() : QString();
    }
};

// Deeper than any quiz nests (quiz, question, answer, text): a file that goes further is
// refused before its tree can grow without bound.
constexpr int kMaxDepth = 64;

// Reads the element the reader stands on, with everything inside it, without recursion.
// Throws KelvoError at the line where the nesting passes kMaxDepth.
Element readElement(QXmlStreamReader &reader, const QString &fileName, int depth)
{
    // The reader must stand on the element's start tag.
    Element root;
    root.name = reader.name().toString();
    root.attributes = reader.attributes();
    root.line = int(reader.lineNumber());
    // Only the innermost open element gains children, and its earlier children are already closed,
    // so the pointers on this stack stay valid.
    std::vector<Element *> open{&root};
    while (!open.empty() && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // depth counts the levels above the root: a child of <quiz> is read with depth 1, and
            // a start tag throws once depth plus open elements reach 64.
            if (depth + int(open.size()) >= kMaxDepth)
                throw KelvoError(QStringLiteral("%1:%2:%3: elements nested deeper than %4 levels; not a Moodle XML quiz")
                                     .arg(fileName).arg(reader.lineNumber()).arg(reader.columnNumber()).arg(kMaxDepth));
            Element child;
            child.name = reader.name().toString();
            child.attributes = reader.attributes();
            child.line = int(reader.lineNumber());
            open.back()->children.push_back(std::move(child));
            open.push_back(&open.back()->children.back());
        } else if (token == QXmlStreamReader::Characters) {
            open.back()->text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            // The root's own end tag empties the stack, so the reader stops on it.
            open.pop_back();
        }
    }
    return root;
}

// Gives the names used in skip messages; other types appear as they stand.
QString kindName(const QString &type)
{
    if (type == QLatin1String("shortanswer"))
        return QStringLiteral("short answer");
    if (type == QLatin1String("multianswer"))
        return QStringLiteral("embedded answers (Cloze)");
    if (type == QLatin1String("ddwtos") || type == QLatin1String("gapselect"))
        return QStringLiteral("drag and drop or gap select");
    return type;
}

HtmlQuestionText questionParts(const QString &text, const QString &format)
{
    if (format == QLatin1String("markdown"))
        return splitMarkdownQuestion(text);
    // Plain and auto-formatted texts carry no code; HTML and any other or missing format are split
    // as HTML.
    if (format == QLatin1String("plain_text") || format == QLatin1String("moodle_auto_format")) {
        HtmlQuestionText parts;
        parts.text = text.trimmed();
        return parts;
    }
    return splitHtmlQuestion(text);
}

// Markdown is kept as its source text, trimmed.
QString plainText(const QString &text, const QString &format)
{
    if (format == QLatin1String("markdown") || format == QLatin1String("plain_text")
        || format == QLatin1String("moodle_auto_format"))
        return text.trimmed();
    return htmlToPlainText(text);
}

void importQuestionContent(const Element &q, const QString &category, ImportCollector &collector)
{
    const QString type = q.attributes.value(QStringLiteral("type")).toString();
    // Moodle shows a name as text: tags that some exports leave in it are no part of it.
    const QString name = htmlToPlainText(q.childText(QStringLiteral("name"))).simplified();
    const QString shownName = name.isEmpty() ? titleFromText(htmlToPlainText(q.childText(QStringLiteral("questiontext"))))
                                             : name;
    if (type != QLatin1String("multichoice") && type != QLatin1String("truefalse")) {
        collector.skip(q.line, shownName, QStringLiteral("%1 questions are not supported").arg(kindName(type)));
        return;
    }

    ImportedQuestion imported;
    // The title stays empty when there is no name, so the collector derives its own title from the
    // question text.
    imported.title = name;
    const HtmlQuestionText parts = questionParts(q.childText(QStringLiteral("questiontext")),
                                                 q.childFormat(QStringLiteral("questiontext")));
    imported.text = parts.text;
    imported.code = parts.code;
    imported.notes = plainText(q.childText(QStringLiteral("generalfeedback")),
                               q.childFormat(QStringLiteral("generalfeedback")));
    // Only "false" or "0" makes a multichoice question multiple; a missing <single> leaves it
    // single choice, and truefalse is always single.
    if (type == QLatin1String("multichoice")) {
        const QString single = q.childText(QStringLiteral("single")).trimmed().toLower();
        imported.multiple = single == QLatin1String("false") || single == QLatin1String("0");
    }

    for (const Element &child : q.children) {
        if (child.name != QLatin1String("answer"))
            continue;
        bool ok = false;
        // A missing fraction attribute is also not a number and skips the whole question, with the
        // answer's line in the message.
        const double fraction = child.attributes.value(QStringLiteral("fraction")).toDouble(&ok);
        if (!ok) {
            collector.skip(child.line, shownName,
                           QStringLiteral("an answer's fraction '%1' is not a number")
                               .arg(child.attributes.value(QStringLiteral("fraction")).toString()));
            return;
        }
        const Element *textElement = child.child(QStringLiteral("text"));
        QString text = textElement ? textElement->text : QString();
        // "true" and "false" in any case become "True" and "False"; other texts stay as they are,
        // trimmed.
        if (type == QLatin1String("truefalse")) {
            const QString t = text.trimmed().toLower();
            text = t == QLatin1String("true") ? QStringLiteral("True")
                 : t == QLatin1String("false") ? QStringLiteral("False") : text.trimmed();
        } else {
            // Each answer is read in its own format, not in the format of the question text.
            text = plainText(text, child.attributes.value(QStringLiteral("format")).toString());
        }
        imported.options.push_back(ImportedOption{text, fraction});
    }
    collector.add(category, imported, q.line);
}

void importQuestion(const Element &q, const QString &category, ImportCollector &collector)
{
    try {
        importQuestionContent(q, category, collector);
    } catch (const KelvoError &e) {
        // HTML that cannot be read costs its question only.
        collector.skip(q.line, q.childText(QStringLiteral("name")).simplified(), e.message());
    }
}

} // namespace

void importMoodleXml(const QByteArray &xml, ImportCollector &collector, const QString &fileName)
{
    QXmlStreamReader reader(xml);
    // Throws with the reader's current position, so fail never returns.
    auto fail = [&](const QString &message) {
        throw KelvoError(QStringLiteral("%1:%2:%3: %4")
                             .arg(fileName).arg(reader.lineNumber()).arg(reader.columnNumber()).arg(message));
    };
    // The reader names the place of a bad byte poorly: find it first. A file that declares
    // another encoding is left to the reader.
    reader.readNext();
    if (reader.documentEncoding().isEmpty()
        || reader.documentEncoding().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0) {
        const Utf8Fault fault = findUtf8Fault(xml);
        if (fault.found)
            throw KelvoError(QStringLiteral("%1:%2:%3: not UTF-8 text: %4")
                                 .arg(fileName).arg(fault.line).arg(fault.column).arg(fault.description));
    }
    // If the first token is not the root, readNextStartElement moves to it; when none is found, a
    // reader error is reported in preference to "no element".
    if (reader.tokenType() != QXmlStreamReader::StartElement && !reader.readNextStartElement()) {
        if (reader.hasError())
            fail(QStringLiteral("not well-formed XML: %1").arg(reader.errorString()));
        fail(QStringLiteral("no XML element found"));
    }
    if (reader.name() != QLatin1String("quiz"))
        fail(QStringLiteral("not a Moodle XML quiz: the top element is <%1>, not <quiz>").arg(reader.name().toString()));

    // One question at a time: a question is imported once its end tag is read.
    QString category;
    // readElement consumes each child through its end tag, so the next end tag at this level is
    // </quiz>.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement)
            break;   // </quiz>
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Depth 1, because the element stands inside <quiz>.
        const Element q = readElement(reader, fileName, 1);
        // An XML error inside an element ends the loop and is reported by the check at the end.
        if (reader.hasError())
            break;
        if (q.name != QLatin1String("question"))
            continue;
        // An empty category path gives an empty name, and the collector then uses its default
        // test.
        if (q.attributes.value(QStringLiteral("type")) == QLatin1String("category")) {
            category = categoryToTestName(q.childText(QStringLiteral("category")));
            continue;
        }
        importQuestion(q, category, collector);
    }
    // Reading on to the end brings errors after </quiz> to light.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        fail(QStringLiteral("not well-formed XML: %1").arg(reader.errorString()));
}
