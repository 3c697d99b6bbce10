#include "MoodleXmlExporter.h"

#include "ExportHtml.h"

#include <QXmlStreamWriter>

namespace {

// Moodle's XML parser (core\xml_parser::characterdata()) drops every piece of character
// data that is white space alone, and the PHP parser hands over the text between two
// references, a reference itself and a CDATA section as pieces of their own: "&gt; &amp;"
// would lose its space, "&gt;\n&amp;" its line break. A CDATA section is one piece, so a
// text written as CDATA comes through whole (Qt splits a "]]>" inside it into two sections,
// neither of them white space alone).
void writeText(QXmlStreamWriter &xml, const QString &text)
{
    xml.writeStartElement(QStringLiteral("text"));
    if (!text.isEmpty())
        xml.writeCDATA(text);
    xml.writeEndElement();
}

void writeTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text, bool html)
{
    xml.writeStartElement(name);
    if (html)
        xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    writeText(xml, text);
    xml.writeEndElement();
}

void writeTags(QXmlStreamWriter &xml, const ExportedQuestion &question)
{
    xml.writeTextElement(QStringLiteral("idnumber"), QString::number(question.id));
    if (question.tags.isEmpty())
        return;
    xml.writeStartElement(QStringLiteral("tags"));
    for (const QString &tag : question.tags) {
        xml.writeStartElement(QStringLiteral("tag"));
        writeText(xml, tag);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Moodle needs a name: without a title it names a question after its text, and so does this.
QString questionName(const ExportedQuestion &question)
{
    if (!question.name.isEmpty())
        return nameText(question.name);
    QString first = question.text.section(u'\n', 0, 0).simplified();
    if (first.isEmpty())
        first = question.code.simplified();
    if (first.isEmpty())
        first = QStringLiteral("Question %1").arg(question.id);
    return nameText(first.left(80));
}

QString clozeText(const ExportedQuestion &question, const QString &share)
{
    QString choices;
    for (const ExportedOption &option : question.options) {
        if (!choices.isEmpty())
            choices += u'~';
        const QString caption = clozeOption(htmlLines(option.lines));
        if (question.multiple)
            choices += QStringLiteral("%%1%").arg(option.right ? share : QStringLiteral("0")) + caption;
        else
            choices += (option.right ? QStringLiteral("=") : QString()) + caption;
    }
    // MULTIRESPONSE is Moodle's vertical list of check boxes (it has no "_V" kind: an
    // unknown kind stays in the text as it stands); MULTICHOICE_V its vertical radio buttons.
    QString html = clozeTextPart(questionHtml(question));
    html += QStringLiteral("<p>{1:%1:%2}</p>")
                .arg(question.multiple ? QStringLiteral("MULTIRESPONSE") : QStringLiteral("MULTICHOICE_V"), choices);
    for (const ExportedOption &option : question.options) {
        if (!option.expected)
            continue;
        html += QStringLiteral("<p>%1 {1:NUMERICAL:=%2:0}</p>")
                    .arg(clozeTextPart(htmlLines(option.lines)))
                    .arg(*option.expected);
    }
    return html;
}

void writeQuestion(QXmlStreamWriter &xml, const ExportedQuestion &question)
{
    int rightCount = 0;
    for (const ExportedOption &option : question.options)
        rightCount += option.right ? 1 : 0;
    const QString share = question.multiple ? moodleGradeShare(rightCount) : QStringLiteral("100");

    xml.writeStartElement(QStringLiteral("question"));
    if (question.hasNumberBoxes()) {
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("cloze"));
        writeTextElement(xml, QStringLiteral("name"), questionName(question), false);
        writeTextElement(xml, QStringLiteral("questiontext"), clozeText(question, share), true);
        writeTextElement(xml, QStringLiteral("generalfeedback"), htmlText(question.notes), true);
        xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        writeTags(xml, question);
        xml.writeEndElement();
        return;
    }
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));
    writeTextElement(xml, QStringLiteral("name"), questionName(question), false);
    writeTextElement(xml, QStringLiteral("questiontext"), questionHtml(question), true);
    writeTextElement(xml, QStringLiteral("generalfeedback"), htmlText(question.notes), true);
    xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
    xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0"));
    xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
    writeTags(xml, question);
    xml.writeTextElement(QStringLiteral("single"),
                         question.multiple ? QStringLiteral("false") : QStringLiteral("true"));
    // The bank's order is part of the question (options may refer to each other).
    xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("none"));
    for (const ExportedOption &option : question.options) {
        xml.writeStartElement(QStringLiteral("answer"));
        xml.writeAttribute(QStringLiteral("fraction"), option.right ? share : QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        writeText(xml, htmlLines(option.lines));
        writeTextElement(xml, QStringLiteral("feedback"), QString(), true);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

}   // namespace

QByteArray exportMoodleXml(const ExportPlan &plan, const QString &origin)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    // "--" may not stand inside an XML comment.
    xml.writeComment(QStringLiteral(" Exported from %1 by kelvo-bank export. ")
                         .arg(origin.simplified().replace(QLatin1String("--"), QLatin1String("- -"))));
    xml.writeStartElement(QStringLiteral("quiz"));
    QString category;
    bool first = true;
    for (const ExportedQuestion &question : plan.questions) {
        if (first || question.category != category) {
            category = question.category;
            xml.writeStartElement(QStringLiteral("question"));
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
            writeTextElement(xml, QStringLiteral("category"), categoryPath(category), false);
            xml.writeEndElement();
        }
        first = false;
        writeQuestion(xml, question);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QString clozeOption(const QString &html)
{
    // qtype_multianswer_extract_question() ends an option at an unescaped "~", "#" or "}"
    // (ANSWER_ALTERNATIVE_ANSWER_REGEX), reads a leading "=" or "%n%" as its grade, then
    // decodes the option with html_entity_decode() and turns "\}" and "\#" into "}" and
    // "#". Written as references, none of these characters can end or grade an option,
    // and the one decoding gives back `html` itself: "&" goes in as "&amp;", a backslash as
    // "&amp;#92;" (so that no "\}" or "\#" appears after the decoding).
    QString out;
    out.reserve(html.size() + html.size() / 2);
    for (const QChar c : html) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'\\':
            out += QLatin1String("&amp;#92;");
            break;
        case u'~':
            out += QLatin1String("&#126;");
            break;
        case u'#':
            out += QLatin1String("&#35;");
            break;
        case u'{':
            out += QLatin1String("&#123;");
            break;
        case u'}':
            out += QLatin1String("&#125;");
            break;
        case u'=':
            out += QLatin1String("&#61;");
            break;
        case u'%':
            out += QLatin1String("&#37;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString clozeTextPart(const QString &html)
{
    // Braces of the text as references: "{1:SA:=x}" or "{#1}" in it stay text.
    QString out = html;
    return out.replace(u'{', QLatin1String("&#123;")).replace(u'}', QLatin1String("&#125;"));
}
