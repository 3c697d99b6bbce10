/*
 * Writes a BankContent into a new SQLite bank through Qt SQL and does not touch the target until
 * the very end. writeBankFile creates a temporary file beside the target, and writeDatabase fills
 * it inside one transaction on a connection of its own. Only then is the file given its
 * permissions and renamed over the target. Any failure before the rename throws KelvoError and
 * leaves the target as it was, because the temporary file is removed when its object goes out of
 * scope.
 */
#include "BankWriter.h"

#include "BankSchema.h"
#include "KelvoError.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace {

// Runs a query that is already prepared and bound, and turns a failure into a KelvoError prefixed
// with what was being written.
void exec(QSqlQuery &query, const QString &what)
{
    if (!query.exec())
        throw KelvoError(QStringLiteral("%1: %2").arg(what, query.lastError().text()));
}

// Creates the schema in an empty database, then inserts tests, questions and links in content
// order. It reuses one prepared query per table and rebinds it for each row.
void writeRows(const QSqlDatabase &db, const BankContent &content)
{
    for (const QString &statement : BankSchema::createStatements()) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw KelvoError(QStringLiteral("creating the schema failed: %1").arg(q.lastError().text()));
    }

    QSqlQuery test(db);
    test.prepare(QStringLiteral("INSERT INTO Test (id, name) VALUES (?, ?)"));
    for (size_t i = 0; i < content.tests.size(); ++i) {
        const TestRow &row = content.tests[i];
        test.bindValue(0, row.id);
        test.bindValue(1, row.name);
        exec(test, QStringLiteral("writing %1").arg(testSubject(row, int(i))));
    }

    QSqlQuery question(db);
    question.prepare(QStringLiteral("INSERT INTO Questions (id, question, qType, answers, notes, title, textQuestion) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (size_t i = 0; i < content.questions.size(); ++i) {
        const QuestionRow &row = content.questions[i];
        const QVariant values[] = {row.id, row.code, row.qType, row.answers, row.notes, row.title, row.text};
        // The seven values are bound by position to the seven placeholders, in column order.
        for (int c = 0; c < 7; ++c)
            question.bindValue(c, values[c]);
        exec(question, QStringLiteral("writing %1").arg(questionSubject(row, int(i))));
    }

    QSqlQuery link(db);
    link.prepare(QStringLiteral("INSERT INTO tests (testId, questionId) VALUES (?, ?)"));
    for (size_t i = 0; i < content.links.size(); ++i) {
        link.bindValue(0, content.links[i].testId);
        link.bindValue(1, content.links[i].questionId);
        exec(link, QStringLiteral("writing link row %1").arg(i + 1));
    }
}

void writeDatabase(const QString &path, const BankContent &content)
{
    // A unique connection name keeps each write apart from any other named connection Qt holds.
    const QString name = QStringLiteral("kelvo-bank-write-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    {
        // The inner block destroys this QSqlDatabase handle before removeDatabase runs, so the
        // connection is no longer in use when Qt drops it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            try {
                if (!db.transaction())
                    throw KelvoError(db.lastError().text());
                writeRows(db, content);
                if (!db.commit())
                    throw KelvoError(QStringLiteral("commit failed: %1").arg(db.lastError().text()));
            } catch (const KelvoError &e) {
                // An error in the transaction, the rows or the commit rolls everything back, so
                // the file never holds a partial bank.
                db.rollback();
                failure = e.message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // The error is raised only after the connection has been removed, so no connection stays
    // registered after a failure.
    if (!failure.isEmpty())
        throw KelvoError(failure);
}

} // namespace

void writeBankFile(const BankContent &content, const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        throw KelvoError(QStringLiteral("%1: the folder %2 does not exist").arg(targetPath, folder.path()));
    if (target.exists() && !target.isFile())
        throw KelvoError(QStringLiteral("%1: exists and is not a file").arg(targetPath));

    // The temporary name is the target's name with a leading dot and six random characters. It
    // sits in the same folder, so the final rename stays on one file system.
    QTemporaryFile temp(folder.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open())
        throw KelvoError(QStringLiteral("%1: cannot create a temporary file in %2: %3")
                             .arg(targetPath, folder.path(), temp.errorString()));
    // Closed so that SQLite can open the path; the QTemporaryFile object still deletes the file if
    // anything below throws.
    temp.close();
    const QString tempPath = temp.fileName();

    try {
        writeDatabase(tempPath, content);
    } catch (const KelvoError &e) {
        throw KelvoError(QStringLiteral("%1: %2 (nothing written)").arg(targetPath, e.message()));
    }

    // Temporary files are private to the owner; a bank is read by whoever runs the program.
    const QFile::Permissions permissions = target.exists()
        ? QFile::permissions(targetPath)
        : (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The new file takes the existing target's permissions. For a new bank it gets read-write for
    // the owner and read for group and others.
    QFile::setPermissions(tempPath, permissions);

    // std::filesystem::rename replaces an existing target in one step.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(tempPath).toStdString()),
                            std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), ec);
    if (ec)
        throw KelvoError(QStringLiteral("%1: cannot move the new bank into place: %2 (nothing written)")
                             .arg(targetPath, QString::fromStdString(ec.message())));
    // The file now lives at the target path, so auto-removal is turned off.
    temp.setAutoRemove(false);
}
