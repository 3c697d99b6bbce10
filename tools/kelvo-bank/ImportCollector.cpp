/*
 * Collects imported questions into the tests of a SourceDocument, with a message for each skipped
 * question and each note. add turns an ImportedQuestion's graded options into right and wrong
 * flags and then into answers markup. It appends the row to the test named by the category and
 * creates that test the first time the name appears. skip and note put the file name and line in
 * front of each message; document hands out the tests under fixed header comments. The free
 * functions build the answers markup, turn category paths into test names and make titles from
 * question texts.
 */
#include "ImportCollector.h"

#include <QFileInfo>

ImportCollector::ImportCollector(const QString &fileName, const QString &defaultTestName)
    : m_fileName(fileName), m_defaultTestName(defaultTestName)
{
}

void ImportCollector::add(const QString &category, const ImportedQuestion &question, int line)
{
    // Used both as the row's title and in messages.
    const QString name = question.title.isEmpty() ? titleFromText(question.text) : question.title;
    std::vector<MarkupOption> options;
    QStringList partial;
    for (const ImportedOption &option : question.options) {
        // Blank options are dropped before numbering, so the numbers in the partial-credit note
        // count only the options that are kept.
        if (option.text.trimmed().isEmpty())
            continue;
        // Grades are percentages written with a few decimals ("33.33333"): compare loosely.
        const bool full = option.grade >= 100 - 1e-4;
        // Multiple choice: any positive grade is right. Single choice: only the full grade is
        // right. With grades 100, 50 and 0 in a single-choice question, only option 1 is right and
        // the note reads "partial credit of option 2 (50%) dropped".
        const bool right = question.multiple ? option.grade > 0 : full;
        if (!question.multiple && option.grade > 0 && !full)
            partial << QStringLiteral("%1 (%2%)").arg(options.size() + 1).arg(option.grade);
        options.push_back(MarkupOption{option.text, right});
    }
    if (options.empty()) {
        skip(line, name, QStringLiteral("it has no options"));
        return;
    }
    QString markup;
    QString problem;
    // answersMarkup refuses option texts that would break the markup; the question is skipped with
    // its reason.
    if (!answersMarkup(options, markup, problem)) {
        skip(line, name, problem);
        return;
    }
    if (!partial.isEmpty())
        note(line, name, QStringLiteral("partial credit of option %1 dropped: in a single-choice question only "
                                        "the answers at the full grade are right").arg(partial.join(QStringLiteral(", "))));
    QuestionRow row;
    row.title = name;
    row.qType = qint64(question.multiple ? 1 : 0);
    row.text = question.text;
    if (!question.code.isEmpty())
        row.code = question.code;
    row.answers = markup;
    if (!question.notes.isEmpty())
        row.notes = question.notes;

    const QString testName = category.isEmpty() ? m_defaultTestName : category;
    // Tests are matched by name and kept in the order first seen, so categories that repeat add to
    // the same test.
    auto it = std::find_if(m_tests.begin(), m_tests.end(),
                           [&testName](const SourceTest &t) { return t.test.name.toString() == testName; });
    if (it == m_tests.end()) {
        SourceTest test;
        test.test.name = testName;
        m_tests.push_back(test);
        it = m_tests.end() - 1;
    }
    SourceTestItem item;
    item.question = row;
    it->items.push_back(item);
    // Only added questions are counted here; notes count as neither added nor skipped.
    ++m_imported;
}

void ImportCollector::skip(int line, const QString &name, const QString &reason)
{
    m_messages << QStringLiteral("%1:%2: skipped question '%3': %4").arg(m_fileName).arg(line).arg(name, reason);
    // note does not change this count.
    ++m_skippedCount;
}

void ImportCollector::note(int line, const QString &name, const QString &what)
{
    m_messages << QStringLiteral("%1:%2: note: question '%3': %4").arg(m_fileName).arg(line).arg(name, what);
}

SourceDocument ImportCollector::document(const QString &format) const
{
    SourceDocument doc;
    doc.headerComments << QStringLiteral("Imported from %1 (%2) by kelvo-bank import.")
                              .arg(QFileInfo(m_fileName).fileName(), format)
                       << QStringLiteral("Run 'kelvo-bank check' on this file before building a bank from it.");
    doc.tests = m_tests;
    doc.omitNullKeys = true;
    return doc;
}

// Each option becomes a line "# caption", with "<%RA%>" appended when it is right, followed by its
// other lines. A right option "A\n  b" gives "# A<%RA%>\n  b". Trailing spaces are cut and blank
// lines dropped.
bool answersMarkup(const std::vector<MarkupOption> &options, QString &markup, QString &problem)
{
    QStringList out;
    for (size_t k = 0; k < options.size(); ++k) {
        // The first line is the caption; further lines keep their indentation, which the
        // program shows.
        QStringList lines;
        for (QString line : options[k].text.split(u'\n')) {
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
            if (!line.trimmed().isEmpty())
                lines << (lines.isEmpty() ? line.trimmed() : line);
        }
        // An option whose lines are all blank becomes a bare "# ".
        const QString first = lines.isEmpty() ? QString() : lines.takeFirst();
        // Only the caption is checked for markers; further lines are written as they stand.
        if (first.contains(QLatin1String("<%RA%>")) || first.contains(QLatin1String("<%ENL="))) {
            problem = QStringLiteral("the text of option %1 holds a marker of the answers markup ('%2')")
                          .arg(k + 1).arg(first);
            return false;
        }
        out << QStringLiteral("# ") + first + (options[k].right ? QStringLiteral("<%RA%>") : QString());
        // A line beginning with '#' would start an option: a space in front keeps it a continuation.
        for (const QString &line : lines)
            out << (line.startsWith(u'#') ? QStringLiteral(" ") + line : line);
    }
    markup = out.join(u'\n') + u'\n';
    return true;
}

// "$course$/top/A//B/C" becomes "A/B/C": a "//" stands for a slash inside a name, leading "$...$"
// parts and one following "top" are dropped, and each part is trimmed.
QString categoryToTestName(const QString &category)
{
    QString path = category.trimmed();
    const QString slashInName(QChar(0xE000));   // keeps "//" apart from the separators
    path.replace(QLatin1String("//"), slashInName);
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    while (!parts.isEmpty() && parts.first().startsWith(u'$') && parts.first().endsWith(u'$'))
        parts.removeFirst();
    if (!parts.isEmpty() && parts.first() == QLatin1String("top"))
        parts.removeFirst();
    for (QString &part : parts)
        part = part.trimmed().replace(slashInName, QStringLiteral("/"));
    return parts.join(u'/');
}

// Takes the first line of the trimmed text. A line longer than 80 characters is cut to 77,
// trimmed, and given "..." at the end, so a title is at most 80 characters long.
QString titleFromText(const QString &text)
{
    const int maxLength = 80;
    QString first = text.trimmed().section(u'\n', 0, 0).trimmed();
    if (first.size() > maxLength)
        first = first.left(maxLength - 3).trimmed() + QStringLiteral("...");
    return first;
}
