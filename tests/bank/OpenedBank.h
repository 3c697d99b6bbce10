#pragma once

#include <core/KelvoError.h>

#include <bank/BankLocator.h>
#include <bank/BankSchema.h>
#include <bank/QuestionBank.h>

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The bank as the main window holds it, driven through the same sequences: opening, the
// test walk, the question-id query, the lookup and closing.
class OpenedBank : public QuestionBank
{
public:
    explicit OpenedBank(const QString &path)
        : m_path(path)
    {
    }

    // Database, then Questions, then Test; a failing step stops the rest.
    void open() { QuestionBank::open(m_path); }

    // The error message of open(), or an empty text when it succeeded.
    QString openError()
    {
        try {
            open();
        } catch (const KelvoError &e) {
            return e.message();
        }
        return QString();
    }

    // The catalogue's rows as (name, id); throws the read's error, if any.
    QVector<QPair<QString, int>> walkTests()
    {
        const TestList list = tests();
        if (!list.error.isEmpty())
            throw KelvoError(list.error);
        QVector<QPair<QString, int>> rows;
        for (const TestEntry &test : list.tests)
            rows.append({test.name, test.id.value_or(0)});
        return rows;
    }

    // The question ids of a test as the program keeps them: as text.
    QStringList questionIdTexts(int testId)
    {
        QStringList ids;
        for (const QuestionLink &link : questionIds(testId))
            ids << link.text;
        return ids;
    }

    // The names the tests have always used for the components.
    BankDatabase &database = ABSDatabase1;
    BankTable &questions = tblQuestions;
    BankTable &test = tblTest;
    BankQuery &query = qyrGetQuestions;

private:
    QString m_path;
};
