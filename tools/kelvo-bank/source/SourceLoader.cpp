/*
 * Turns a YAML source into BankContent plus error findings. loadText throws KelvoError for UTF-16
 * or non-UTF-8 bytes, for a parse failure and for a quote left open to the end of the file. After
 * that, every problem becomes a Finding in m_result.errors and loading carries on. loadRoot loads
 * the questions, then the tests (nested questions are appended to the same question list and
 * recorded as pending items), then the explicit links. assignIds then numbers rows that have no
 * id. resolveItems must run after it, because it builds link rows from those final ids.
 */
#include "SourceLoader.h"

#include "Utf8Fault.h"
#include "YamlErrorHint.h"
#include "YamlFeatureScan.h"

#include <core/KelvoError.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <yaml-cpp/yaml.h>

#include <algorithm>

namespace {

SourceMark markOf(const YAML::Node &node)
{
    const YAML::Mark m = node.Mark();
    if (m.is_null())
        return SourceMark{};
    return SourceMark{m.line + 1, m.column + 1};
}

QString scalarText(const YAML::Node &node)
{
    return QString::fromStdString(node.Scalar());
}

// The list order is also the order printed after "expected" in unknown-key messages.
const QStringList kQuestionKeys = {QStringLiteral("id"),    QStringLiteral("title"), QStringLiteral("type"),
                                   QStringLiteral("text"),  QStringLiteral("code"),  QStringLiteral("answers"),
                                   QStringLiteral("notes"), QStringLiteral("verify")};
const QStringList kTestKeys = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("questions")};
const QStringList kRootKeys = {QStringLiteral("questions"), QStringLiteral("tests"), QStringLiteral("links")};

// The number of edits (a character added, dropped or changed, or two neighbours swapped) that
// turn one word into the other, letter case aside.
int editDistance(const QString &a, const QString &b)
{
    // Lowering both words gives "Answers" a distance of 0 from "answers".
    const QString x = a.toLower();
    const QString y = b.toLower();
    // d[i][j] is the distance between the first i characters of x and the first j of y. Row 0 and
    // column 0 count pure insertions or deletions.
    std::vector<std::vector<int>> d(size_t(x.size()) + 1, std::vector<int>(size_t(y.size()) + 1));
    for (int i = 0; i <= x.size(); ++i)
        d[size_t(i)][0] = i;
    for (int j = 0; j <= y.size(); ++j)
        d[0][size_t(j)] = j;
    for (int i = 1; i <= x.size(); ++i) {
        for (int j = 1; j <= y.size(); ++j) {
            const int cost = x.at(i - 1) == y.at(j - 1) ? 0 : 1;
            int best = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                                 d[size_t(i - 1)][size_t(j - 1)] + cost});
            // A swap of two neighbours costs 1 instead of 2. For example, "nmae" to "name" gives 1
            // through this step.
            if (i > 1 && j > 1 && x.at(i - 1) == y.at(j - 2) && x.at(i - 2) == y.at(j - 1))
                best = std::min(best, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = best;
        }
    }
    return d[size_t(x.size())][size_t(y.size())];
}

// " (did you mean 'answers'?)" for a key one or two edits away from an allowed one.
QString nearestKey(const QString &name, const QStringList &allowed)
{
    // Starting at 3 admits only distances of 0 to 2. Since forEachKey matches keys with case, "ID"
    // (distance 0) still gets "did you mean 'id'?".
    QString best;
    int bestDistance = 3;
    for (const QString &key : allowed) {
        const int d = editDistance(name, key);
        // d < key.size() keeps short keys from being suggested for anything short. For example,
        // "x" is 2 edits from "id", so nothing is suggested. Ties keep the earlier key in allowed.
        if (d < bestDistance && d < key.size()) {
            best = key;
            bestDistance = d;
        }
    }
    // The trailing space lets the hint sit before "expected" inside the message's parentheses.
    return best.isEmpty() ? QString() : QStringLiteral("did you mean '%1'? ").arg(best);
}

}   // namespace

