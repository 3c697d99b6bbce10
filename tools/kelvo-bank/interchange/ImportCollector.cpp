/*
 * Collects imported questions as rows and builds a SourceDocument from them in one of two ways.
 * add() turns each question's options into answer markup through writeAnswersText and reports a
 * rejected question through skip(); note() records a change without counting it. document() picks
 * taggedDocument() when any question carries a "kelvo-" tag, else plainDocument(), which groups
 * questions by category. taggedDocument() rebuilds ids, test names and link order from the tags
 * and writes its notes to m_documentNotes.
 */
#include "ImportCollector.h"

#include "ExportPlan.h"
#include "HtmlText.h"

#include <core/AnswersText.h>

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

ImportCollector::ImportCollector(const QString &fileName, const QString &defaultTestName)
    : m_fileName(fileName),
      m_defaultTestName(defaultTestName)
{
}

void ImportCollector::add(const QString &category, const ImportedQuestion &question, int line)
{
    const QString name = question.title.isEmpty() ? titleFromText(question.text) : question.title;
    std::vector<AnswerOptionText> options;
    QStringList partial;
    for (const ImportedOption &option : question.options) {
        // A blank option is dropped unless it is a number box (expected set), which stays even
        // without text.
        if (option.text.trimmed().isEmpty() && !option.expected)
            continue;
        // Grades are percentages written with a few decimals ("33.33333"): compare loosely.
        const bool full = option.grade >= 100 - 1e-4;
        // Example: a multiple question graded 50, 50, -100 gives right, right, wrong; a single one
        // graded 100, 50 gives right, wrong, and the 50 is listed for the note.
        const bool right = question.multiple ? option.grade > 0 : full;
        // The number is the option's place among the kept options, counted from 1, so dropped
        // blank options do not shift it.
        if (!question.multiple && option.grade > 0 && !full)
            partial << QStringLiteral("%1 (%2%)").arg(options.size() + 1).arg(option.grade);
        options.push_back(AnswerOptionText{option.text, right, option.expected});
    }
    // Checked after blanks are dropped, so a question whose options are all blank is skipped
    // rather than imported empty.
    if (options.empty()) {
        skip(line, name, QStringLiteral("it has no options"));
        return;
    }
    QString markup;
    QString problem;
    // writeAnswersText may refuse the options; its problem text becomes the skip reason and
    // nothing is stored.
    if (!writeAnswersText(options, markup, problem)) {
        skip(line, name, problem);
        return;
    }
    // The note is written only once the question is known to be kept, so a skipped question gets
    // just its skip line.
    if (!partial.isEmpty())
        note(line, name,
             QStringLiteral("partial credit of option %1 dropped: in a single-choice question only "
                            "the answers at the full grade are right")
                 .arg(partial.join(QStringLiteral(", "))));
    Entry entry;
    QuestionRow &row = entry.row;
    row.title = name;
    row.qType = qint64(question.multiple ? 1 : 0);
    row.text = question.text;
    // Code and notes are set only when non-empty; an empty one is set as empty only through a
    // kelvo-empty tag below.
    if (!question.code.isEmpty())
        row.code = question.code;
    row.answers = markup;
    if (!question.notes.isEmpty())
        row.notes = question.notes;
    // What the export marked as NULL or empty comes back so.
    for (const QString &tag : question.tags) {
        // Runs after the fields are filled, so these tags override what the question gave; any
        // other tag changes nothing here.
        if (tag == QLatin1String("kelvo-null:title"))
            row.title = QVariant();
        else if (tag == QLatin1String("kelvo-empty:title"))
            row.title = QString(QLatin1String(""));
        else if (tag == QLatin1String("kelvo-null:text"))
            row.text = QVariant();
        else if (tag == QLatin1String("kelvo-null:type"))
            row.qType = QVariant();
        else if (tag == QLatin1String("kelvo-empty:code"))
            row.code = QString(QLatin1String(""));
        else if (tag == QLatin1String("kelvo-empty:notes"))
            row.notes = QString(QLatin1String(""));
    }
    // A question outside any category goes to the default test.
    entry.category = category.isEmpty() ? m_defaultTestName : category;
    // Trimmed here so taggedDocument() can read it as a number.
    entry.idNumber = question.idNumber.trimmed();
    entry.tags = question.tags;
    entry.line = line;
    m_entries.push_back(entry);
    ++m_imported;
}

void ImportCollector::skip(int line, const QString &name, const QString &reason)
{
    // Example: "bank.xml:12: skipped question 'Loops': it has no options"; each skip also counts
    // toward skippedCount().
    m_messages << QStringLiteral("%1:%2: skipped question '%3': %4").arg(m_fileName).arg(line).arg(name, reason);
    ++m_skippedCount;
}

void ImportCollector::note(int line, const QString &name, const QString &what)
{
    // Notes are messages only and leave skippedCount() unchanged.
    m_messages << QStringLiteral("%1:%2: note: question '%3': %4").arg(m_fileName).arg(line).arg(name, what);
}

