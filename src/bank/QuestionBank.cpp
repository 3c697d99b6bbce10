/*
 * Reads a question bank through one database object that the two tables and the query were all
 * built on at construction. open() points the database at a file and opens it before the tables,
 * and close() shuts them in the reverse order. The three reads turn rows into plain values, and
 * only tests() catches KelvoError, keeping what it had read.
 */
#include "QuestionBank.h"

#include "BankSchema.h"

#include <core/KelvoError.h>
#include <core/StrictInt.h>

QuestionBank::QuestionBank()
    : tblQuestions(ABSDatabase1, BankSchema::questionsTable(), BankSchema::questionsColumns()),
      tblTest(ABSDatabase1, BankSchema::testTable(), BankSchema::testColumns()),
      qyrGetQuestions(ABSDatabase1, BankSchema::questionIdQuery())
{
}

void QuestionBank::open(const QString &path)
{
    // The file name is set before the database opens, and the database opens before the tables
    // that were built on it.
    ABSDatabase1.setFileName(path);
    ABSDatabase1.open();
    tblQuestions.open();
    tblTest.open();
}

void QuestionBank::close()
{
    // The tables close before the database they read through.
    tblQuestions.close();
    tblTest.close();
    ABSDatabase1.close();
}

TestList QuestionBank::tests()
{
    TestList list;
    try {
        tblTest.forEachRow([&list](const BankRow &row) {
            // The name first: a row whose id is bad is still listed, by its name.
            list.tests.append({std::nullopt, row.field(TestColumn::Name).asString()});
            list.tests.last().id = row.field(TestColumn::Id).asInteger();
        });
    } catch (const KelvoError &error) {
        // Catching around the whole walk, not per row, stops the listing at the first failure.
        list.error = error.message();
    }
    return list;
}

QVector<QuestionLink> QuestionBank::questionIds(int testId)
{
    QVector<QuestionLink> links;
    // The test id fills the query's parameter named ID; rows come back in the query's order, and a
    // repeated link gives a repeated entry.
    for (const BankRow &row : qyrGetQuestions.run({{QStringLiteral("ID"), testId}})) {
        QuestionLink link;
        link.text = row.field(QuestionIdColumn::QuestionId).asString();
        int id = 0;
        // A text the strict conversion rejects, such as "12a" or an empty text, leaves id empty
        // while text keeps what was stored.
        if (tryStrToIntStrict(link.text, id))
            link.id = id;
        links.append(link);
    }
    return links;
}

std::optional<QuestionRecord> QuestionBank::question(int id)
{
    // When no row has this id, the result is an empty optional rather than a throw.
    const std::optional<BankRow> row = tblQuestions.findRow(QStringLiteral("id"), id);
    if (!row)
        return std::nullopt;
    QuestionRecord record;
    record.id = id;   // found by equality on the integer
    record.textQuestion = row->field(QuestionColumn::TextQuestion).asString();
    record.question = row->field(QuestionColumn::Question).asString();
    record.notes = row->field(QuestionColumn::Notes).asString();
    record.answers = row->field(QuestionColumn::Answers).asString();
    record.qType = row->field(QuestionColumn::QType).asInteger();
    record.title = row->field(QuestionColumn::Title).asString();
    return record;
}