SourceLoader::Result SourceLoader::loadFile(const QString &path)
{
    // Checked before opening for a plain "no such file". Other open failures carry Qt's error
    // text.
    QFile file(path);
    if (!file.exists())
        throw KelvoError(QStringLiteral("%1: no such file").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw KelvoError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    return loadText(file.readAll(), path);
}

namespace {

// A UTF-16 file read as UTF-8 is either refused at its byte order mark or, without one, full
// of zero bytes between its ASCII characters.
bool looksLikeUtf16(const QByteArray &bytes, QString &why)
{
    // FF FE is the little-endian mark and FE FF the big-endian one.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        why = QStringLiteral("it begins with a UTF-16 byte order mark");
        return true;
    }
    // At most the first 4096 bytes, rounded down to an even count so that bytes pair up as UTF-16
    // units. A 5-byte file samples 4.
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    if (sample < 2)
        return false;
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    for (qsizetype i = 0; i < sample; ++i)
        if (bytes.at(i) == '\0')
            ++(i % 2 == 0 ? zeroEven : zeroOdd);
    // ASCII in UTF-16 puts a zero in about every second byte, so one parity holds roughly half the
    // sample. A quarter is enough: 1024 zeros at odd offsets in a 4096-byte sample triggers it.
    if (std::max(zeroEven, zeroOdd) * 4 >= sample) {
        why = QStringLiteral("every second byte is zero");
        return true;
    }
    return false;
}

// Whether the document holds a quoted text that starts at line and column (1-based): a quote
// the scan found open is one only when the parser read a text from it.
bool quotedScalarAt(const YAML::Node &node, int line, int column)
{
    const YAML::Mark mark = node.Mark();
    // A quoted scalar carries the non-specific tag "!". Plain scalars do not, so a quote character
    // inside plain text does not count.
    if (node.IsScalar())
        return !mark.is_null() && mark.line + 1 == line && mark.column + 1 == column && node.Tag() == "!";
    if (node.IsSequence()) {
        for (const YAML::Node &item : node)
            if (quotedScalarAt(item, line, column))
                return true;
    } else if (node.IsMap()) {
        // Keys are searched as well as values, since a key can be quoted too.
        for (auto it = node.begin(); it != node.end(); ++it)
            if (quotedScalarAt(it->first, line, column) || quotedScalarAt(it->second, line, column))
                return true;
    }
    return false;
}

}   // namespace

SourceLoader::Result SourceLoader::loadText(const QByteArray &yaml, const QString &fileName)
{
    QString utf16;
    if (looksLikeUtf16(yaml, utf16))
        throw KelvoError(QStringLiteral("%1: the file is UTF-16 text (%2), not UTF-8; save it as UTF-8 (in most "
                                        "editors: Save As, encoding UTF-8)")
                             .arg(fileName, utf16));
    // Refused before parsing, with the first bad position and its description, so yaml-cpp never
    // sees invalid UTF-8.
    const Utf8Fault fault = findUtf8Fault(yaml);
    if (fault.found)
        throw KelvoError(QStringLiteral("%1:%2:%3: the file is not UTF-8 text: %4 (Latin-1 or Windows-1252, perhaps); "
                                        "save it as UTF-8")
                             .arg(fileName)
                             .arg(fault.line)
                             .arg(fault.column)
                             .arg(fault.description));

    // The raw lines serve the error hints and later let loadAnswers look at the text beside the
    // answers value.
    const QStringList lines = QString::fromUtf8(yaml).split(u'\n');
    const YamlErrorHint hint(lines);
    YAML::Node root;
    try {
        // A ParserException carries a 0-based mark, made 1-based for the hint. Other yaml-cpp
        // exceptions give only their message.
        root = YAML::Load(yaml.toStdString());
    } catch (const YAML::ParserException &e) {
        throw KelvoError(QStringLiteral("%1:%2").arg(
            fileName, hint.explain(e.mark.line + 1, e.mark.column + 1, QString::fromStdString(e.msg))));
    } catch (const YAML::Exception &e) {
        throw KelvoError(QStringLiteral("%1: not valid YAML: %2").arg(fileName, QString::fromStdString(e.what())));
    }
    // YAML reads a quote left open to the end of the file as one long text, without complaint.
    for (const YamlOpenQuote &quote : hint.openQuotes())
        if (!quote.closed && quotedScalarAt(root, quote.line, quote.column))
            throw KelvoError(QStringLiteral("%1:%2:%3: not valid YAML: the quote opened here is never closed, so "
                                            "everything after it, to the end of the file, is read as one text; close "
                                            "the quote on line %2")
                                 .arg(fileName)
                                 .arg(quote.line)
                                 .arg(quote.column));

    // From here on, problems are collected rather than thrown. m_lines must be set before loadRoot
    // because loadAnswers reads it.
    SourceLoader loader(fileName);
    loader.m_lines = lines;
    // Anchors, aliases and tags found in the raw text are each reported, and loading still goes
    // on.
    for (const YamlFeature &feature : findYamlFeatures(yaml.toStdString()))
        loader.error(
            SourceMark{feature.line, feature.column},
            QStringLiteral("%1: anchors, aliases and tags are not read in a source; quote the text").arg(feature.what));
    loader.loadRoot(root);
    return loader.m_result;
}

