#pragma once

#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QString>
#include <QTemporaryFile>
#include <QVariant>
#include <QVariantList>

// Writes a new bank with the program's schema; rows are stored in the order they are
// added, which becomes their stored order. Everything goes into a temporary file in the
// target's folder, renamed over the target only by commit(), so a failure leaves no half
// bank behind and an existing target as it was.
//
// A cell is a null QVariant for NULL, an integer, a real, text or bytes.
class BankFileWriter
{
public:
    // Throws KelvoError naming the target when its folder is missing, the target is not a
    // file, or no temporary file can be made beside it.
    explicit BankFileWriter(const QString &targetPath);
    ~BankFileWriter();   // without commit(): the temporary file goes, the target stays as it was
    BankFileWriter(const BankFileWriter &) = delete;
    BankFileWriter &operator=(const BankFileWriter &) = delete;

    // Each throws SqliteError with SQLite's reason; the caller names the row.
    void addTest(const QVariant &id, const QVariant &name);
    // The columns in their declared order (QuestionColumn).
    void addQuestion(const QVariantList &columns);
    void addLink(const QVariant &testId, const QVariant &questionId);

    // Ends the transaction and moves the bank into place. Throws KelvoError naming the target.
    void commit();

private:
    QString m_targetPath;
    QTemporaryFile m_temp;
    SqliteConnection m_connection;
    SqliteStatement m_insertTest;
    SqliteStatement m_insertQuestion;
    SqliteStatement m_insertLink;
};
