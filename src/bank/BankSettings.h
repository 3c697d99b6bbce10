#pragma once

#include <QString>
#include <QStringList>

// The fixed settings of the question bank. The store is an SQLite file opened
// read-only; the password, the single-user mode and the connection limit are kept
// as the bank's declared settings although SQLite has no use for them.
struct BankSettings
{
    static constexpr const char *kDatabaseName = "db";
    static constexpr const char *kFileName = "db.abs";
    static constexpr const char *kPassword = "plover";
    static constexpr bool kExclusive = false;
    static constexpr bool kMultiUser = false;
    static constexpr int kMaxConnections = 500;
    static constexpr const char *kSessionName = "Default";

    // The statement of the question-id query: two lines, no ordering clause.
    static constexpr const char *kQuestionIdsSql = "SELECT questionId FROM tests\nWHERE testId = :ID";

    static const QString &testTable();        // "Test"
    static const QString &questionsTable();   // "Questions"
    static const QString &linkTable();        // "tests"
    static const QStringList &testColumns();       // id, name
    static const QStringList &questionsColumns();  // id, question, qType, answers, notes, title, textQuestion
    static const QStringList &linkColumns();       // testId, questionId

    // The executable's folder, ending in a separator, followed by "db.abs".
    static QString bankPathBeside(const QString &executableFilePath);
};

// Column positions, in the declared order that every reader relies on.
namespace TestColumn { enum { Id = 0, Name = 1 }; }
namespace QuestionColumn { enum { Id = 0, Question = 1, QType = 2, Answers = 3, Notes = 4, Title = 5, TextQuestion = 6 }; }