void SourceLoader::error(const YAML::Node &node, const QString &message)
{
    error(markOf(node), message);
}

void SourceLoader::error(const SourceMark &mark, const QString &message)
{
    // Source findings carry a mark but no subject, so format prints FILE:LINE:COLUMN: error:
    // MESSAGE.
    Finding f;
    f.severity = Finding::Error;
    f.message = message;
    f.mark = mark;
    m_result.errors.push_back(f);
}

bool SourceLoader::readInteger(const YAML::Node &node, const QString &what, qint64 &value)
{
    // Only an optional sign and decimal digits pass, so "1.0", "0x1F" and "1e3" are refused. The
    // ok flag catches values beyond qint64, such as "9223372036854775808".
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (node.IsScalar() && digits.match(scalarText(node)).hasMatch()) {
        bool ok = false;
        value = scalarText(node).toLongLong(&ok);
        if (ok)
            return true;
    }
    // A scalar is shown in quotes, and a collection is named as such.
    const QString shown =
        node.IsScalar() ? QStringLiteral("'%1'").arg(scalarText(node)) : QStringLiteral("a list or mapping");
    error(node, QStringLiteral("%1 must be an integer, not %2").arg(what, shown));
    return false;
}

QVariant SourceLoader::readText(const YAML::Node &node, const QString &what)
{
    // A YAML null becomes a NULL cell. A collection is reported and also becomes NULL. A number
    // scalar such as 12 is kept as the text "12".
    if (node.IsNull())
        return QVariant();
    if (!node.IsScalar()) {
        error(node, QStringLiteral("%1 must be text, not a list or mapping").arg(what));
        return QVariant();
    }
    return QVariant(scalarText(node));
}

// Walks a mapping's pairs in order, refusing unknown and repeated keys.
template <typename Handler>
static void forEachKey(const YAML::Node &map, const QStringList &allowed, const QString &what,
                       const std::function<void(const SourceMark &, const QString &)> &fail, Handler handle)
{
    // seen holds only accepted keys. A repeated key is reported at its later occurrence and
    // skipped, so the first value is the one handled.
    QSet<QString> seen;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const YAML::Node key = it->first;
        // A key that is not a scalar gets an empty name, which is never allowed, so it is reported
        // as unknown key ''.
        const QString name = key.IsScalar() ? scalarText(key) : QString();
        if (!allowed.contains(name)) {
            fail(markOf(key),
                 QStringLiteral("unknown key '%1' in %2 (%3expected %4)")
                     .arg(name, what, nearestKey(name, allowed), allowed.join(QStringLiteral(", "))));
            continue;
        }
        if (seen.contains(name)) {
            fail(markOf(key), QStringLiteral("key '%1' given twice in %2").arg(name, what));
            continue;
        }
        seen.insert(name);
        handle(name, it->second);
    }
}

