/*
 * Each name and column list is a function-local static, built on first call and returned by
 * reference, so every caller shares one instance. tables() pairs each table with its columns in
 * the order Test, Questions, tests. createStatements() spells the same names literally, and
 * questionIdQuery() builds the statement BankQuery runs.
 */
#include "BankSchema.h"

namespace BankSchema {

const QString &testTable()
{
    static const QString name = QStringLiteral("Test");
    return name;
}

const QString &questionsTable()
{
    static const QString name = QStringLiteral("Questions");
    return name;
}

const QString &linkTable()
{
    static const QString name = QStringLiteral("tests");
    return name;
}

const QStringList &testColumns()
{
    static const QStringList columns = {QStringLiteral("id"), QStringLiteral("name")};
    return columns;
}

const QStringList &questionsColumns()
{
    static const QStringList columns = {
        QStringLiteral("id"),    QStringLiteral("question"), QStringLiteral("qType"),       QStringLiteral("answers"),
        QStringLiteral("notes"), QStringLiteral("title"),    QStringLiteral("textQuestion")};
    return columns;
}

const QStringList &linkColumns()
{
    static const QStringList columns = {QStringLiteral("testId"), QStringLiteral("questionId")};
    return columns;
}

const QList<TableColumns> &tables()
{
    // The pairs are built from the accessors above, so a renamed table or column changes here too.
    static const QList<TableColumns> list = {
        {testTable(), testColumns()},
        {questionsTable(), questionsColumns()},
        {linkTable(), linkColumns()},
    };
    return list;
}

QStringList createStatements()
{
    // These literal names and column orders must stay in step with the accessors above and with
    // the positions in QuestionColumn, TestColumn and LinkColumn.
    return {
        QStringLiteral("CREATE TABLE Test      (id INTEGER NOT NULL UNIQUE, name VARCHAR(60))"),
        QStringLiteral(
            "CREATE TABLE Questions (id INTEGER NOT NULL UNIQUE, question TEXT, qType INTEGER, answers TEXT,\n"
            "                        notes TEXT, title VARCHAR(255), textQuestion TEXT)"),
        QStringLiteral("CREATE TABLE tests     (testId INTEGER, questionId INTEGER)"),
        QStringLiteral("CREATE INDEX tests_testId ON tests(testId)"),
    };
}

// The parameter is listed as "ID" without the colon; BankQuery adds ':' when it looks up the
// index. The added ordering clause makes the statement three lines long.
const QueryStatement &questionIdQuery()
{
    static const QueryStatement query = {
        QString::fromLatin1(kQuestionIdsSql) + QStringLiteral("\nORDER BY rowid"),
        linkTable(),
        {QStringLiteral("ID")},
    };
    return query;
}

}   // namespace BankSchema
