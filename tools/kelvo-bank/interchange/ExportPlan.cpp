/*
 * Turns a bank's rows into a plan of questions for a Moodle export, plus messages for whatever
 * cannot go out. fromContent() resolves each question id and test id to its first row and turns
 * every link row into tags. It then passes each question through exportQuestion(), which either
 * fills the exported question or gives the reason it is skipped. The tag helpers percent-encode a
 * test name, split it into tags that fit kTagMaxLength, and tagDecode() reverses the encoding.
 * moodleGradeShare() limits multiple choice to right-option counts that Moodle's grade list can
 * split evenly.
 */
#include "ExportPlan.h"

#include <core/AnswersText.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// XML 1.0 cannot carry these characters at all, so neither format may hold them.
bool holdsForbiddenCharacter(const QString &text)
{
    // Each UTF-16 unit is checked: control characters other than tab, LF and CR, plus U+FFFE and
    // U+FFFF.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            return true;
    }
    return false;
}

// The reason a question cannot go out as it is, or nullopt when it can.
std::optional<QString> exportQuestion(const QuestionRow &row, ExportPlan::Format format, ExportedQuestion &out)
{
    // A NULL type counts as 0, single choice, and is marked later by the kelvo-null:type tag.
    qint64 type = 0;
    if (!row.qType.isNull() && !cellInt(row.qType, type))
        return QStringLiteral("its type is not a number");
    if (type != 0 && type != 1)
        return QStringLiteral("type %1 is neither single nor multiple choice").arg(type);
    const ParsedAnswers parsed = parseAnswersText(row.answers.toString());
    if (!parsed.ok())
        return QStringLiteral("answers %1").arg(parsed.error);
    // Lines before the first option would have no place in either format, so such a question is
    // refused.
    if (!parsed.ignoredLines.isEmpty())
        return QStringLiteral("its answers text holds lines before the first option");
    if (parsed.options.size() < 2)
        return QStringLiteral("Moodle's multiple choice needs at least two options");

    int rightCount = 0;
    for (size_t k = 0; k < parsed.options.size(); ++k) {
        const AnswerOption &option = parsed.options[k];
        // Number boxes are refused only for GIFT.
        if (option.expected && format == ExportPlan::Format::Gift)
            return QStringLiteral("option %1 has a number box, which GIFT cannot hold (Moodle XML can)").arg(k + 1);
        ExportedOption exported;
        exported.lines = option.captionLines;
        // A caption of only white space is refused unless the option has a number box.
        if (exported.lines.join(QString()).trimmed().isEmpty() && !option.expected)
            return QStringLiteral("option %1 has an empty caption, which Moodle drops").arg(k + 1);
        exported.right = option.right;
        exported.expected = option.expected;
        rightCount += option.right ? 1 : 0;
        out.options.push_back(exported);
    }
    if (rightCount == 0)
        return QStringLiteral("no option is right, which Moodle cannot grade the same way");
    if (type == 0 && rightCount > 1)
        return QStringLiteral("single choice with %1 right options can never be graded right").arg(rightCount);
    // For example, 11 right options give an empty share and are refused.
    if (type == 1 && moodleGradeShare(rightCount).isEmpty())
        return QStringLiteral("Moodle's grades cannot share 100% among %1 right options").arg(rightCount);

    // The fields are copied only after the answers pass. The options already pushed stay in `out`,
    // but the caller discards the question on any reason.
    out.name = row.title.toString();
    out.text = row.text.toString();
    out.code = row.code.toString();
    out.notes = row.notes.toString();
    out.multiple = type == 1;
    // The control-character test covers the name, text, code, notes and every caption line.
    QStringList parts{out.name, out.text, out.code, out.notes};
    for (const ExportedOption &option : out.options)
        parts << option.lines;
    for (const QString &part : parts)
        if (holdsForbiddenCharacter(part))
            return QStringLiteral("it holds a control character that Moodle's formats cannot carry");

    // The import reads an empty code or explanation as NULL, and always finds a title, a
    // text and a type: the tags say where the bank holds something else.
    if (row.title.isNull())
        out.tags << QStringLiteral("kelvo-null:title");
    else if (out.name.isEmpty())
        out.tags << QStringLiteral("kelvo-empty:title");
    // A NULL text and a NULL type are tagged; an empty code or notes is tagged only when the cell
    // is not NULL, since the import reads empty as NULL.
    if (row.text.isNull())
        out.tags << QStringLiteral("kelvo-null:text");
    if (row.qType.isNull())
        out.tags << QStringLiteral("kelvo-null:type");
    if (!row.code.isNull() && out.code.isEmpty())
        out.tags << QStringLiteral("kelvo-empty:code");
    if (!row.notes.isNull() && out.notes.isEmpty())
        out.tags << QStringLiteral("kelvo-empty:notes");
    return std::nullopt;
}

