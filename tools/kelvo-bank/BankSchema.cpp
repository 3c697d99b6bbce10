/*
 * Holds the bank's layout in two forms: the CREATE statements that build an empty bank, and each
 * table's column names in declared order for readers to check against.
 */
#include "BankSchema.h"

namespace BankSchema {

QStringList createStatements()
{
    return {
        QStringLiteral("CREATE TABLE Test      (id INTEGER NOT NULL UNIQUE, name VARCHAR(60))"),
        QStringLiteral("CREATE TABLE Questions (id INTEGER NOT NULL UNIQUE, question TEXT, qType INTEGER, answers TEXT,\n"
                       "                        notes TEXT, title VARCHAR(255), textQuestion TEXT)"),
        QStringLiteral("CREATE TABLE tests     (testId INTEGER, questionId INTEGER)"),
        QStringLiteral("CREATE INDEX tests_testId ON tests(testId)"),
    };
}

const QList<TableColumns> &tables()
{
    // Built on the first call and shared afterwards. checkSchema walks and reports the tables in
    // this order.
    static const QList<TableColumns> list = {
        {QStringLiteral("Test"), {QStringLiteral("id"), QStringLiteral("name")}},
        {QStringLiteral("Questions"),
         {QStringLiteral("id"), QStringLiteral("question"), QStringLiteral("qType"), QStringLiteral("answers"),
          QStringLiteral("notes"), QStringLiteral("title"), QStringLiteral("textQuestion")}},
        {QStringLiteral("tests"), {QStringLiteral("testId"), QStringLiteral("questionId")}},
    };
    return list;
}

} // namespace BankSchema
