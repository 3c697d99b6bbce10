#include "MoodleXmlImporter.h"

#include "HtmlText.h"
#include "KelvoError.h"
#include "MarkdownText.h"

#include <QXmlStreamReader>
#include <vector>

namespace {

// Just enough of a tree to look a question's parts up by name.
struct Element
{
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    std::vector<Element> children;
    int line = 0;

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
    QString childFormat(const QString &childName) const
    {
        const Element *c = child(childName);
        return c ? c->attributes.value(QStringLiteral("format")).toString() : QString();
    }
};

// Reads the element the reader stands on, with everything inside it.
Element readElement(QXmlStreamReader &reader)
{
    Element e;
    e.name = reader.name().toString();
    e.attributes = reader.attributes();
    e.line = int(reader.lineNumber());
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            e.children.push_back(readElement(reader));
        else if (token == QXmlStreamReader::Characters)
            e.text += reader.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    return e;
}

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
    if (format == QLatin1String("plain_text") || format == QLatin1String("moodle_auto_format")) {
        HtmlQuestionText parts;
        parts.text = text.trimmed();
        return parts;
    }
    return splitHtmlQuestion(text);
}

QString plainText(const QString &text, const QString &format)
{
    if (format == QLatin1String("markdown") || format == QLatin1String("plain_text")
        || format == QLatin1String("moodle_auto_format"))
        return text.trimmed();
    return htmlToPlainText(text);
}

void importQuestion(const Element &q, const QString &category, ImportCollector &collector)
{
    const QString type = q.attributes.value(QStringLiteral("type")).toString();
    const QString name = q.childText(QStringLiteral("name")).trimmed();
    const QString shownName = name.isEmpty() ? titleFromText(htmlToPlainText(q.childText(QStringLiteral("questiontext"))))
                                             : name;
    if (type != QLatin1String("multichoice") && type != QLatin1String("truefalse")) {
        collector.skip(q.line, shownName, QStringLiteral("%1 questions are not supported").arg(kindName(type)));
        return;
    }

    ImportedQuestion imported;
    imported.title = name;
    const HtmlQuestionText parts = questionParts(q.childText(QStringLiteral("questiontext")),
                                                 q.childFormat(QStringLiteral("questiontext")));
    imported.text = parts.text;
    imported.code = parts.code;
    imported.notes = plainText(q.childText(QStringLiteral("generalfeedback")),
                               q.childFormat(QStringLiteral("generalfeedback")));
    if (type == QLatin1String("multichoice")) {
        const QString single = q.childText(QStringLiteral("single")).trimmed().toLower();
        imported.multiple = single == QLatin1String("false") || single == QLatin1String("0");
    }

    for (const Element &child : q.children) {
        if (child.name != QLatin1String("answer"))
            continue;
        bool ok = false;
        const double fraction = child.attributes.value(QStringLiteral("fraction")).toDouble(&ok);
        if (!ok) {
            collector.skip(child.line, shownName,
                           QStringLiteral("an answer's fraction '%1' is not a number")
                               .arg(child.attributes.value(QStringLiteral("fraction")).toString()));
            return;
        }
        const Element *textElement = child.child(QStringLiteral("text"));
        QString text = textElement ? textElement->text : QString();
        if (type == QLatin1String("truefalse")) {
            const QString t = text.trimmed().toLower();
            text = t == QLatin1String("true") ? QStringLiteral("True")
                 : t == QLatin1String("false") ? QStringLiteral("False") : text.trimmed();
        } else {
            text = plainText(text, child.attributes.value(QStringLiteral("format")).toString());
        }
        imported.options.push_back(ImportedOption{text, fraction > 0});
    }
    collector.add(category, imported, q.line);
}

} // namespace

void importMoodleXml(const QByteArray &xml, ImportCollector &collector, const QString &fileName)
{
    QXmlStreamReader reader(xml);
    auto fail = [&](const QString &message) {
        throw KelvoError(QStringLiteral("%1:%2:%3: %4")
                             .arg(fileName).arg(reader.lineNumber()).arg(reader.columnNumber()).arg(message));
    };
    if (!reader.readNextStartElement()) {
        if (reader.hasError())
            fail(QStringLiteral("not well-formed XML: %1").arg(reader.errorString()));
        fail(QStringLiteral("no XML element found"));
    }
    if (reader.name() != QLatin1String("quiz"))
        fail(QStringLiteral("not a Moodle XML quiz: the top element is <%1>, not <quiz>").arg(reader.name().toString()));
    const Element quiz = readElement(reader);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        fail(QStringLiteral("not well-formed XML: %1").arg(reader.errorString()));

    QString category;
    for (const Element &q : quiz.children) {
        if (q.name != QLatin1String("question"))
            continue;
        if (q.attributes.value(QStringLiteral("type")) == QLatin1String("category")) {
            category = categoryToTestName(q.childText(QStringLiteral("category")));
            continue;
        }
        importQuestion(q, category, collector);
    }
}
