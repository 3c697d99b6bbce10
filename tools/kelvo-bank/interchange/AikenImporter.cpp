/*
 * Parses Aiken text line by line, holding at most one open question at a time. Option lines are
 * added to that question. An ANSWER line closes it, either moving it to the finished list or
 * dropping it with an error, and any other line opens a new one. Only once the whole text has been
 * read without a single error are the finished questions passed to the collector in order. Any
 * question the collector then skips is turned into errors as well.
 */
#include "AikenImporter.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace {

// PHP's trim(): space, tab, LF, CR, NUL and vertical tab, nothing else.
bool isPhpTrimmed(QChar c)
{
    // Besides the usual white space, NUL and vertical tab are trimmed too.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\0' || c == u'\x0B';
}

QString phpTrim(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isPhpTrimmed(text[from]))
        ++from;
    while (to > from && isPhpTrimmed(text[to - 1]))
        --to;
    return text.mid(from, to - from).toString();
}

// A question in progress together with the number of the line that opened it, used in messages and
// passed on to the collector.
struct OpenQuestion
{
    int line = 0;
    ImportedQuestion question;
};

QString shortened(const QString &text)
{
    // A 50-character line is shown as its first 37 characters plus "...", 40 in all.
    return text.size() > 40 ? text.left(37) + QStringLiteral("...") : text;
}

}   // namespace

void importAiken(const QString &text, const QString &fileName, const QString &testName, ImportCollector &collector,
                 QStringList &errors)
{
    // A capital letter, then ')' or '.', then at most one space or tab; "A)x" also counts as an
    // option line.
    static const QRegularExpression optionLine(QStringLiteral("^[A-Z][).][ \\t]?"));
    QStringView source(text);
    // A leading byte order mark is dropped so that it does not become part of the first line.
    if (source.startsWith(QChar(0xFEFF)))
        source = source.mid(1);

    auto error = [&](int line, const QString &message) {
        errors << QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(message);
    };
    std::vector<OpenQuestion> done;
    std::optional<OpenQuestion> open;
    int lineNumber = 0;
    qsizetype lineStart = 0;
    while (lineStart < source.size()) {
        // A line ends at LF, CR LF or a lone CR (Moodle splits on both).
        qsizetype lineEnd = lineStart;
        while (lineEnd < source.size() && source[lineEnd] != u'\n' && source[lineEnd] != u'\r')
            ++lineEnd;
        const QString line = phpTrim(source.mid(lineStart, lineEnd - lineStart));
        ++lineNumber;
        // A CR LF pair is skipped as two characters and a lone CR or LF as one. The last line,
        // which has no break, pushes lineStart past the end and stops the loop.
        lineStart =
            lineEnd + (lineEnd + 1 < source.size() && source[lineEnd] == u'\r' && source[lineEnd + 1] == u'\n' ? 2 : 1);

        // The length is measured in UTF-8 bytes, so a single "é" (two bytes) is kept while a lone
        // ASCII character is skipped.
        if (line.toUtf8().size() < 2)
            continue;   // blank lines, and lines of a single byte, are no part of any question
        if (optionLine.match(line).hasMatch()) {
            if (!open) {
                error(lineNumber, QStringLiteral("option '%1' stands before any question line").arg(shortened(line)));
                continue;
            }
            // mid(2) drops the letter and its ')' or '.', and the trim removes the optional space.
            // Every option starts with grade 0.
            open->question.options.push_back(ImportedOption{phpTrim(QStringView(line).mid(2)), 0, std::nullopt});
        } else if (line.startsWith(QLatin1String("ANSWER:"))) {
            if (!open) {
                error(lineNumber, QStringLiteral("'%1' stands before any question line").arg(shortened(line)));
                continue;
            }
            // The first character after the colon and its white space is taken, so "ANSWER: C"
            // gives "C".
            const QString letter = phpTrim(QStringView(line).mid(line.indexOf(u':') + 1)).left(1);
            const int count = int(open->question.options.size());
            // Letters count from 'A', so 'C' names the third option. A lowercase 'b' gives 33 and
            // fails the range check.
            const int right = letter.isEmpty() ? -1 : letter[0].unicode() - u'A';
            // The option count is checked before the letter, so a one-option question is reported
            // for that reason alone.
            if (count < 2) {
                error(lineNumber,
                      QStringLiteral("the question of line %1 has %2 option(s); a multiple-choice question needs "
                                     "at least two (option lines begin with a capital letter and ')' or '.')")
                          .arg(open->line)
                          .arg(count));
            } else if (right < 0 || right >= count) {
                error(lineNumber,
                      QStringLiteral("'%1' names no option of the question of line %2: it has %3, A to %4")
                          .arg(shortened(line))
                          .arg(open->line)
                          .arg(count)
                          .arg(QChar(u'A' + count - 1)));
            } else {
                // Exactly one option gets grade 100, which makes every question single choice.
                open->question.options[size_t(right)].grade = 100;
                done.push_back(*open);
            }
            // The question is closed whether or not it was accepted, so option lines that follow
            // are reported as standing before any question.
            open.reset();
        } else {
            // The earlier question is reported at its own line and then replaced by the new one.
            if (open)
                error(open->line,
                      QStringLiteral("the question has no 'ANSWER:' line before line %1, which Aiken reads as the "
                                     "next question (a question's text is one line)")
                          .arg(lineNumber));
            open = OpenQuestion();
            open->line = lineNumber;
            open->question.text = line;
        }
    }
    if (open)
        error(open->line, QStringLiteral("the question has no 'ANSWER:' line before the end of the file"));
    // The "no question" error is added only when nothing else was reported.
    if (done.empty() && errors.isEmpty())
        errors << QStringLiteral("%1: no question found (a question line, its option lines 'A) ...', then 'ANSWER: A')")
                      .arg(fileName);
    // With any error present, nothing reaches the collector.
    if (!errors.isEmpty())
        return;
    for (const OpenQuestion &q : done)
        collector.add(testName, q.question, q.line);
    // A question the source format cannot hold (a caption holding the answers markup's
    // markers) is as much an error here: nothing is written.
    if (collector.skippedCount() > 0)
        errors << collector.messages();
}
