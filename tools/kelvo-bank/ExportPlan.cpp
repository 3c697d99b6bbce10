/*
 * Turns bank content into an export plan of categories, one per distinct test id, each filled with
 * questions in link order. fromContent indexes question rows and test categories by integer id and
 * then walks the links. For each linked question it calls exportQuestion, which either fills an
 * ExportedQuestion or returns the reason it cannot be exported, and that reason becomes a line in
 * `skipped`. moodleGradeShare supplies the per-option grade that decides whether a multiple-choice
 * question can be exported.
 */
#include "ExportPlan.h"

#include "AnswersText.h"

#include <QHash>
#include <optional>

namespace {

// XML 1.0 cannot carry these characters at all, so neither format may hold them.
bool holdsForbiddenCharacter(const QString &text)
{
    // Rejects C0 controls other than tab, newline and carriage return, and the two noncharacters
    // U+FFFE and U+FFFF. Surrogates pass, because they are checked one UTF-16 unit at a time.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            return true;
    }
    return false;
}

// The reason a question cannot go out as it is, or nullopt when it can.
std::optional<QString> exportQuestion(const QuestionRow &row, ExportedQuestion &out)
{
    // A NULL type counts as 0, single choice; a non-null value that cellInt rejects is a reason to
    // skip.
    qint64 type = 0;
    if (!row.qType.isNull() && !cellInt(row.qType, type))
        return QStringLiteral("its type is not a number");
    if (type != 0 && type != 1)
        return QStringLiteral("type %1 is neither single nor multiple choice").arg(type);
    const ParsedAnswers parsed = parseAnswersText(row.answers.toString());
    if (!parsed.ok())
        return QStringLiteral("answers %1").arg(parsed.error);
    // Lines before the first option would be lost on export, so such a question is skipped instead
    // of exported without them.
    if (!parsed.ignoredLines.isEmpty())
        return QStringLiteral("its answers text holds lines before the first option");
    if (parsed.options.size() < 2)
        return QStringLiteral("Moodle's multiple choice needs at least two options");

    int rightCount = 0;
    for (size_t k = 0; k < parsed.options.size(); ++k) {
        const AnswerOption &option = parsed.options[k];
        if (option.expected)
            return QStringLiteral("option %1 has a number box, which Moodle's multiple choice cannot hold").arg(k + 1);
        ExportedOption exported;
        // Continuation lines are shown as they stand, indentation included.
        for (const QString &line : option.captionLines) {
            // Trailing spaces are cut and blank lines dropped, and only the first kept line loses
            // its leading spaces. Example: {"  Yes  ", "", "    more"} becomes {"Yes", "
            // more"}.
            QString shown = line;
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
            if (!shown.trimmed().isEmpty())
                exported.lines << (exported.lines.isEmpty() ? shown.trimmed() : shown);
        }
        if (exported.lines.isEmpty())
            return QStringLiteral("option %1 has an empty caption, which Moodle drops").arg(k + 1);
        exported.right = option.right;
        rightCount += option.right ? 1 : 0;
        out.options.push_back(exported);
    }
    // Example: type 1 with 3 right options passes and shares "33.33333", while 11 right options
    // find no entry in moodleGradeShare and are skipped.
    if (rightCount == 0)
        return QStringLiteral("no option is right, which Moodle cannot grade the same way");
    if (type == 0 && rightCount > 1)
        return QStringLiteral("single choice with %1 right options can never be graded right").arg(rightCount);
    if (type == 1 && moodleGradeShare(rightCount).isEmpty())
        return QStringLiteral("Moodle's grades cannot share 100% among %1 right options").arg(rightCount);

    // `out` may already hold options from the loop; on any reason returned the caller drops the
    // whole question.
    out.name = row.title.toString().simplified();
    out.text = row.text.toString().trimmed();
    out.code = row.code.toString();
    out.notes = row.notes.toString().trimmed();
    out.multiple = type == 1;
    QStringList parts{out.name, out.text, out.code, out.notes};
    for (const ExportedOption &option : out.options)
        parts << option.lines;
    // The control-character test covers every exported string, option lines included, and runs
    // last, after all the structural checks.
    for (const QString &part : parts)
        if (holdsForbiddenCharacter(part))
            return QStringLiteral("it holds a control character that Moodle's formats cannot carry");
    return std::nullopt;
}

} // namespace