void SourceLoader::loadRoot(const YAML::Node &root)
{
    // An empty document parses to a null root. It is reported at 1:1 for want of a node position.
    if (root.IsNull()) {
        error(SourceMark{1, 1},
              QStringLiteral("the source is empty; expected a mapping with 'questions:' and 'tests:'"));
        return;
    }
    if (!root.IsMap()) {
        error(root, QStringLiteral("the source must be a mapping with 'questions:' and 'tests:'"));
        return;
    }
    const auto fail = [this](const SourceMark &m, const QString &msg) { error(m, msg); };
    // A key that is absent leaves its node undefined, which requireList treats like null.
    YAML::Node questions, tests, links;
    forEachKey(root, kRootKeys, QStringLiteral("the source"), fail, [&](const QString &name, const YAML::Node &value) {
        if (name == QLatin1String("questions"))
            questions = value;
        else if (name == QLatin1String("tests"))
            tests = value;
        else
            links = value;
    });

    // An absent or null key simply loads nothing. Only a present value that is not a list is
    // reported.
    auto requireList = [this](const YAML::Node &node, const QString &key) {
        if (!node || node.IsNull())
            return false;
        if (!node.IsSequence()) {
            error(node, QStringLiteral("'%1' must be a list").arg(key));
            return false;
        }
        return true;
    };

    // Decided before the tests load, because loadTest refuses a test's questions list when links
    // are given.
    m_linksGiven = links && !links.IsNull();
    // Top-level questions load first, so questions nested in tests are appended after them. Each
    // pending item records its question's index at that point.
    if (requireList(questions, QStringLiteral("questions")))
        for (const YAML::Node &q : questions)
            loadQuestion(q);
    if (requireList(tests, QStringLiteral("tests")))
        for (const YAML::Node &t : tests)
            loadTest(t, m_linksGiven);
    if (requireList(links, QStringLiteral("links")))
        loadLinks(links);

    // Ids are assigned only after every row is known, so new ids can follow the highest given one.
    // resolveItems needs those final ids.
    assignIds();
    resolveItems();
}

void SourceLoader::loadQuestion(const YAML::Node &node)
{
    QuestionRow row;
    row.mark = markOf(node);
    // A question that is not a mapping is reported and not stored at all.
    if (!node.IsMap()) {
        error(node,
              QStringLiteral("a question must be a mapping with the keys %1")
                  .arg(kQuestionKeys.join(QStringLiteral(", "))));
        return;
    }
    bool hasType = false;
    bool hasAnswers = false;
    bool unknownKey = false;
    // Unknown keys are recognised by the message prefix forEachKey writes. Changing that wording
    // would stop answersReported from being set below.
    const auto fail = [this, &unknownKey](const SourceMark &m, const QString &msg) {
        unknownKey = unknownKey || msg.startsWith(QLatin1String("unknown key"));
        error(m, msg);
    };
    forEachKey(node, kQuestionKeys, QStringLiteral("a question"), fail,
               [&](const QString &name, const YAML::Node &value) {
                   if (name == QLatin1String("id")) {
                       qint64 id = 0;
                       // A null id, or one that is reported as bad, stays NULL and receives a
                       // fresh id from assignIds.
                       if (!value.IsNull() && readInteger(value, QStringLiteral("a question id"), id))
                           row.id = id;
                   } else if (name == QLatin1String("type")) {
                       hasType = true;
                       qint64 type = 0;
                       // null gives NULL, "single" gives 0, "multiple" gives 1, and any other
                       // integer is kept as it is. Anything else is reported here and marked
                       // typeReported, so the checks do not report it again.
                       if (value.IsNull())
                           row.qType = QVariant();
                       else if (value.IsScalar() && scalarText(value) == QLatin1String("single"))
                           row.qType = qint64(0);
                       else if (value.IsScalar() && scalarText(value) == QLatin1String("multiple"))
                           row.qType = qint64(1);
                       else if (readInteger(value, QStringLiteral("type (single, multiple or a number)"), type))
                           row.qType = type;
                       else
                           row.typeReported = true;
                   } else if (name == QLatin1String("title")) {
                       row.title = readText(value, name);
                   } else if (name == QLatin1String("text")) {
                       row.text = readText(value, name);
                   } else if (name == QLatin1String("code")) {
                       row.code = readText(value, name);
                   } else if (name == QLatin1String("verify")) {
                       // What the code must do, for `kelvo-bank verify`; the bank has no column for it.
                   } else if (name == QLatin1String("answers")) {
                       hasAnswers = true;
                       loadAnswers(value, row);
                   } else {
                       // The only key left in kQuestionKeys is notes.
                       row.notes = readText(value, name);
                   }
               });
    // "type: ~" sets hasType and yields NULL without an error here. Only a missing key is
    // reported.
    if (!hasType) {
        error(node, QStringLiteral("the question has no type (add 'type: single' or 'type: multiple')"));
        row.typeReported = true;
    }
    // A misspelt key is the likely reason for answers that are missing.
    if (!hasAnswers && unknownKey)
        row.answersReported = true;
    // The row is stored even with errors, keeping the indices that pending items hold in step with
    // the list.
    m_result.content.questions.push_back(row);
}

