#include "GiftExporter.h"

#include "ExportHtml.h"

QString giftEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
        case u'~':
        case u'=':
        case u'#':
        case u'{':
        case u'}':
        case u':':
            out += u'\\';
            out += c;
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString giftShuffleNote()
{
    return QStringLiteral("; GIFT cannot turn shuffling off: Moodle shuffles each question's options unless the "
                          "teacher turns shuffling off (Moodle XML keeps their order)");
}

QString giftCategory(const QString &path)
{
    // Moodle's readquestion() runs escapedchar_pre() over the whole block: "\\" becomes "\",
    // but "\:", "\#", "\=", "\{", "\}", "\~" and "\n" become placeholders ("&&058;") that
    // no later step of a category puts back. So the line is written as Moodle's own export
    // writes it, unescaped, with only each backslash doubled.
    QString out = path;
    return out.replace(u'\\', QLatin1String("\\\\"));
}

namespace {

// An answer or feedback that begins with "[" would read as a format marker: name the
// format first, so that the text after it stays text.
QString giftHtml(const QString &html)
{
    const QString escaped = giftEscape(html);
    return escaped.startsWith(u'[') ? QStringLiteral("[html]") + escaped : escaped;
}

QString answerLine(const ExportedQuestion &question, const ExportedOption &option, const QString &share)
{
    const QString text = giftHtml(htmlLines(option.lines));
    if (question.multiple)
        return QStringLiteral("~%") + (option.right ? share : QStringLiteral("0")) + u'%' + text;
    if (option.right)
        return u'=' + text;
    // A wrong answer that begins with a weight such as "%50%" needs a weight of its own.
    return text.startsWith(u'%') ? QStringLiteral("~%0%") + text : u'~' + text;
}

}   // namespace

QByteArray exportGift(const ExportPlan &plan, const QString &origin)
{
    QString out = QStringLiteral("// Exported from %1 by kelvo-bank export.\n").arg(origin.simplified());
    QString category;
    bool first = true;
    for (const ExportedQuestion &question : plan.questions) {
        if (first || question.category != category) {
            category = question.category;
            out += QStringLiteral("\n$CATEGORY: ") + giftCategory(categoryPath(category)) + u'\n';
        }
        first = false;
        int rightCount = 0;
        for (const ExportedOption &option : question.options)
            rightCount += option.right ? 1 : 0;
        const QString share = moodleGradeShare(rightCount);

        out += QStringLiteral("\n// [id:%1]").arg(question.id);
        for (const QString &tag : question.tags)
            out += QStringLiteral(" [tag:") + tag + u']';
        out += u'\n';
        // Without a title Moodle names the question after its text.
        if (!question.name.isEmpty())
            out += QStringLiteral("::") + giftEscape(nameText(question.name)) + QStringLiteral("::");
        out += QStringLiteral("[html]") + giftEscape(questionHtml(question)) + QStringLiteral(" {\n");
        for (const ExportedOption &option : question.options)
            out += QStringLiteral("  ") + answerLine(question, option, share) + u'\n';
        if (!question.notes.isEmpty())
            out += QStringLiteral("  ####") + giftHtml(htmlText(question.notes)) + u'\n';
        out += QStringLiteral("}\n");
    }
    return out.toUtf8();
}
