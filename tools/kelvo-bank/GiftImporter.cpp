/*
 * Splits GIFT text into question blocks and turns each block into an ImportedQuestion for the
 * collector. importGift first removes a leading byte order mark and unifies line ends. It drops
 * "//" lines and counts braces, so a blank line inside "{...}" does not end a block. A
 * "$CATEGORY:" line outside braces names the test for the blocks that follow. importBlock reads
 * the optional title, format tag, question text and braced answers, and reports each kind it
 * cannot map through collector.skip. Escapes stay in place while the text is split (findUnescaped)
 * and are removed only from the finished pieces (unescape), so an escaped "{" or "=" never splits
 * anything.
 */
#include "GiftImporter.h"

#include "HtmlText.h"
#include "MarkdownText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Index of `what` at or after `from`, not preceded by an escaping backslash.
qsizetype findUnescaped(const QString &text, const QString &what, qsizetype from)
{
    // The character after each backslash is stepped over, so a match is tried only at unescaped
    // positions: in "a\{b{", searching for "{" returns 4, not 2.
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == u'\\') {
            ++i;
            continue;
        }
        if (text.mid(i, what.size()) == what)
            return i;
    }
    // -1 also covers a `from` at or past the end.
    return -1;
}

// "\n" becomes a line break and a backslash before one of the listed signs is dropped. Any other
// backslash pair is kept whole, so "a\=b\x" gives "a=b\x". A lone backslash at the end stays as it
// is.
QString unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(i + 1);
        if (next == u'n') {
            out += u'\n';
            ++i;
        } else if (QStringLiteral("=~#{}:\\").contains(next)) {
            out += next;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

struct GiftAnswer
{
    // Set from the answer's first character, which finish reads at `start`.
    bool equals = false;    // '=' rather than '~'
    // The GIFT percentage: from "%50%" when written, otherwise 100 for '=' and 0 for '~'.
    double weight = 0;
    QString text;
};

// Splits the inside of the braces into its answers; false when text stands before the first.
bool parseAnswers(const QString &body, std::vector<GiftAnswer> &answers)
{
    // \G pins the match to textStart, so a weight counts only right after the '=' or '~' and
    // optional spaces: "~%50%Paris" gives weight 50 and text "Paris".
    static const QRegularExpression weight(QStringLiteral("\\G\\s*%(-?[0-9]+(?:\\.[0-9]+)?)%"));
    qsizetype i = 0;
    qsizetype start = -1;
    // Closes the answer that began at `start` and runs up to `end`; before the first marker there
    // is nothing to close.
    auto finish = [&](qsizetype end) {
        if (start < 0)
            return;
        GiftAnswer a;
        a.equals = body.at(start) == u'=';
        qsizetype textStart = start + 1;
        const QRegularExpressionMatch m = weight.match(body, textStart);
        if (m.hasMatch()) {
            a.weight = m.captured(1).toDouble();
            textStart = m.capturedEnd();
        } else {
            a.weight = a.equals ? 100 : 0;
        }
        QString raw = body.mid(textStart, end - textStart);
        // The first unescaped '#' begins the answer's own feedback, which is cut off.
        const qsizetype feedback = findUnescaped(raw, QStringLiteral("#"), 0);
        if (feedback >= 0)
            raw = raw.left(feedback);   // per-answer feedback has no place in the bank
        a.text = raw;
        answers.push_back(a);
    };
    for (; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // An escaped '=' or '~' belongs to the answer text and starts no new answer.
        if (c == u'\\') {
            ++i;
            continue;
        }
        // Any unescaped '=' or '~' starts a new answer, even in the middle of a text: " =4 ~5"
        // gives two answers.
        if (c == u'=' || c == u'~') {
            finish(i);
            start = i;
        } else if (start < 0 && !c.isSpace()) {
            return false;
        }
    }
    // The last answer runs to the end of the body.
    finish(body.size());
    return true;
}

// Trims every line and then the whole text; empty lines inside the text are kept.
QString trimmedLines(const QString &text)
{
    QStringList lines;
    for (const QString &l : text.split(u'\n'))
        lines << l.trimmed();
    return lines.join(u'\n').trimmed();
}

// firstLine is the 1-based file line of the block's first line, used in every message.
void importBlock(const QStringList &lines, int firstLine, const QString &category, ImportCollector &collector)
{
    const QString raw = lines.join(u'\n');
    qsizetype pos = 0;
    while (pos < raw.size() && raw.at(pos).isSpace())
        ++pos;

    QString title;
    // The title runs to the next unescaped "::"; without one the whole block is skipped.
    if (raw.mid(pos, 2) == QLatin1String("::")) {
        const qsizetype end = findUnescaped(raw, QStringLiteral("::"), pos + 2);
        if (end < 0) {
            collector.skip(firstLine, raw.mid(pos, 40).trimmed(), QStringLiteral("the title has no closing '::'"));
            return;
        }
        title = unescape(raw.mid(pos + 2, end - pos - 2)).trimmed();
        pos = end + 2;
    }
    // Only spaces on the same line are passed over, so a format tag on a later line is not
    // recognized and stays part of the text.
    while (pos < raw.size() && raw.at(pos).isSpace() && raw.at(pos) != u'\n')
        ++pos;
    // "moodle" and "plain" texts are handled alike, as trimmed lines.
    QString format = QStringLiteral("moodle");
    static const QRegularExpression formatTag(QStringLiteral("\\G\\[(html|moodle|plain|markdown)\\]"));
    const QRegularExpressionMatch fm = formatTag.match(raw, pos);
    if (fm.hasMatch()) {
        format = fm.captured(1);
        pos = fm.capturedEnd();
    }

    // The question text is everything up to the first unescaped '{'.
    const qsizetype open = findUnescaped(raw, QStringLiteral("{"), pos);
    QString questionRaw = raw.mid(pos, open < 0 ? -1 : open - pos);
    const QString name = title.isEmpty() ? titleFromText(unescape(questionRaw)) : title;
    if (open < 0) {
        collector.skip(firstLine, name, QStringLiteral("description items (no answers) are not supported"));
        return;
    }
    // The first unescaped '}' closes the answers; braces are not nested.
    const qsizetype close = findUnescaped(raw, QStringLiteral("}"), open + 1);
    if (close < 0) {
        collector.skip(firstLine, name, QStringLiteral("the answers have no closing '}'"));
        return;
    }
    QString body = raw.mid(open + 1, close - open - 1);
    // Text after the braces makes a missing-word question: "The sky is {=blue ~red} today."
    // becomes "The sky is _____ today.".
    const QString after = raw.mid(close + 1).trimmed();
    if (!after.isEmpty())
        questionRaw = questionRaw.trimmed() + QStringLiteral(" _____ ") + after;   // a missing-word question

    ImportedQuestion q;
    q.title = title;
    // Everything after an unescaped "####" is the general feedback; it is cut from the body before
    // the answers are read.
    const qsizetype general = findUnescaped(body, QStringLiteral("####"), 0);
    if (general >= 0) {
        const QString feedback = unescape(body.mid(general + 4));
        q.notes = format == QLatin1String("html") ? htmlToPlainText(feedback) : trimmedLines(feedback);
        body = body.left(general);
    }

    const QString answerText = body.trimmed();
    // Tested on the trimmed body, so "{ TRUE }" and "{F#wrong}" both match, in any case.
    static const QRegularExpression trueFalse(QStringLiteral("^(T|F|TRUE|FALSE)\\s*(#.*)?$"),
                                              QRegularExpression::CaseInsensitiveOption
                                                  | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch tf = trueFalse.match(answerText);
    // The checks below run in order: an empty body is an essay, a leading '#' is numerical, then
    // true/false, then the answer list.
    if (answerText.isEmpty()) {
        collector.skip(firstLine, name, QStringLiteral("essay questions are not supported"));
        return;
    }
    if (answerText.startsWith(u'#')) {
        collector.skip(firstLine, name, QStringLiteral("numerical questions are not supported"));
        return;
    }
    if (tf.hasMatch()) {
        const bool isTrue = tf.captured(1).toUpper().startsWith(u'T');
        q.options = {ImportedOption{QStringLiteral("True"), isTrue}, ImportedOption{QStringLiteral("False"), !isTrue}};
    } else {
        std::vector<GiftAnswer> answers;
        // Leading whitespace is allowed here, because parseAnswers passes it over.
        if (!parseAnswers(body, answers) || answers.empty()) {
            collector.skip(firstLine, name, QStringLiteral("the answers cannot be read (each must begin with '=' or '~')"));
            return;
        }
        bool anyTilde = false;
        bool anyEquals = false;
        for (const GiftAnswer &a : answers) {
            anyTilde = anyTilde || !a.equals;
            anyEquals = anyEquals || a.equals;
            // An '=' answer holding "->" marks a matching question.
            if (a.equals && findUnescaped(a.text, QStringLiteral("->"), 0) >= 0) {
                collector.skip(firstLine, name, QStringLiteral("matching questions are not supported"));
                return;
            }
        }
        // Answers that all begin with '=' form a short answer question.
        if (!anyTilde) {
            collector.skip(firstLine, name, QStringLiteral("short answer questions are not supported"));
            return;
        }
        // As in Moodle: without an '=' answer the question takes several answers.
        q.multiple = !anyEquals;
        for (const GiftAnswer &a : answers) {
            // Escapes are removed only after the answer has been split from the others and from
            // its feedback.
            const QString text = unescape(a.text);
            q.options.push_back(ImportedOption{format == QLatin1String("html") ? htmlToPlainText(text)
                                                                               : trimmedLines(text),
                                               a.weight > 0});
        }
    }

    // Unescaped last, so the "{" and "}" written as "\{" and "\}" appear in the text. Markdown and
    // HTML texts give up their code blocks as the question's code.
    const QString questionText = unescape(questionRaw);
    if (format == QLatin1String("markdown")) {
        const HtmlQuestionText parts = splitMarkdownQuestion(questionText);
        q.text = parts.text;
        q.code = parts.code;
    } else if (format == QLatin1String("html")) {
        const HtmlQuestionText parts = splitHtmlQuestion(questionText);
        q.text = parts.text;
        q.code = parts.code;
    } else {
        q.text = trimmedLines(questionText);
    }
    // The category in force when the block ended is used; an empty one means the collector's
    // default test.
    collector.add(category, q, firstLine);
}

} // namespace

void importGift(const QString &text, ImportCollector &collector)
{
    QString source = text;
    // A byte order mark would otherwise stand in front of the first "//" or "$CATEGORY:".
    if (source.startsWith(QChar(0xFEFF)))
        source.remove(0, 1);
    // "\r\n" and lone "\r" become "\n", so the line numbers in messages match the file.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r"));
    source.replace(breaks, QStringLiteral("\n"));
    const QStringList lines = source.split(u'\n');

    QString category;
    QStringList block;
    int blockStart = 0;
    // Braces opened in the block and not yet closed.
    int depth = 0;
    auto flush = [&]() {
        if (!block.isEmpty())
            importBlock(block, blockStart, category, collector);
        block.clear();
        depth = 0;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString trimmed = line.trimmed();
        // A "//" line is dropped wherever it stands, also inside braces.
        if (trimmed.startsWith(QLatin1String("//")))
            continue;
        // A blank line ends a block only outside braces; inside them it is kept as part of the
        // answers.
        if (trimmed.isEmpty()) {
            if (depth == 0)
                flush();
            else
                block << line;
            continue;
        }
        if (depth == 0 && trimmed.startsWith(QLatin1String("$CATEGORY:"))) {
            flush();
            // mid(10) removes the ten characters of "$CATEGORY:".
            category = categoryToTestName(trimmed.mid(10));
            continue;
        }
        if (block.isEmpty())
            blockStart = i + 1;
        block << line;
        // Escaped braces are not counted, and depth never goes below zero.
        for (qsizetype k = 0; k < line.size(); ++k) {
            if (line.at(k) == u'\\')
                ++k;
            else if (line.at(k) == u'{')
                ++depth;
            else if (line.at(k) == u'}')
                depth = std::max(0, depth - 1);
        }
    }
    // The last block needs no blank line after it.
    flush();
}
