/*
 * Copies a BankContent into a new bank through BankFileWriter: tests, then questions, then links,
 * each in vector order, and then a commit. subject is updated before each add, so an SqliteError
 * is rethrown as a KelvoError naming the target, the failing row and SQLite's message.
 */
#include "BankWriter.h"

#include <core/KelvoError.h>

#include <bank/BankFileWriter.h>
#include <bank/SqliteError.h>

// The tool's content written through the bank layer's writer; a row that SQLite refuses is
// named in the message.
void writeBankFile(const BankContent &content, const QString &targetPath)
{
    BankFileWriter writer(targetPath);
    QString subject;
    try {
        for (size_t i = 0; i < content.tests.size(); ++i) {
            const TestRow &row = content.tests[i];
            subject = testSubject(row, int(i));
            writer.addTest(row.id, row.name);
        }
        for (size_t i = 0; i < content.questions.size(); ++i) {
            const QuestionRow &row = content.questions[i];
            subject = questionSubject(row, int(i));
            writer.addQuestion({row.id, row.code, row.qType, row.answers, row.notes, row.title, row.text});
        }
        for (size_t i = 0; i < content.links.size(); ++i) {
            // Links have no id, so they are named by their 1-based position.
            subject = QStringLiteral("link row %1").arg(i + 1);
            writer.addLink(content.links[i].testId, content.links[i].questionId);
        }
    } catch (const SqliteError &error) {
        throw KelvoError(
            QStringLiteral("%1: writing %2: %3 (nothing written)").arg(targetPath, subject, error.message()));
    }
    // Reached only when every add succeeded. Being outside the try, its errors are not rewrapped
    // with a row subject.
    writer.commit();
}