void SourceLoader::loadAnswers(const YAML::Node &value, QuestionRow &row)
{
    // A folded value is recognised below by a '>' at this mark in the raw line.
    const SourceMark mark = markOf(value);
    if (value.IsSequence()) {
        error(value,
              QStringLiteral("answers is a YAML list; write the options as a '|' block of option lines instead: "
                             "'answers: |', then below it one line per option such as '# It prints 7<%RA%>'"));
        row.answersReported = true;
        return;
    }
    // readText has already reported a mapping. The flag keeps the checks from reporting the
    // answers again.
    row.answers = readText(value, QStringLiteral("answers"));
    if (!value.IsScalar()) {
        row.answersReported = true;
        return;
    }
    // A folded block joins its lines with spaces: every option after the first would become
    // part of the first one's caption.
    if (!mark.isValid() || mark.line > m_lines.size()
        || m_lines.at(mark.line - 1).mid(mark.column - 1, 1) != QLatin1String(">"))
        return;
    const auto indentOf = [](const QString &line) {
        int i = 0;
        while (i < line.size() && line.at(i) == u' ')
            ++i;
        return i;
    };
    // Block lines must be indented deeper than the line holding the '>'. Scanning starts at index
    // mark.line, the line after it, and stops at the first non-blank line that is not deeper.
    const int keyIndent = int(indentOf(m_lines.at(mark.line - 1)));
    int optionLines = 0;
    for (int i = mark.line; i < m_lines.size(); ++i) {
        const QString trimmed = m_lines.at(i).trimmed();
        if (trimmed.isEmpty())
            continue;
        if (indentOf(m_lines.at(i)) <= keyIndent)
            break;
        if (trimmed.startsWith(u'#'))
            ++optionLines;
    }
    // Folding joins option lines with spaces, so fewer lines start with '#'. For example, three "#
    // ..." lines under '>' read as one, giving "its 3 option lines make 1 option(s)".
    int optionsRead = 0;
    for (const QString &line : row.answers.toString().split(u'\n'))
        if (line.startsWith(u'#'))
            ++optionsRead;
    if (optionsRead < optionLines) {
        error(value,
              QStringLiteral("answers is a folded block ('>'), which joins its lines with spaces: its %1 option "
                             "lines make %2 option(s); write 'answers: |' to keep each option on its line")
                  .arg(optionLines)
                  .arg(optionsRead));
        row.answersReported = true;
    }
}