namespace {

bool isKelvoTag(const QString &tag)
{
    return tag.startsWith(QLatin1String("kelvo-"));
}

}   // namespace

SourceDocument ImportCollector::document(const QString &format) const
{
    // Cleared on every call (the member is mutable for this const method), so calling document()
    // twice does not repeat the notes.
    m_documentNotes.clear();
    // One kelvo- tag on any question is enough to read the whole file as an export.
    bool tagged = false;
    for (const Entry &entry : m_entries)
        for (const QString &tag : entry.tags)
            tagged = tagged || isKelvoTag(tag);
    SourceDocument doc = tagged ? taggedDocument() : plainDocument();
    doc.headerComments = QStringList{
        QStringLiteral("Imported from %1 (%2) by kelvo-bank import.").arg(QFileInfo(m_fileName).fileName(), format),
        QStringLiteral("Run 'kelvo-bank check' on this file before building a bank from it.")};
    return doc;
}

SourceDocument ImportCollector::plainDocument() const
{
    SourceDocument doc;
    for (const Entry &entry : m_entries) {
        // Tests are created in the order their categories first appear.
        auto it = std::find_if(doc.tests.begin(), doc.tests.end(),
                               [&entry](const SourceTest &t) { return t.test.name.toString() == entry.category; });
        if (it == doc.tests.end()) {
            SourceTest test;
            test.test.name = entry.category;
            doc.tests.push_back(test);
            it = doc.tests.end() - 1;
        }
        SourceTestItem item;
        item.question = entry.row;
        it->items.push_back(item);
    }
    doc.omitNullKeys = true;
    return doc;
}

SourceDocument ImportCollector::taggedDocument() const
{
    BankContent content;
    struct Link
    {
        qint64 number;
        qint64 testId;
        qint64 questionId;
    };
    std::vector<Link> links;
    QHash<qint64, QString> testNames;
    QSet<qint64> usedIds;
    qint64 maxQuestionId = 0;
    qint64 maxTestId = 0;
    // Accepts only the canonical decimal form: "42" and "-3" pass, while "042", "+42", " 42" and
    // "" fail, because the number printed back must equal the text.
    auto readInt = [](const QString &text, qint64 &value) {
        bool ok = false;
        value = text.toLongLong(&ok);
        return ok && QString::number(value) == text;
    };
    // The first pass finds the largest ids the file states, so ids and tests numbered above them
    // cannot collide with any of those.
    for (const Entry &entry : m_entries) {
        qint64 id = 0;
        if (readInt(entry.idNumber, id))
            maxQuestionId = std::max(maxQuestionId, id);
        for (const QString &tag : entry.tags) {
            const QStringList parts = tag.split(u':');
            qint64 testId = 0;
            // At least three parts, because a test name may itself contain colons.
            if (parts.size() >= 3 && parts[0] == QLatin1String("kelvo-test") && readInt(parts[1], testId))
                maxTestId = std::max(maxTestId, testId);
        }
    }

    QHash<QString, qint64> newTests;   // category -> test of the questions added in Moodle
    qint64 nextNumber = 0;             // places after every tagged link, for added questions
    for (const Entry &entry : m_entries)
        for (const QString &tag : entry.tags) {
            const QStringList parts = tag.split(u':');
            qint64 number = 0;
            // Exactly three parts here, as a position is one number.
            if (parts.size() == 3 && parts[0] == QLatin1String("kelvo-at") && readInt(parts[2], number))
                nextNumber = std::max(nextNumber, number);
        }

    for (const Entry &entry : m_entries) {
        QuestionRow row = entry.row;
        qint64 id = 0;
        // An id number that is not canonical, or that repeats an earlier question's, gets the next
        // id above all stated ones; a blank one gets it without a note.
        if (!readInt(entry.idNumber, id) || usedIds.contains(id)) {
            id = ++maxQuestionId;
            if (!entry.idNumber.isEmpty())
                m_documentNotes << QStringLiteral(
                                       "%1:%2: note: question '%3': its id number '%4' is %5; given the id %6")
                                       .arg(m_fileName)
                                       .arg(entry.line)
                                       .arg(row.title.toString(), entry.idNumber,
                                            usedIds.contains(entry.idNumber.toLongLong())
                                                ? QStringLiteral("taken")
                                                : QStringLiteral("not a number"))
                                       .arg(id);
        }
        usedIds.insert(id);
        row.id = id;
        content.questions.push_back(row);

        bool inKelvoTest = false;
        bool kelvoTagged = false;
        QHash<qint64, QMap<int, QString>> nameParts;   // test -> its name's encoded parts, in order
        for (const QString &tag : entry.tags) {
            kelvoTagged = kelvoTagged || isKelvoTag(tag);
            const int first = tag.indexOf(u':');
            // Split at the first two colons only, so b keeps any further ones: "kelvo-test:3:C#:
            // basics" names test 3 "C#: basics".
            const int second = first < 0 ? -1 : tag.indexOf(u':', first + 1);
            if (second < 0)
                continue;
            const QString kind = tag.left(first);
            const QString a = tag.mid(first + 1, second - first - 1);
            const QString b = tag.mid(second + 1);
            qint64 testId = 0;
            qint64 number = 0;
            if (kind == QLatin1String("kelvo-test") && readInt(a, testId)) {
                // The kelvo-test text is part 1 of the name; the QMap keeps parts ordered by
                // number.
                nameParts[testId].insert(1, b);
            } else if (kind == QLatin1String("kelvo-name") && readInt(a, testId)) {
                // A name too long for one tag goes on in "kelvo-name:TEST:PART:TEXT".
                const int third = b.indexOf(u':');
                qint64 part = 0;
                // Part numbers 2 to 9999 continue the name; third > 0 requires a part number
                // before the colon.
                if (third > 0 && readInt(b.left(third), part) && part > 1 && part < 10000)
                    nameParts[testId].insert(int(part), b.mid(third + 1));
            } else if (kind == QLatin1String("kelvo-at") && readInt(a, testId) && readInt(b, number)) {
                links.push_back(Link{number, testId, id});
                inKelvoTest = true;
            }
        }
        // A name is built only when part 1 is present, and the first question naming a test wins;
        // the parts are joined in order, then tagDecode is applied.
        for (auto it = nameParts.constBegin(); it != nameParts.constEnd(); ++it)
            if (it.value().contains(1) && !testNames.contains(it.key()))
                testNames.insert(it.key(), tagDecode(QStringList(it.value().values()).join(QString())));
        // A question with kelvo- tags but no valid kelvo-at tag still gets its row but no link.
        if (!kelvoTagged && !inKelvoTest) {
            // Added in Moodle: a test of its own category, after the tagged ones.
            if (!newTests.contains(entry.category))
                newTests.insert(entry.category, ++maxTestId);
            const qint64 testId = newTests.value(entry.category);
            testNames.insert(testId, entry.category);
            links.push_back(Link{++nextNumber, testId, id});
        }
    }
    // The stable sort keeps file order among links with the same number.
    std::stable_sort(links.begin(), links.end(), [](const Link &a, const Link &b) { return a.number < b.number; });
    QList<qint64> testOrder;
    for (const Link &link : links) {
        // A test that is linked but never named gets "Test N" and a note.
        if (!testNames.contains(link.testId)) {
            testNames.insert(link.testId, QStringLiteral("Test %1").arg(link.testId));
            m_documentNotes << QStringLiteral("%1: note: test %2 has no name tag; named '%3'")
                                   .arg(m_fileName)
                                   .arg(link.testId)
                                   .arg(testNames.value(link.testId));
        }
        // Tests are listed in the order of their first link after sorting; a named test with no
        // link is left out.
        if (!testOrder.contains(link.testId))
            testOrder << link.testId;
        content.links.push_back(LinkRow{link.testId, link.questionId, {}});
    }
    for (const qint64 testId : testOrder)
        content.tests.push_back(TestRow{testId, testNames.value(testId), {}});
    return documentFromContent(content);
}

