#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The bank's schema, written once: the statements that create it, its tables with their
// columns in the declared order (every reader addresses a column by that position), and
// the question-id query.
namespace BankSchema {

const QString &testTable();              // "Test"
const QString &questionsTable();         // "Questions"
const QString &linkTable();              // "tests"
const QStringList &testColumns();        // id, name
const QStringList &questionsColumns();   // id, question, qType, answers, notes, title, textQuestion
const QStringList &linkColumns();        // testId, questionId

struct TableColumns
{
    QString table;
    QStringList columns;
};
// Test, Questions, tests, in that order.
const QList<TableColumns> &tables();

// CREATE TABLE and CREATE INDEX, for a new bank.
QStringList createStatements();

// The question-id query as the program declares it: two lines, no ordering clause.
constexpr const char *kQuestionIdsSql = "SELECT questionId FROM tests\nWHERE testId = :ID";

// A fixed read-only statement with what error messages name: the table it reads and its
// parameters (without ':').
struct QueryStatement
{
    QString sql;
    QString table;
    QStringList parameters;
};
// The question-id query as it runs: in the stored order of the link rows, whatever
// indexes the bank carries (an index on tests(testId, questionId) would otherwise give
// id order).
const QueryStatement &questionIdQuery();

}   // namespace BankSchema

// Column positions, in the declared order that every reader relies on.
namespace TestColumn {
enum { Id = 0, Name = 1 };
}
namespace QuestionColumn {
enum { Id = 0, Question = 1, QType = 2, Answers = 3, Notes = 4, Title = 5, TextQuestion = 6 };
}
namespace LinkColumn {
enum { TestId = 0, QuestionId = 1 };
}
// The one column of the question-id query's result.
namespace QuestionIdColumn {
enum { QuestionId = 0 };
}