void SourceLoader::loadTest(const YAML::Node &node, bool linksGiven)
{
    TestRow row;
    row.mark = markOf(node);
    if (!node.IsMap()) {
        error(node,
              QStringLiteral("a test must be a mapping with the keys %1").arg(kTestKeys.join(QStringLiteral(", "))));
        return;
    }
    // Taken before this test is pushed at the end, so it is the index this test will have. Pending
    // items use it to find the test.
    const int testIndex = int(m_result.content.tests.size());
    const auto fail = [this](const SourceMark &m, const QString &msg) { error(m, msg); };
    forEachKey(node, kTestKeys, QStringLiteral("a test"), fail, [&](const QString &name, const YAML::Node &value) {
        if (name == QLatin1String("id")) {
            qint64 id = 0;
            if (!value.IsNull() && readInteger(value, QStringLiteral("a test id"), id))
                row.id = id;
        } else if (name == QLatin1String("name")) {
            row.name = readText(value, name);
        } else {
            // This return leaves only the handler for this key; the test itself is still stored.
            if (linksGiven) {
                error(value, QStringLiteral("a test has no 'questions:' list when the source gives 'links:'"));
                return;
            }
            // A null questions value gives the test no items.
            if (value.IsNull())
                return;
            if (!value.IsSequence()) {
                error(value, QStringLiteral("'questions' of a test must be a list of question ids or questions"));
                return;
            }
            for (const YAML::Node &item : value) {
                PendingItem pending;
                pending.testIndex = testIndex;
                pending.mark = markOf(item);
                // A nested mapping always reaches the push in loadQuestion, so questionIndex is
                // the nested question's position in content.questions.
                if (item.IsMap()) {
                    pending.questionIndex = int(m_result.content.questions.size());
                    loadQuestion(item);
                    m_items.push_back(pending);
                } else if (item.IsScalar() && !item.IsNull()) {
                    // An id that does not parse is reported and dropped from the test.
                    if (readInteger(item, QStringLiteral("a test's question"), pending.referencedId)) {
                        pending.isReference = true;
                        m_items.push_back(pending);
                    }
                } else {
                    // Reached for a null item or a nested list.
                    error(item, QStringLiteral("a test's question must be a question id or a question mapping"));
                }
            }
        }
    });
    // The test is stored even when its keys had errors, so every testIndex handed out stays valid.
    m_result.content.tests.push_back(row);
}

void SourceLoader::loadLinks(const YAML::Node &node)
{
    for (const YAML::Node &pair : node) {
        // The row is kept when either id is null or bad. That id is reported if bad and left NULL.
        if (!pair.IsSequence() || pair.size() != 2) {
            error(pair, QStringLiteral("a link must be a pair [test id, question id]"));
            continue;
        }
        LinkRow row;
        row.mark = markOf(pair);
        qint64 value = 0;
        if (!pair[0].IsNull() && readInteger(pair[0], QStringLiteral("a link's test id"), value))
            row.testId = value;
        if (!pair[1].IsNull() && readInteger(pair[1], QStringLiteral("a link's question id"), value))
            row.questionId = value;
        m_givenLinks.push_back(row);
    }
}

void SourceLoader::assignIds()
{
    // New ids follow the highest given id, in row order. For example, ids 5, none, 2, none become
    // 5, 6, 2, 7. With no ids, or a negative highest such as -3, numbering starts at 1. Duplicate
    // ids are not looked at here.
    auto assign = [](auto &rows) {
        qint64 highest = 0;
        bool any = false;
        for (const auto &row : rows) {
            if (!row.id.isNull()) {
                highest = any ? std::max(highest, row.id.toLongLong()) : row.id.toLongLong();
                any = true;
            }
        }
        if (!any || highest < 0)
            highest = 0;
        for (auto &row : rows)
            if (row.id.isNull())
                row.id = ++highest;
    };
    // Questions and tests are numbered independently of each other.
    assign(m_result.content.questions);
    assign(m_result.content.tests);
}

void SourceLoader::resolveItems()
{
    BankContent &content = m_result.content;
    // Given links are used exactly as written. No pending items exist in this case, since loadTest
    // refused nested lists.
    if (m_linksGiven) {
        content.links = m_givenLinks;
        return;
    }
    QSet<qint64> questionIds;
    for (const QuestionRow &q : content.questions)
        questionIds.insert(q.id.toLongLong());
    // Links follow the pending items' order: tests in file order, each in its list order.
    for (const PendingItem &item : m_items) {
        const TestRow &test = content.tests.at(item.testIndex);
        LinkRow link;
        link.testId = test.id;
        link.mark = item.mark;
        if (item.isReference) {
            // A reference to an unknown id is reported at the item and left out of the links.
            if (!questionIds.contains(item.referencedId)) {
                error(item.mark,
                      QStringLiteral("test %1: question id %2 is not defined in this source")
                          .arg(test.id.toLongLong())
                          .arg(item.referencedId));
                continue;
            }
            link.questionId = item.referencedId;
        } else {
            // A nested question's id may be one that assignIds just gave it.
            link.questionId = content.questions.at(item.questionIndex).id;
        }
        content.links.push_back(link);
    }
}
