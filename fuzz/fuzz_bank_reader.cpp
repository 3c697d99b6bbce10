// Arbitrary bytes as a bank file: open it, read the catalogue, run the question-id query
// for every test, look up every question id (from the links and from a walk over Questions)
// and read every field, the way the windows do. Every failure must arrive as a KelvoError; the file
// must come out unchanged.
#include "FuzzInput.h"

#include <core/KelvoError.h>

#include <bank/BankDatabase.h>
#include <bank/BankSchema.h>
#include <bank/QuestionBank.h>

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

void walk(const QString &path)
{
    QuestionBank bank;
    try {
        bank.open(path);
    } catch (const KelvoError &) {
        return;
    }

    QList<int> testIds;
    for (const TestEntry &test : bank.tests().tests)
        if (test.id)
            testIds << *test.id;

    QList<int> questionIds;
    for (int testId : testIds) {
        try {
            for (const QuestionLink &link : bank.questionIds(testId))
                if (link.id)
                    questionIds << *link.id;
        } catch (const KelvoError &) {
        }
    }
    try {
        bank.tblQuestions.forEachRow([&questionIds](const BankRow &row) {
            for (int position = 0; position < BankSchema::questionsColumns().size(); ++position)
                (void)row.field(position).asString();
            try {
                questionIds << row.field(QuestionColumn::Id).asInteger();
            } catch (const KelvoError &) {
            }
        });
    } catch (const KelvoError &) {
    }

    for (int id : questionIds) {
        try {
            (void)bank.question(id);
        } catch (const KelvoError &) {
        }
    }
    bank.close();
}

}   // namespace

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

    walk(path);

    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    FUZZ_CHECK(file.readAll() == bytes);
    FUZZ_CHECK(!QFile::exists(path + QStringLiteral("-journal")) && !QFile::exists(path + QStringLiteral("-wal")));
    return 0;
}
