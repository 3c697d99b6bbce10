#include "MoodleXmlExporter.h"

#include "ExportHtml.h"

#include <QXmlStreamWriter>

namespace {

void writeTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text, bool html)
{
    xml.writeStartElement(name);
    if (html)
        xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    xml.writeTextElement(QStringLiteral("text"), text);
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
        xml.writeTextElement(QStringLiteral("text"), tag);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Moodle needs a name: without a title it names a question after its text, and so does this.
QString questionName(const ExportedQuestion &question)
{
    if (!question.name.isEmpty())
        return htmlText(question.name);
    QString first = question.text.section(u'\n', 0, 0).simplified();
    if (first.isEmpty())
        first = question.code.simplified();
    if (first.isEmpty())
        first = QStringLiteral("Question %1").arg(question.id);
    return first.left(80).toHtmlEscaped();
}

QString clozeText(const ExportedQuestion &question, const QString &share)
{
    QString choices;
    for (const ExportedOption &option : question.options) {
        if (!choices.isEmpty())
            choices += u'~';
        const QString caption = clozeEscape(htmlLines(option.lines));
        if (question.multiple)
            choices += QStringLiteral("%%1%").arg(option.right ? share : QStringLiteral("0")) + caption;
        else
            choices += (option.right ? QStringLiteral("=") : QString()) + caption;
    }
    QString html = questionHtml(question);
    html += QStringLiteral("<p>{1:%1:%2}</p>")
                .arg(question.multiple ? QStringLiteral("MULTIRESPONSE_V") : QStringLiteral("MULTICHOICE_V"), choices);
    for (const ExportedOption &option : question.options) {
        if (!option.expected)
            continue;
        html += QStringLiteral("<p>%1 {1:NUMERICAL:=%2:0}</p>").arg(htmlLines(option.lines)).arg(*option.expected);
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
    xml.writeTextElement(QStringLiteral("single"), question.multiple ? QStringLiteral("false") : QStringLiteral("true"));
    // The bank's order is part of the question (options may refer to each other).
    xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("none"));
    for (const ExportedOption &option : question.options) {
        xml.writeStartElement(QStringLiteral("answer"));
        xml.writeAttribute(QStringLiteral("fraction"), option.right ? share : QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        xml.writeTextElement(QStringLiteral("text"), htmlLines(option.lines));
        writeTextElement(xml, QStringLiteral("feedback"), QString(), true);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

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

QString clozeEscape(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'}' || c == u'#' || c == u'~' || c == u'/' || c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}
