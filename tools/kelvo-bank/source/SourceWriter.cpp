/*
 * Turns a SourceDocument into YAML text, and builds a SourceDocument from stored BankContent.
 * writeSourceYaml writes the header comments, then the top-level questions, then the tests with
 * their items nested under `questions:`, or, when the document carries a flat link list, the tests
 * without items followed by a `links:` list. documentFromContent chooses the nested form only when
 * every link names a known test and question and regrouping by test gives back the stored link
 * order. Otherwise it keeps the links as a flat list. YamlOut leaves out layout empty lines that
 * would otherwise join a keep-chomped block text.
 */
#include "SourceDocument.h"
#include "YamlText.h"

#include <QHash>
#include <QSet>

namespace {

// An integer 0 or 1 becomes "single" or "multiple"; any other integer, a text or a null goes
// through yamlValue at indent 0.
QString typeValue(const QVariant &qType)
{
    if (qType.typeId() == QMetaType::LongLong) {
        if (qType.toLongLong() == 0)
            return QStringLiteral("single");
        if (qType.toLongLong() == 1)
            return QStringLiteral("multiple");
    }
    return yamlValue(qType, 0);
}

// A block scalar with "keep" chomping takes every empty line after it as its own: no
// empty line may follow it for layout.
bool isKeepBlock(const QString &valueText)
{
    // Only the block header, the text before the first newline, is checked, so "|+\n  a" counts as
    // a keep block while "|-\n  a" and "|\n  a" do not.
    return valueText.startsWith(u'|') && valueText.section(u'\n', 0, 0).contains(u'+');
}

// The output text, with empty lines for layout only where they change no value.
struct YamlOut
{
    QString text;
    // Set by each line() call from its value text, so a line written without a value clears it
    // again.
    bool afterKeepBlock = false;

    void line(const QString &l, const QString &valueText = QString())
    {
        text += l + u'\n';
        afterKeepBlock = isKeepBlock(valueText);
    }
    void emptyLine()
    {
        // A skipped empty line is dropped, not held back for later.
        if (!afterKeepBlock)
            text += u'\n';
    }
};

// Writes the keys of a question mapping; the first key follows `firstPrefix`, the rest
// start at `indent`.
void writeQuestion(YamlOut &out, const QuestionRow &q, const QString &firstPrefix, int indent, bool omitNulls)
{
    const QString pad(indent, u' ');
    // The lambda shares `first`, so the first key actually written takes firstPrefix even when
    // keys before it were left out as null.
    bool first = true;
    auto key = [&](const char *name, const QString &valueText, bool isNull) {
        if (omitNulls && isNull)
            return;
        out.line((first ? firstPrefix : pad) + QLatin1String(name) + QStringLiteral(": ") + valueText, valueText);
        first = false;
    };
    key("id", yamlValue(q.id, indent), q.id.isNull());
    key("title", yamlValue(q.title, indent), q.title.isNull());
    key("type", typeValue(q.qType), false);   // never left out: the build requires it
    key("text", yamlValue(q.text, indent), q.text.isNull());
    key("code", yamlValue(q.code, indent), q.code.isNull());
    key("answers", yamlValue(q.answers, indent), q.answers.isNull());
    key("notes", yamlValue(q.notes, indent), q.notes.isNull());
}

}   // namespace

