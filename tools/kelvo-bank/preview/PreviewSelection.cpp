/*
 * Picks what a preview shows from loaded bank rows and builds the rows of its temporary bank.
 * choose looks at a requested question first: it copies that one question into a bank of one test
 * with id 1 and one link, captioned with the name of the first test that links it. Otherwise it
 * copies the whole content and starts the requested test, or the first test whose id reads as an
 * integer. Failures are reported in error, and the helpers here only build the texts for what and
 * error.
 */
#include "PreviewSelection.h"

#include <QStringList>

namespace {

// Wraps the cell's text in single quotes as it stands, with no shortening: First steps becomes
// 'First steps'.
QString quoted(const QVariant &text)
{
    return QLatin1Char('\'') + text.toString() + QLatin1Char('\'');
}

// Counts link rows whose testId reads as an integer equal to testId, so a question linked twice to
// the same test counts twice: this is the number of places, not of distinct questions.
int linkCount(const BankContent &content, qint64 testId)
{
    int count = 0;
    for (const LinkRow &link : content.links) {
        qint64 id = 0;
        if (cellInt(link.testId, id) && id == testId)
            ++count;
    }
    return count;
}

// "1 'First steps', 2 'Loops'": what --test can name.
QString testList(const BankContent &content)
{
    QStringList tests;
    for (const TestRow &test : content.tests)
        tests << QStringLiteral("%1 %2").arg(test.id.toString(), quoted(test.name));
    return tests.join(QStringLiteral(", "));
}

}   // namespace

PreviewSelection PreviewSelection::choose(const BankContent &content, std::optional<qint64> testId,
                                          std::optional<qint64> questionId)
{
    PreviewSelection selection;
    if (questionId) {
        const QuestionRow *question = nullptr;
        for (const QuestionRow &row : content.questions) {
            qint64 id = 0;
            // The first row with a matching integer id wins; a later row with the same id is never
            // reached.
            if (cellInt(row.id, id) && id == *questionId) {
                question = &row;
                break;
            }
        }
        if (!question) {
            selection.error = QStringLiteral("no question %1").arg(*questionId);
            return selection;
        }
        // The learner meets the question inside a test, under the test's name: that of the
        // first test that asks it, else the question's own title.
        QVariant caption = question->title;
        bool found = false;
        // Links for this question are tried in order; a link whose test is absent is passed over
        // and the search goes on to the next link.
        for (const LinkRow &link : content.links) {
            qint64 id = 0;
            if (!cellInt(link.questionId, id) || id != *questionId)
                continue;
            for (const TestRow &test : content.tests)
                if (test.id == link.testId) {
                    caption = test.name;
                    found = true;
                    break;
                }
            if (found)
                break;
        }
        // The question alone, in a test of its own: "Question 1 of 1".
        selection.testId = 1;
        selection.caption = caption.toString();
        selection.what = QStringLiteral("question %1 %2").arg(*questionId).arg(quoted(question->title));
        TestRow test;
        test.id = qint64(selection.testId);
        test.name = selection.caption;
        LinkRow link;
        link.testId = test.id;
        // The link keeps the question's own id cell, so it points at the copied question row.
        link.questionId = question->id;
        selection.bank.questions.push_back(*question);
        selection.bank.tests.push_back(test);
        selection.bank.links.push_back(link);
        return selection;
    }

    // Without --question, a bank with no tests leaves nothing to start.
    if (content.tests.empty()) {
        selection.error = QStringLiteral("no tests to show; name a question with --question ID");
        return selection;
    }
    const TestRow *test = nullptr;
    for (const TestRow &row : content.tests) {
        qint64 id = 0;
        // With no --test the first test whose id reads as an integer is taken, and tests with an
        // unusable id are skipped.
        if (cellInt(row.id, id) && (!testId || id == *testId)) {
            test = &row;
            break;
        }
    }
    if (!test) {
        // Example: --test 7 on tests 1 and 2 gives "no test 7; the tests are 1 'First steps', 2
        // 'Loops'".
        selection.error = testId ? QStringLiteral("no test %1; the tests are %2").arg(*testId).arg(testList(content))
                                 : QStringLiteral("no test with a usable id");
        return selection;
    }
    const qint64 id = test->id.toLongLong();
    selection.bank = content;
    selection.testId = int(id);
    selection.caption = test->name.toString();
    const int questions = linkCount(content, id);
    selection.what = QStringLiteral("test %1 %2 (%3 question%4)")
                         .arg(id)
                         .arg(quoted(test->name))
                         .arg(questions)
                         .arg(questions == 1 ? "" : "s");
    return selection;
}
