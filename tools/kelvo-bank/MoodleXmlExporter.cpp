/*
 * Writes an ExportPlan as a Moodle XML quiz. exportMoodleXml writes a comment naming the origin
 * and then, for each category, a category pseudo-question followed by writeQuestion for each
 * question in it. writeQuestion fixes the grading settings and gives every right option the same
 * fraction.
 */
#include "MoodleXmlExporter.h"

#include "ExportHtml.h"

#include <QXmlStreamWriter>

namespace {

// Gives <name><text>...</text></name>; format="html" tells Moodle the inner text is HTML. The
// writer escapes the text itself.
void writeTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text, bool html)
{
    xml.writeStartElement(name);
    if (html)
        xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    xml.writeTextElement(QStringLiteral("text"), text);
    xml.writeEndElement();
}

void writeQuestion(QXmlStreamWriter &xml, const ExportedQuestion &question)
{
    int rightCount = 0;
    for (const ExportedOption &option : question.options)
        rightCount += option.right ? 1 : 0;
    // In a multiple-choice question moodleGradeShare splits the grade among the right options by
    // their count; in a single-choice question each right option gets the full 100.
    const QString share = question.multiple ? moodleGradeShare(rightCount) : QStringLiteral("100");

    xml.writeStartElement(QStringLiteral("question"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));
    // Moodle drops tags from a name and shows its entities: "List<int>" travels escaped.
    writeTextElement(xml, QStringLiteral("name"), question.name.toHtmlEscaped(), false);
    writeTextElement(xml, QStringLiteral("questiontext"), questionHtml(question), true);
    writeTextElement(xml, QStringLiteral("generalfeedback"), htmlLines(question.notes), true);
    xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
    xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0"));
    xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
    xml.writeTextElement(QStringLiteral("single"), question.multiple ? QStringLiteral("false") : QStringLiteral("true"));
    // The bank's order is part of the question (options may refer to each other).
    xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("none"));
    for (const ExportedOption &option : question.options) {
        xml.writeStartElement(QStringLiteral("answer"));
        // Wrong options score 0, so they take nothing from the grade.
        xml.writeAttribute(QStringLiteral("fraction"), option.right ? share : QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        xml.writeTextElement(QStringLiteral("text"), htmlLines(option.lines));
        // Every answer gets an empty feedback element.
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
    for (const ExportedCategory &category : plan.categories) {
        xml.writeStartElement(QStringLiteral("question"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
        // categoryPath turns the test name into Moodle's category path.
        writeTextElement(xml, QStringLiteral("category"), categoryPath(category.name), false);
        xml.writeEndElement();
        // Each question follows its category element, which places it in that category on import.
        for (const ExportedQuestion &question : category.questions)
            writeQuestion(xml, question);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}