QByteArray writeSourceYaml(const SourceDocument &document)
{
    YamlOut out;
    // Each header comment gets a "# " prefix; the separating empty line follows only when there
    // was at least one.
    for (const QString &comment : document.headerComments)
        out.line(QStringLiteral("# ") + comment);
    if (!document.headerComments.isEmpty())
        out.emptyLine();

    if (!document.questions.empty()) {
        out.line(QStringLiteral("questions:"));
        for (const QuestionRow &q : document.questions) {
            // Top-level questions always write their null keys, while questions nested in tests
            // follow document.omitNullKeys.
            writeQuestion(out, q, QStringLiteral("  - "), 4, false);
            out.emptyLine();
        }
    }

    // An empty test list is still written as "tests: []", so the key is present in every output.
    if (document.tests.empty()) {
        out.line(QStringLiteral("tests: []"));
    } else {
        out.line(QStringLiteral("tests:"));
        for (const SourceTest &t : document.tests) {
            const QString id = yamlValue(t.test.id, 4);
            const QString name = yamlValue(t.test.name, 4);
            // With a null id the name becomes the item's first key.
            if (t.test.id.isNull())
                out.line(QStringLiteral("  - name: ") + name, name);
            else {
                out.line(QStringLiteral("  - id: ") + id, id);
                out.line(QStringLiteral("    name: ") + name, name);
            }
            // When a flat link list is given, tests carry only their id and name, and the links
            // section below holds the membership.
            if (document.links)
                continue;
            if (t.items.empty()) {
                out.line(QStringLiteral("    questions: []"));
                continue;
            }
            out.line(QStringLiteral("    questions:"));
            for (const SourceTestItem &item : t.items) {
                // An item with a question id is written as a bare number reference; otherwise an
                // in-place question is written; an item with neither writes nothing.
                if (item.questionId)
                    out.line(QStringLiteral("      - ") + QString::number(*item.questionId));
                else if (item.question)
                    writeQuestion(out, *item.question, QStringLiteral("      - "), 8, document.omitNullKeys);
            }
        }
    }

    if (document.links) {
        // Goes through emptyLine, so after a keep block the separating empty line is left out.
        out.emptyLine();
        out.line(QStringLiteral("# Link rows in stored order: [test id, question id]."));
        out.line(document.links->empty() ? QStringLiteral("links: []") : QStringLiteral("links:"));
        // Each row is written as a flow pair at indent 0, e.g. "  - [3, 12]".
        for (const LinkRow &l : *document.links)
            out.line(QStringLiteral("  - [%1, %2]").arg(yamlValue(l.testId, 0), yamlValue(l.questionId, 0)));
    }
    return out.text.toUtf8();
}

SourceDocument documentFromContent(const BankContent &content)
{
    SourceDocument doc;
    doc.questions = content.questions;

    // A null or non-numeric id goes into the set as 0, since QVariant::toLongLong returns 0 for
    // it.
    QSet<qint64> questionIds;
    for (const QuestionRow &q : content.questions)
        questionIds.insert(q.id.toLongLong());

    // The nested form gives each test's links one after the other, in test order.
    QHash<qint64, int> testIndex;
    for (const TestRow &t : content.tests) {
        // QHash::insert replaces, so with duplicate test ids the links go to the last test having
        // that id.
        testIndex.insert(t.id.toLongLong(), int(doc.tests.size()));
        doc.tests.push_back(SourceTest{t, {}});
    }
    bool nested = true;
    // The first link whose cells are not integers, or that names an unknown test or question, ends
    // the nested attempt.
    for (const LinkRow &l : content.links) {
        qint64 testId = 0;
        qint64 questionId = 0;
        if (!cellInt(l.testId, testId) || !cellInt(l.questionId, questionId) || !testIndex.contains(testId)
            || !questionIds.contains(questionId)) {
            nested = false;
            break;
        }
        SourceTestItem item;
        item.questionId = questionId;
        doc.tests[testIndex.value(testId)].items.push_back(item);
    }
    // Grouping by test can reorder links. For example, stored (1,10),(2,20),(1,11) regroups as
    // (1,10),(1,11),(2,20); the second row differs, so the flat list is kept. When every link was
    // grouped, the regrouped list is as long as content.links.
    if (nested) {
        std::vector<LinkRow> regrouped;
        for (const SourceTest &t : doc.tests)
            for (const SourceTestItem &item : t.items)
                regrouped.push_back(LinkRow{t.test.id, QVariant(*item.questionId), {}});
        for (size_t i = 0; i < regrouped.size() && nested; ++i)
            nested = regrouped[i].testId == content.links[i].testId
                && regrouped[i].questionId == content.links[i].questionId;
    }
    if (!nested) {
        // The items gathered before the failure are dropped, so membership is written only once,
        // as the flat list.
        for (SourceTest &t : doc.tests)
            t.items.clear();
        doc.links = content.links;
    }
    return doc;
}