// True when a code point can stand in a tag as it is. Listed punctuation, white space, control,
// format and surrogate code points, and any character that changes when lower-cased, are
// percent-encoded.
bool isTagSafe(char32_t c)
{
    switch (c) {
    case u'%':
    case u'[':
    case u']':
    case u'\\':
    case u',':
    case u'<':
    case u'>':
    case u'`':
    case u'"':
        return false;
    default:
        // Moodle matches tags without regard to case: a letter that has a lower case is
        // encoded, so that two names that differ only in case never give such tags.
        return !(QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control
                 || QChar::category(c) == QChar::Other_Format || QChar::category(c) == QChar::Other_Surrogate
                 || QChar::toLower(c) != c);
    }
}

}   // namespace

// True as soon as any option has an expected value.
bool ExportedQuestion::hasNumberBoxes() const
{
    for (const ExportedOption &option : options)
        if (option.expected)
            return true;
    return false;
}

QString noTestCategoryName()
{
    return QStringLiteral("Questions in no test");
}

ExportPlan ExportPlan::fromContent(const BankContent &content, const QString &fileName, Format format)
{
    ExportPlan plan;
    // Walking backwards lets earlier rows overwrite later ones, so each id keeps its first row.
    QHash<qint64, int> questionRow;   // the first row of each id, as the program's lookup finds it
    for (int i = int(content.questions.size()) - 1; i >= 0; --i) {
        qint64 id = 0;
        if (cellInt(content.questions[size_t(i)].id, id))
            questionRow.insert(id, i);
    }
    // Only the first name met for each test id is kept.
    QHash<qint64, QString> testName;   // the first row of each test id
    for (const TestRow &test : content.tests) {
        qint64 id = 0;
        if (cellInt(test.id, id) && !testName.contains(id))
            testName.insert(id, test.name.toString());
    }

    // Every link row, in stored order, becomes a tag of its question: its test and its place.
    QHash<int, QList<QPair<qint64, int>>> linksOfRow;   // question row -> (test id, link number)
    QSet<qint64> linkedTests;
    // Every link row advances the count, including those skipped below, so a number is the row's
    // 1-based stored position.
    int linkNumber = 0;
    for (const LinkRow &link : content.links) {
        ++linkNumber;
        qint64 testId = 0;
        qint64 questionId = 0;
        // Links with an unreadable id or an unknown test are dropped without a message.
        if (!cellInt(link.testId, testId) || !testName.contains(testId) || !cellInt(link.questionId, questionId))
            continue;
        const auto found = questionRow.constFind(questionId);
        if (found == questionRow.constEnd()) {
            plan.skipped << QStringLiteral(
                                "%1: skipped a link of test %2 '%3' to question %4: the bank holds no such question")
                                .arg(fileName)
                                .arg(testId)
                                .arg(testName.value(testId))
                                .arg(questionId);
            continue;
        }
        linksOfRow[*found].append({testId, linkNumber});
        linkedTests.insert(testId);
    }
    // A test counts as linked once any link reaches an existing question row, whether or not that
    // question is later exported.
    for (const TestRow &test : content.tests) {
        qint64 id = 0;
        if (cellInt(test.id, id) && !linkedTests.contains(id))
            plan.skipped << QStringLiteral("%1: skipped test %2 '%3': it holds no question, and the formats carry a "
                                           "test only through its questions")
                                .arg(fileName)
                                .arg(id)
                                .arg(test.name.toString());
    }

    QStringList inNoTest;
    QSet<qint64> seen;
    // Questions are taken in stored order. A row's links were keyed by the first row of its id,
    // which is the row kept here.
    for (int i = 0; i < int(content.questions.size()); ++i) {
        const QuestionRow &row = content.questions[size_t(i)];
        qint64 id = 0;
        if (!cellInt(row.id, id) || seen.contains(id))
            continue;   // the program never shows a row without an id or behind an earlier one
        seen.insert(id);
        const QList<QPair<qint64, int>> links = linksOfRow.value(i);
        QStringList testNames;
        ExportedQuestion question;
        question.id = id;
        QList<qint64> tests;
        // Each test adds its name tags once, even when the question is linked to it several times.
        for (const auto &link : links) {
            if (!tests.contains(link.first)) {
                tests << link.first;
                testNames << QStringLiteral("'%1'").arg(testName.value(link.first));
                question.tags << testNameTags(link.first, testName.value(link.first));
            }
        }
        // Every link adds its own tag. A question linked to test 3 by link rows 2 and 5 gets
        // kelvo-at:3:2 and kelvo-at:3:5.
        for (const auto &link : links)
            question.tags << QStringLiteral("kelvo-at:%1:%2").arg(link.first).arg(link.second);
        if (const std::optional<QString> reason = exportQuestion(row, format, question)) {
            // When the row has a valid mark, the message names its line.
            const QString place =
                row.mark.isValid() ? QStringLiteral("%1:%2").arg(fileName).arg(row.mark.line) : fileName;
            const QString where = testNames.isEmpty()
                ? QStringLiteral("in no test")
                : QStringLiteral("in test %1").arg(testNames.join(QStringLiteral(", ")));
            plan.skipped << QStringLiteral("%1: skipped question %2 '%3' (%4): %5")
                                .arg(place)
                                .arg(id)
                                .arg(row.title.toString(), where, *reason);
            ++plan.skippedQuestions;
            continue;
        }
        // The category is the name of the first linked test in link order.
        question.category = tests.isEmpty() ? noTestCategoryName() : testName.value(tests.first());
        if (tests.isEmpty()) {
            inNoTest << QString::number(id);
            question.tags << QStringLiteral("kelvo-no-test");
        }
        plan.questions.push_back(question);
    }
    // One note lists every question that went to the no-test category.
    if (!inNoTest.isEmpty())
        plan.notes << QStringLiteral("%1: %2 question(s) in no test (%3) exported in the category '%4'")
                          .arg(fileName)
                          .arg(inNoTest.size())
                          .arg(inNoTest.join(QStringLiteral(", ")), noTestCategoryName());
    return plan;
}

