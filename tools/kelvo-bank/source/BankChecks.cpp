/*
 * Checks loaded bank content and collects findings, each an error or a warning with a subject, a
 * message and a source mark. checkContent starts from the findings of findNonIntegerCells and
 * findDuplicateIds, then checks test ids and names, each question's id, type and answers through
 * checkQuestionAnswers, the links, tests without questions, right-answer positions and questions
 * in no test, in that order. checkQuestionAnswers stops when a finding leaves nothing further to
 * check, and its lint helpers report text that parses but would be shown otherwise than it reads.
 * Question findings come back with no subject or mark, and checkContent fills these in.
 */
#include "BankChecks.h"

#include <core/AnswersText.h>
#include <core/TextLines.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <limits>

namespace {

// The longest test name that the catalogue and the review page show whole.
constexpr int kLongestTestName = 60;

// The mark defaults to an empty SourceMark for findings not tied to a place in a source.
Finding make(Finding::Severity severity, const QString &subject, const QString &message, const SourceMark &mark = {})
{
    Finding f;
    f.severity = severity;
    f.subject = subject;
    f.message = message;
    f.mark = mark;
    return f;
}

QString quoted(const QString &text)
{
    const int maxShown = 40;
    // Text longer than 40 characters is cut to its first 40 followed by "...", so a 100-character
    // name shows 43 characters inside the quotes.
    QString shown = text.size() > maxShown ? text.left(maxShown) + QStringLiteral("...") : text;
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
}

QString describeCell(const QVariant &cell)
{
    // Only a double gets its own wording; any other non-integer cell is described by its text,
    // quoted.
    if (cell.typeId() == QMetaType::Double)
        return QStringLiteral("the real number %1").arg(cell.toDouble());
    return QStringLiteral("the text %1").arg(quoted(cell.toString()));
}

bool fitsInt32(qint64 v)
{
    // True for -2147483648 through 2147483647, the qint32 range.
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

QString joinNumbers(const QList<int> &numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    // No numbers give an empty string and one number gives just that number; more are joined with
    // commas and a final "and", so 2, 4, 7 gives "2, 4 and 7".
    if (parts.size() <= 1)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Lines the parser does not complain about but that surely are not what the author meant.
void lintAnswerLines(const QString &answers, std::vector<Finding> &out)
{
    const QStringList lines = splitTextLines(answers);
    // Until the first option line, every non-empty line is stray; after it, a line that is not an
    // option line continues the option before it.
    bool sawOption = false;
    QList<int> strayLines;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int number = i + 1;
        if (line.isEmpty())
            continue;
        if (isOptionLine(line)) {
            sawOption = true;
            // An option line of one character is not checked for the space.
            if (line.size() >= 2 && line.at(1) != u' ')
                out.push_back(
                    make(Finding::Warning, QString(),
                         QStringLiteral("answers line %1: the character after '#' is dropped from the caption (%2); "
                                        "write \"# \" before the caption")
                             .arg(number)
                             .arg(quoted(line))));
            continue;
        }
        if (!sawOption) {
            // Stray lines are gathered, so one finding names them all.
            strayLines << number;
            continue;
        }
        // Only continuation lines are looked at for markers here; option lines are left to
        // lintOptions.
        if (holdsAnswersMarker(line))
            out.push_back(
                make(Finding::Warning, QString(),
                     QStringLiteral("answers line %1: a marker in a continuation line is shown as text, not read (%2)")
                         .arg(number)
                         .arg(quoted(line))));
    }
    if (!strayLines.isEmpty())
        out.insert(
            out.begin(),
            make(Finding::Error, QString(),
                 QStringLiteral("answers line %1: text before the first option line (%2); the program cannot show it")
                     .arg(joinNumbers(strayLines), quoted(lines.at(strayLines.first() - 1)))));
}

// What parses but is not what the author meant: text that looks like a marker and is shown as
// text, a question with one option, two options the learner cannot tell apart.
void lintOptions(const ParsedAnswers &parsed, qint64 type, std::vector<Finding> &out)
{
    // "<%", optional spaces, a letter, up to 20 characters other than <, > and %, an optional %
    // and ">", so near misses such as <%ra%> or <%RA> are caught as well as exact markers.
    static const QRegularExpression markerLike(QStringLiteral("<%\\s*[A-Za-z][^<>%]{0,20}%?>"));
    for (size_t k = 0; k < parsed.options.size(); ++k) {
        const AnswerOption &option = parsed.options[k];
        if (option.captionLines.isEmpty())
            continue;
        // Continuation lines are linted on their own ("a marker in a continuation line").
        const QRegularExpressionMatch match = markerLike.match(option.captionLines.first());
        if (!match.hasMatch())
            continue;
        // captured() with no argument is the whole match.
        const QString marker = match.captured();
        // startsWith lets a number box marker with any value count as a real marker; anything else
        // matched is treated as a misspelt one.
        const QString why = marker == kRightAnswerMarker || marker.startsWith(kNumberBoxMarker)
            ? QStringLiteral("stands a second time on the option line, and only the first is read")
            : QStringLiteral("is not a marker (the markers are <%RA%> and <%ENL=n%>, in capitals)");
        out.push_back(make(Finding::Error, QString(),
                           QStringLiteral("option %1 (answers line %2): '%3' %4, so the learner sees it as text")
                               .arg(k + 1)
                               .arg(option.sourceLine)
                               .arg(marker, why)));
    }

    // Type 1 is named a check box in the message, any other type a radio button.
    if (parsed.options.size() == 1)
        out.push_back(make(
            Finding::Warning, QString(),
            QStringLiteral("the question has only one option (answers line %1): a single %2 leaves nothing to choose; "
                           "add the wrong options")
                .arg(parsed.options.front().sourceLine)
                .arg(type == 1 ? QStringLiteral("check box") : QStringLiteral("radio button"))));

    // Each trimmed caption maps to the first option that had it, so a third copy is compared with
    // the first, not the second.
    QHash<QString, size_t> seen;
    for (size_t k = 0; k < parsed.options.size(); ++k) {
        const AnswerOption &option = parsed.options[k];
        const QString caption = option.caption().trimmed();
        if (caption.isEmpty())
            continue;   // reported as an empty caption
        const auto it = seen.constFind(caption);
        if (it == seen.constEnd()) {
            seen.insert(caption, k);
            continue;
        }
        const AnswerOption &first = parsed.options[*it];
        // An error when the two differ in rightness or in the expected number, a warning when they
        // are alike in both.
        const bool differ = first.right != option.right || first.expected != option.expected;
        out.push_back(make(
            differ ? Finding::Error : Finding::Warning, QString(),
            QStringLiteral("options %1 and %2 (answers lines %3 and %4) have the same caption %5%6")
                .arg(*it + 1)
                .arg(k + 1)
                .arg(first.sourceLine)
                .arg(option.sourceLine)
                .arg(quoted(caption))
                .arg(differ ? QStringLiteral(", and only one of them is right: the learner cannot tell which")
                            : QStringLiteral(": the learner cannot tell them apart; remove one or say what differs"))));
    }
}

// A learner who always picks the same radio button should not pass a test: warn when
// 60% or more of a test's single-choice questions (five or more) are right at one position.
void checkRightPositions(const BankContent &content, std::vector<Finding> &out)
{
    const int minQuestions = 5;
    const int maxSharePercent = 60;

    QHash<qint64, int> rightPosition;   // question id -> its one right option (from 1)
    for (const QuestionRow &row : content.questions) {
        qint64 id = 0;
        qint64 type = 0;
        // Only questions whose type is 0 or NULL count; rows with a non-integer id or any other
        // type are left out.
        if (!cellInt(row.id, id) || (!row.qType.isNull() && (!cellInt(row.qType, type) || type != 0)))
            continue;
        const ParsedAnswers parsed = parseAnswersText(row.answers.toString());
        // Unparseable answers are left to checkQuestionAnswers to report.
        if (!parsed.ok())
            continue;
        int right = 0;
        int rightCount = 0;
        for (size_t k = 0; k < parsed.options.size(); ++k) {
            if (parsed.options[k].right) {
                right = int(k + 1);
                ++rightCount;
            }
        }
        // A question with no right option or several has no single position and is left out.
        if (rightCount == 1)
            rightPosition.insert(id, right);
    }

    for (int i = 0; i < int(content.tests.size()); ++i) {
        const TestRow &row = content.tests[i];
        qint64 testId = 0;
        if (!cellInt(row.id, testId))
            continue;
        // seen counts a question linked twice to the same test once.
        QSet<qint64> seen;
        QHash<int, int> perPosition;
        int total = 0;
        for (const LinkRow &link : content.links) {
            qint64 linkTest = 0;
            qint64 questionId = 0;
            if (!cellInt(link.testId, linkTest) || linkTest != testId || !cellInt(link.questionId, questionId)
                || seen.contains(questionId) || !rightPosition.contains(questionId))
                continue;
            seen.insert(questionId);
            ++perPosition[rightPosition.value(questionId)];
            ++total;
        }
        // Tests with fewer than five such questions are not judged.
        if (total < minQuestions)
            continue;
        int position = 0;
        int count = 0;
        for (auto it = perPosition.cbegin(); it != perPosition.cend(); ++it) {
            // Keeps the position with the highest count, ties going to the lower position, so the
            // result does not depend on QHash's iteration order; with at least five questions
            // counted, some position has a count of one or more.
            if (it.value() > count || (it.value() == count && it.key() < position)) {
                position = it.key();
                count = it.value();
            }
        }
        // count/total >= 60% without division: 3 of 5 gives 300 >= 300 and warns, 3 of 6 gives 300
        // < 360 and does not.
        if (count * 100 >= total * maxSharePercent)
            out.push_back(make(Finding::Warning, testSubject(row, i),
                               QStringLiteral("option %1 is the right answer of %2 of its %3 single-choice questions: "
                                              "a learner who always picks it scores that share without reading; "
                                              "spread the right options over the positions")
                                   .arg(position)
                                   .arg(count)
                                   .arg(total),
                               row.mark));
    }
}

}   // namespace

// Checks one question's type and answers text. A non-integer type returns nothing, a type other
// than 0 or 1 returns only its error, and unparseable answers or no option line end the checks
// after the line lint.
std::vector<Finding> checkQuestionAnswers(const QVariant &qType, const QVariant &answers)
{
    std::vector<Finding> out;
    qint64 type = 0;
    // A NULL type warns and the checks go on as single choice, since type stays 0.
    if (qType.isNull()) {
        out.push_back(make(Finding::Warning, QString(),
                           QStringLiteral("the type is NULL, which the program reads as 0 (single choice)")));
    } else if (!cellInt(qType, type)) {
        return out;   // reported with the other non-integer cells
    } else if (type != 0 && type != 1) {
        out.push_back(make(
            Finding::Error, QString(),
            QStringLiteral(
                "type %1 is neither 0 (single choice) nor 1 (multiple choice); the program shows no options for it")
                .arg(type)));
        return out;
    }

    const QString text = answers.toString();
    // Line lint runs before parsing, so its findings stand even when the parse fails.
    lintAnswerLines(text, out);
    const ParsedAnswers parsed = parseAnswersText(text);
    if (!parsed.ok()) {
        out.push_back(make(Finding::Error, QString(),
                           QStringLiteral("answers %1; the program cannot show the question").arg(parsed.error)));
        return out;
    }
    if (parsed.options.empty()) {
        out.push_back(make(Finding::Error, QString(),
                           QStringLiteral("the answers text holds no option line (a line beginning with \"# \")")));
        return out;
    }

    lintOptions(parsed, type, out);

    QList<int> rightOptions;
    for (size_t k = 0; k < parsed.options.size(); ++k) {
        const AnswerOption &option = parsed.options[k];
        // All caption lines blank counts as empty; lintOptions skipped these same options when
        // looking for duplicates.
        if (option.captionLines.join(QString()).trimmed().isEmpty())
            out.push_back(
                make(Finding::Warning, QString(),
                     QStringLiteral("option %1 (answers line %2) has an empty caption: the learner sees a bare %3")
                         .arg(k + 1)
                         .arg(option.sourceLine)
                         .arg(type == 1 ? QStringLiteral("check box") : QStringLiteral("radio button"))));
        if (!option.right)
            continue;
        rightOptions << int(k + 1);
        // Checked only for right options that carry an expected number; 0 or 1000, say, both give
        // the error.
        if (option.expected && (*option.expected < 1 || *option.expected > 999))
            out.push_back(
                make(Finding::Error, QString(),
                     QStringLiteral("option %1 (answers line %2) is right and its number box expects %3, which a box "
                                    "of 1 to 999 can never hold: the question can never be graded right")
                         .arg(k + 1)
                         .arg(option.sourceLine)
                         .arg(*option.expected)));
    }
    if (rightOptions.isEmpty()) {
        out.push_back(make(
            Finding::Warning, QString(),
            type == 1
                ? QStringLiteral("no option is marked right with <%RA%>: the question is graded right only when "
                                 "the learner checks nothing")
                : QStringLiteral("no option is marked right with <%RA%>: the question is graded right whatever the "
                                 "learner does")));
    } else if (type == 0 && rightOptions.size() >= 2) {
        out.push_back(make(
            Finding::Error, QString(),
            QStringLiteral("single choice with %1 right options (options %2): only one radio button can be checked, "
                           "so the question can never be graded right")
                .arg(rightOptions.size())
                .arg(joinNumbers(rightOptions))));
    }
    return out;
}

namespace {

// "also at line 2, column 5" in a source; "the 1st and 3rd rows of table Questions" in a bank.
QString duplicateIdMessage(qint64 id, const QString &table, int firstRow, const SourceMark &firstMark, int row)
{
    // A valid first mark means the rows came from a source, so the message points at the first
    // row's line and column; otherwise the rows are named by ordinal.
    if (firstMark.isValid())
        return QStringLiteral("duplicate id: the %2 at line %3, column %4 has id %1 as well; give each %2 its own id")
            .arg(id)
            .arg(table == QLatin1String("Test") ? QStringLiteral("test") : QStringLiteral("question"))
            .arg(firstMark.line)
            .arg(firstMark.column);
    const auto ordinal = [](int n) {
        // 11, 12 and 13 in the last two digits take "th" whatever the last digit: 21 gives 21st,
        // 112 gives 112th, 3 gives 3rd.
        const int tens = n % 100;
        const char *suffix = (tens >= 11 && tens <= 13) ? "th"
            : n % 10 == 1                               ? "st"
            : n % 10 == 2                               ? "nd"
            : n % 10 == 3                               ? "rd"
                                                        : "th";
        return QString::number(n) + QLatin1String(suffix);
    };
    return QStringLiteral("duplicate id: the %2 and %3 rows of table %4 both have id %1")
        .arg(id)
        .arg(ordinal(firstRow + 1), ordinal(row + 1), table);
}

}   // namespace

// Each later row whose integer id an earlier row of the same table already has gets an error
// pointing back at the first such row. Rows without an integer id are skipped, and the two tables
// are checked separately, so a test and a question may share an id.
std::vector<Finding> findDuplicateIds(const BankContent &content)
{
    std::vector<Finding> out;
    QHash<qint64, int> seenTests;
    for (int i = 0; i < int(content.tests.size()); ++i) {
        const TestRow &row = content.tests[i];
        qint64 id = 0;
        if (!cellInt(row.id, id))
            continue;
        const auto it = seenTests.constFind(id);
        if (it != seenTests.constEnd())
            out.push_back(make(Finding::Error, testSubject(row, i),
                               duplicateIdMessage(id, QStringLiteral("Test"), *it, content.tests[size_t(*it)].mark, i),
                               row.mark));
        else
            seenTests.insert(id, i);
    }
    QHash<qint64, int> seenQuestions;
    for (int i = 0; i < int(content.questions.size()); ++i) {
        const QuestionRow &row = content.questions[i];
        qint64 id = 0;
        if (!cellInt(row.id, id))
            continue;
        const auto it = seenQuestions.constFind(id);
        if (it != seenQuestions.constEnd())
            out.push_back(
                make(Finding::Error, questionSubject(row, i),
                     duplicateIdMessage(id, QStringLiteral("Questions"), *it, content.questions[size_t(*it)].mark, i),
                     row.mark));
        else
            seenQuestions.insert(id, i);
    }
    return out;
}

// NULL cells pass here; checkContent reports NULL ids and NULL question ids in links itself, and
// checkQuestionAnswers a NULL type.
std::vector<Finding> findNonIntegerCells(const BankContent &content)
{
    std::vector<Finding> out;
    auto checkCell = [&out](const QVariant &cell, const QString &subject, const QString &column,
                            const SourceMark &mark) {
        qint64 v = 0;
        if (!cell.isNull() && !cellInt(cell, v))
            out.push_back(make(Finding::Error, subject,
                               QStringLiteral("%1 holds %2, not an integer").arg(column, describeCell(cell)), mark));
    };
    for (int i = 0; i < int(content.tests.size()); ++i) {
        const TestRow &row = content.tests[i];
        // The id findings name the row by position, since the bad cell is the id itself; the type
        // finding below can use questionSubject.
        checkCell(row.id, QStringLiteral("test row %1").arg(i + 1), QStringLiteral("id"), row.mark);
    }
    for (int i = 0; i < int(content.questions.size()); ++i) {
        const QuestionRow &row = content.questions[i];
        checkCell(row.id, QStringLiteral("question row %1").arg(i + 1), QStringLiteral("id"), row.mark);
        checkCell(row.qType, questionSubject(row, i), QStringLiteral("qType"), row.mark);
    }
    for (int i = 0; i < int(content.links.size()); ++i) {
        const LinkRow &row = content.links[i];
        const QString subject = QStringLiteral("link row %1").arg(i + 1);
        checkCell(row.testId, subject, QStringLiteral("testId"), row.mark);
        checkCell(row.questionId, subject, QStringLiteral("questionId"), row.mark);
    }
    return out;
}

std::vector<Finding> checkContent(const BankContent &content)
{
    std::vector<Finding> out = findNonIntegerCells(content);
    const std::vector<Finding> duplicates = findDuplicateIds(content);
    out.insert(out.end(), duplicates.begin(), duplicates.end());

    // testIds and questionIds gather every integer id, out-of-range ones and duplicates included,
    // so links are matched against all rows.
    QSet<qint64> testIds;
    for (int i = 0; i < int(content.tests.size()); ++i) {
        const TestRow &row = content.tests[i];
        qint64 id = 0;
        if (cellInt(row.id, id)) {
            testIds.insert(id);
            if (!fitsInt32(id))
                out.push_back(make(Finding::Error, testSubject(row, i),
                                   QStringLiteral("the id does not fit a 32-bit signed integer"), row.mark));
        } else if (row.id.isNull()) {
            out.push_back(make(Finding::Error, testSubject(row, i), QStringLiteral("the id is NULL"), row.mark));
        }
        const int nameLength = int(row.name.toString().size());
        // Length is QString::size, in UTF-16 code units; a 61-character name gets the warning.
        if (nameLength > kLongestTestName)
            out.push_back(make(
                Finding::Warning, testSubject(row, i),
                QStringLiteral("the name is %1 characters long; the catalogue and the review page have room for %2 "
                               "and cut a longer one short: shorten it")
                    .arg(nameLength)
                    .arg(kLongestTestName),
                row.mark));
    }

    QSet<qint64> questionIds;
    for (int i = 0; i < int(content.questions.size()); ++i) {
        const QuestionRow &row = content.questions[i];
        const QString subject = questionSubject(row, i);
        qint64 id = 0;
        if (cellInt(row.id, id)) {
            questionIds.insert(id);
            if (!fitsInt32(id))
                out.push_back(make(Finding::Error, subject,
                                   QStringLiteral("the id does not fit a 32-bit signed integer"), row.mark));
        } else if (row.id.isNull()) {
            out.push_back(make(Finding::Error, subject, QStringLiteral("the id is NULL"), row.mark));
        }
        qint64 type = 0;
        // A type beyond 32 bits skips the answers checks for this question.
        if (cellInt(row.qType, type) && !fitsInt32(type)) {
            out.push_back(make(Finding::Error, subject,
                               QStringLiteral("type %1 does not fit a 32-bit signed integer").arg(type), row.mark));
            continue;
        }
        for (Finding f : checkQuestionAnswers(row.qType, row.answers)) {
            // The loader has said what is wrong with the type or the answers already.
            const bool aboutType =
                f.message.startsWith(QLatin1String("the type is NULL")) || f.message.startsWith(QLatin1String("type "));
            if (aboutType ? row.typeReported : row.answersReported)
                continue;
            // checkQuestionAnswers leaves subject and mark empty; the row's are filled in here.
            f.subject = subject;
            f.mark = row.mark;
            out.push_back(f);
        }
    }

    QSet<qint64> testsWithLinks;
    QSet<qint64> linkedQuestions;
    QSet<QPair<qint64, qint64>> reportedMissing;
    for (int i = 0; i < int(content.links.size()); ++i) {
        const LinkRow &row = content.links[i];
        qint64 testId = 0;
        qint64 questionId = 0;
        // A link belongs to a test only when its testId is an integer naming a test row that
        // exists.
        const bool hasTest = cellInt(row.testId, testId) && testIds.contains(testId);
        const QString subject =
            hasTest ? QStringLiteral("test %1").arg(testId) : QStringLiteral("link row %1").arg(i + 1);
        // Such a link only warns, and its question is neither checked nor counted as linked.
        if (!hasTest) {
            const QString owner = row.testId.isNull()
                ? QStringLiteral("has no test id")
                : QStringLiteral("belongs to test %1, which the bank does not hold").arg(row.testId.toString());
            out.push_back(
                make(Finding::Warning, subject, QStringLiteral("%1; the program never reads it").arg(owner), row.mark));
            continue;
        }
        testsWithLinks.insert(testId);
        if (row.questionId.isNull()) {
            out.push_back(make(
                Finding::Error, subject,
                QStringLiteral("link row %1 has no question id; the program skips that place").arg(i + 1), row.mark));
        } else if (cellInt(row.questionId, questionId)) {
            linkedQuestions.insert(questionId);
            // reportedMissing keeps one error per test and absent question, however many links
            // repeat the pair.
            if (!questionIds.contains(questionId) && !reportedMissing.contains({testId, questionId})) {
                reportedMissing.insert({testId, questionId});
                out.push_back(make(Finding::Error, subject,
                                   QStringLiteral("links to question %1, which the bank does not hold").arg(questionId),
                                   row.mark));
            }
        }
    }

    for (int i = 0; i < int(content.tests.size()); ++i) {
        const TestRow &row = content.tests[i];
        qint64 id = 0;
        // A test whose only links lack a question id counts as having links and gets no finding
        // here.
        if (cellInt(row.id, id) && !testsWithLinks.contains(id))
            out.push_back(make(Finding::Error, testSubject(row, i), QStringLiteral("holds no questions"), row.mark));
    }
    checkRightPositions(content, out);
    for (int i = 0; i < int(content.questions.size()); ++i) {
        const QuestionRow &row = content.questions[i];
        qint64 id = 0;
        // Only links of an existing test count, so a question reached only through a dangling link
        // is still in no test.
        if (cellInt(row.id, id) && !linkedQuestions.contains(id))
            out.push_back(make(Finding::Warning, questionSubject(row, i), QStringLiteral("is in no test"), row.mark));
    }
    return out;
}
