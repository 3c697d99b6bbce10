// Arbitrary bytes as a bank file: open it, walk Test, run the question-id query for every
// test, look up every question id (from the links and from the Questions walk) and read
// every field, the way the windows do. Every failure must arrive as a KelvoError; the file
// must come out unchanged.
#include "BankDatabase.h"
#include "BankQuery.h"
#include "BankSchema.h"
#include "BankTable.h"
#include "FuzzInput.h"
#include "KelvoError.h"
#include "StrictInt.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Kept for the whole run and never destroyed: Qt's own globals may be gone by the time
// exit handlers run.
QCoreApplication *app = nullptr;
std::unique_ptr<QTemporaryDir> folder;

void readQuestion(BankTable &questions)
{
    for (int position = 0; position < BankSchema::questionsColumns().size(); ++position) {
        try {
            (void)questions.field(position).asString();
        } catch (const KelvoError &) {
        }
    }
    try {
        (void)questions.field(QuestionColumn::QType).asInteger();
    } catch (const KelvoError &) {
    }
}

void walk(BankDatabase &database)
{
    BankTable tblQuestions(database, BankSchema::questionsTable(), BankSchema::questionsColumns());
    BankTable tblTest(database, BankSchema::testTable(), BankSchema::testColumns());
    BankQuery qyrGetQuestions(database, BankSchema::questionIdQuery());
    try {
        tblQuestions.open();
        tblTest.open();
    } catch (const KelvoError &) {
        return;
    }

    QList<int> testIds;
    try {
        for (tblTest.first(); !tblTest.eof(); tblTest.next()) {
            (void)tblTest.field(TestColumn::Name).asString();
            try {
                testIds << tblTest.field(TestColumn::Id).asInteger();
            } catch (const KelvoError &) {
            }
        }
    } catch (const KelvoError &) {
    }

    QStringList questionIds;
    for (int testId : testIds) {
        try {
            qyrGetQuestions.close();
            qyrGetQuestions.setParamInteger(QStringLiteral("ID"), testId);
            qyrGetQuestions.open();
            qyrGetQuestions.first();
            while (!qyrGetQuestions.eof()) {
                questionIds << qyrGetQuestions.field(QuestionIdColumn::QuestionId).asString();
                qyrGetQuestions.next();
            }
        } catch (const KelvoError &) {
        }
        qyrGetQuestions.close();
    }
    try {
        for (tblQuestions.first(); !tblQuestions.eof(); tblQuestions.next())
            questionIds << tblQuestions.field(QuestionColumn::Id).asString();
    } catch (const KelvoError &) {
    }

    for (const QString &text : questionIds) {
        int id = 0;
        if (!tryStrToIntStrict(text, id))
            continue;
        try {
            if (tblQuestions.locate(QStringLiteral("id"), id))
                readQuestion(tblQuestions);
        } catch (const KelvoError &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int appArgc = 1;
    static char *appArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    app = new QCoreApplication(appArgc, appArgv);
    folder = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = folder->filePath(QStringLiteral("db.abs"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile::remove(path + QStringLiteral("-journal"));
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }

    {
        BankDatabase database;
        database.setFileName(path);
        try {
            database.open();
            walk(database);
        } catch (const KelvoError &) {
        }
        database.close();
    }

    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    FUZZ_CHECK(file.readAll() == bytes);
    FUZZ_CHECK(!QFile::exists(path + QStringLiteral("-journal")) && !QFile::exists(path + QStringLiteral("-wal")));
    return 0;
}