// Counts distinct category names, so two tests with the same name count once.
int ExportPlan::categoryCount() const
{
    QSet<QString> names;
    for (const ExportedQuestion &q : questions)
        names.insert(q.category);
    return int(names.size());
}

QString tagEncode(const QString &name)
{
    QString out;
    const QList<uint> points = name.toUcs4();
    // Works per code point, so a character outside the BMP is encoded as its four UTF-8 bytes.
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        // A space is kept only between two non-space code points; a leading, trailing or doubled
        // space is encoded as %20.
        const bool innerSpace =
            c == u' ' && i > 0 && i + 1 < points.size() && points[i - 1] != u' ' && points[i + 1] != u' ';
        if (innerSpace || isTagSafe(c)) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        // For example, "Aé b" becomes "%41é b": 'A' changes when lower-cased, while 'é' and the
        // inner space stay.
        for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
            out += QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QChar(u'0')).toUpper();
    }
    return out;
}

QStringList testNameTags(qint64 testId, const QString &name)
{
    const QString encoded = tagEncode(name);
    QStringList tags;
    qsizetype from = 0;
    int part = 1;
    // The do-while gives even an empty name its one kelvo-test tag.
    do {
        const QString prefix = part == 1 ? QStringLiteral("kelvo-test:%1:").arg(testId)
                                         : QStringLiteral("kelvo-name:%1:%2:").arg(testId).arg(part);
        // Each part holds as much of the encoded name as fits after its prefix within
        // kTagMaxLength.
        qsizetype end = std::min(encoded.size(), from + (kTagMaxLength - prefix.size()));
        // Never inside a %XX or a surrogate pair, nor beside a space (Moodle trims a tag).
        while (end < encoded.size() && end > from + 1
               && ((end >= 1 && encoded[end - 1] == u'%') || (end >= 2 && encoded[end - 2] == u'%')
                   || encoded[end].isLowSurrogate() || encoded[end] == u' ' || encoded[end - 1] == u' '))
            --end;
        tags << prefix + encoded.mid(from, end - from);
        // The next part starts exactly where this one ended, so joining the parts in order gives
        // the encoded name back.
        from = end;
        ++part;
    } while (from < encoded.size());
    return tags;
}

QString tagDecode(const QString &text)
{
    QByteArray bytes;
    const QByteArray utf8 = text.toUtf8();
    // Works on UTF-8 bytes so that the %XX sequences of a multi-byte character rebuild that
    // character.
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        bool ok = false;
        // A '%' without two hex digits after it, as in "%4G", is kept as a literal '%'.
        const int value = utf8[i] == '%' && i + 2 < utf8.size() ? utf8.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok) {
            bytes += char(value);
            i += 2;
        } else {
            bytes += utf8[i];
        }
    }
    return QString::fromUtf8(bytes);
}

QString moodleGradeShare(int rightCount)
{
    // Moodle accepts only the grades of its list; these are the ones that are 100% / n.
    switch (rightCount) {
    case 1:
        return QStringLiteral("100");
    case 2:
        return QStringLiteral("50");
    case 3:
        return QStringLiteral("33.33333");
    case 4:
        return QStringLiteral("25");
    case 5:
        return QStringLiteral("20");
    case 6:
        return QStringLiteral("16.66667");
    case 7:
        return QStringLiteral("14.28571");
    case 8:
        return QStringLiteral("12.5");
    case 9:
        return QStringLiteral("11.11111");
    case 10:
        return QStringLiteral("10");
    case 20:
        return QStringLiteral("5");
    default:
        return QString();
    }
}
