#pragma once

#include "BankDatabase.h"
#include "BankQuery.h"
#include "BankSchema.h"
#include "BankSettings.h"
#include "BankTable.h"
#include "KelvoError.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The bank's four components as the main window holds them, driven through the same
// sequences: opening, the test walk, the question-id query, the lookup and closing.
class OpenedBank
{
public:
    explicit OpenedBank(const QString &path)
    {
        database.setFileName(path);
    }

    // Database, then Questions, then Test; a failing step stops the rest.
    void open()
    {
        database.open();
        questions.open();
        test.open();
    }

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

    void close()
    {
        questions.close();
        test.close();
        database.close();
    }

    QVector<QPair<QString, int>> walkTests()
    {
        QVector<QPair<QString, int>> rows;
        test.first();
        while (!test.eof()) {
            const QString name = test.field(TestColumn::Name).asString();
            rows.append({name, test.field(TestColumn::Id).asInteger()});
            test.next();
        }
        return rows;
    }

    QStringList questionIds(int testId)
    {
        QStringList ids;
        query.close();
        query.setParamInteger(QStringLiteral("ID"), testId);
        try {
            query.open();
            query.first();
            while (!query.eof()) {
                ids << query.field(QuestionIdColumn::QuestionId).asString();
                query.next();
            }
        } catch (...) {
            query.close();
            throw;
        }
        query.close();
        return ids;
    }

    BankDatabase database;
    BankTable questions{database, BankSchema::questionsTable(), BankSchema::questionsColumns()};
    BankTable test{database, BankSchema::testTable(), BankSchema::testColumns()};
    BankQuery query{database, BankSchema::questionIdQuery()};
};