QString categoryToTestName(const QString &category)
{
    // As Moodle's split_category_path(): a "/" alone separates two names, "//" stands for a
    // "/" inside one, each name is trimmed and cleaned with clean_param(PARAM_TEXT), which
    // strips tags; Moodle shows it as HTML, references decoded.
    static const QRegularExpression separator(QStringLiteral("(?<!/)/(?!/)"));
    QStringList parts;
    for (const QString &raw : category.trimmed().split(separator)) {
        QString name = QString(raw).replace(QLatin1String("//"), QLatin1String("/")).trimmed();
        // Only parts that may hold markup or references go through the HTML reader.
        if (name.contains(u'<') || name.contains(u'&'))
            name = htmlToPlainText(name).trimmed();
        parts << name;
    }
    // Order matters: leading blank parts go first, then "$...$" context parts, then one "top", and
    // blank parts anywhere are removed last. Example: "/$course$/top/A//B/" gives "", "$course$",
    // "top", "A/B", "" and ends as "A/B".
    while (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    while (!parts.isEmpty() && parts.first().startsWith(u'$') && parts.first().endsWith(u'$'))
        parts.removeFirst();
    if (!parts.isEmpty() && parts.first() == QLatin1String("top"))
        parts.removeFirst();
    parts.removeAll(QString());
    return parts.join(u'/');
}

QString titleFromText(const QString &text)
{
    const int maxLength = 80;
    // The text is trimmed first, so leading blank lines do not give an empty title; empty text
    // gives an empty title.
    QString first = text.trimmed().section(u'\n', 0, 0).trimmed();
    // A 100-character line becomes its first 77 characters, trimmed, plus "...", at most 80 in
    // all.
    if (first.size() > maxLength)
        first = first.left(maxLength - 3).trimmed() + QStringLiteral("...");
    return first;
}