ExportPlan ExportPlan::fromContent(const BankContent &content, const QString &fileName)
{
    ExportPlan plan;
    // The loop runs from the last row to the first, so a later insert of a duplicate id overwrites
    // an earlier one. Example: id 7 at rows 5 and 2 ends as 7→2, the first row.
    QHash<qint64, int> questionRow;   // the first row of each id, as the program's lookup finds it
    for (int i = int(content.questions.size()) - 1; i >= 0; --i) {
        qint64 id = 0;
        if (cellInt(content.questions[size_t(i)].id, id))
            questionRow.insert(id, i);
    }
    QHash<qint64, int> categoryOfTest;
    for (const TestRow &test : content.tests) {
        qint64 id = 0;
        // Only the first test with a given id gets a category; links naming that id all go into
        // it. Tests without an integer id get none.
        if (!cellInt(test.id, id) || categoryOfTest.contains(id))
            continue;
        categoryOfTest.insert(id, int(plan.categories.size()));
        plan.categories.push_back(ExportedCategory{test.name.toString().simplified(), {}});
    }

    for (const LinkRow &link : content.links) {
        qint64 testId = 0;
        qint64 questionId = 0;
        // Links whose ids cellInt rejects, or whose test has no category, are dropped without a
        // message.
        if (!cellInt(link.testId, testId) || !categoryOfTest.contains(testId) || !cellInt(link.questionId, questionId))
            continue;
        ExportedCategory &category = plan.categories[size_t(categoryOfTest.value(testId))];
        const auto found = questionRow.constFind(questionId);
        // A link to a question id that is not in the bank is reported as skipped, named by its id
        // and test.
        if (found == questionRow.constEnd()) {
            plan.skipped << QStringLiteral("%1: skipped question %2 in test '%3': the bank holds no such question")
                                .arg(fileName).arg(questionId).arg(category.name);
            continue;
        }
        const QuestionRow &row = content.questions[size_t(*found)];
        ExportedQuestion question;
        if (const std::optional<QString> reason = exportQuestion(row, question)) {
            // The source line is added only when the row carries a valid mark; otherwise the
            // message names just the file.
            const QString place = row.mark.isValid() ? QStringLiteral("%1:%2").arg(fileName).arg(row.mark.line) : fileName;
            plan.skipped << QStringLiteral("%1: skipped question %2 '%3' in test '%4': %5")
                                .arg(place).arg(questionId).arg(row.title.toString(), category.name, *reason);
            continue;
        }
        category.questions.push_back(question);
    }
    return plan;
}

int ExportPlan::exportedCount() const
{
    int count = 0;
    for (const ExportedCategory &c : categories)
        count += int(c.questions.size());
    return count;
}

// Only counts 1 to 10 and 20 have a share, because these are the ones that split 100% as 100/n in
// Moodle's list; any other count returns an empty string, which exportQuestion treats as
// unexportable.
QString moodleGradeShare(int rightCount)
{
    // Moodle accepts only the grades of its list; these are the ones that are 100% / n.
    switch (rightCount) {
    case 1: return QStringLiteral("100");
    case 2: return QStringLiteral("50");
    case 3: return QStringLiteral("33.33333");
    case 4: return QStringLiteral("25");
    case 5: return QStringLiteral("20");
    case 6: return QStringLiteral("16.66667");
    case 7: return QStringLiteral("14.28571");
    case 8: return QStringLiteral("12.5");
    case 9: return QStringLiteral("11.11111");
    case 10: return QStringLiteral("10");
    case 20: return QStringLiteral("5");
    default: return QString();
    }
}
