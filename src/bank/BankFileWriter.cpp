/*
 * Builds a new bank in a temporary file beside the target and moves it over the target only when
 * commit() succeeds. The constructor resolves a symbolic-link target, checks the folder, creates
 * the temporary file, opens it with SQLite, begins one transaction, creates the schema and
 * prepares one reusable insert per table. addTest, addQuestion and addLink each bind and step one
 * row into that transaction. commit() finalizes the inserts, commits, closes the connection, sets
 * the file's permissions and renames it over the target; any earlier exit leaves the temporary
 * file to QTemporaryFile's removal and the target untouched.
 */
#include "BankFileWriter.h"

#include "BankSchema.h"
#include "SqliteError.h"

#include <core/KelvoError.h>

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// "INSERT INTO t (a, b) VALUES (?, ?)" for a table of the schema.
QString insertStatement(const QString &table, const QStringList &columns)
{
    // One "?" per column, so the two link columns give "?, ?"; the table and column names are
    // pasted unquoted, and the callers in this file pass only BankSchema's fixed names.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The statement is reset first because the previous row left it stepped; SQLite numbers parameters
// from 1, so value i binds to position i + 1.
void insert(SqliteStatement &statement, const QVariantList &values)
{
    statement.reset();
    for (int i = 0; i < values.size(); ++i)
        statement.bindValue(i + 1, values.at(i));
    statement.step();
}

}   // namespace

namespace {

// Every output of ours follows a symbolic link to a file and replaces the file it points to,
// keeping the link; a link to nothing is refused rather than turned into a file.
QString resolvedTarget(const QString &targetPath)
{
    // A plain path is returned as given, existing or not; only a symbolic link is followed.
    const QFileInfo info(targetPath);
    if (!info.isSymLink())
        return targetPath;
    // QFileInfo::exists follows the link, so it is false for a link whose target is missing.
    if (!info.exists())
        throw KelvoError(QStringLiteral("%1: is a symlink to nothing; refusing to replace it").arg(targetPath));
    // canonicalFilePath resolves every link in the chain, so the temporary file is made beside the
    // real file and the rename replaces that file while the link itself stays.
    return info.canonicalFilePath();
}

}   // namespace

BankFileWriter::BankFileWriter(const QString &targetPath)
    : m_targetPath(resolvedTarget(targetPath))
{
    // m_targetPath is the resolved file, but the messages below name the path the caller gave.
    const QFileInfo target(m_targetPath);
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        throw KelvoError(QStringLiteral("%1: the folder %2 does not exist").arg(targetPath, folder.path()));
    // A folder or other non-file at the target is refused here rather than at the final rename.
    if (target.exists() && !target.isFile())
        throw KelvoError(QStringLiteral("%1: exists and is not a file").arg(targetPath));

    // Same folder as the target, so the final rename stays on one file system; QTemporaryFile
    // replaces the XXXXXX with unique characters, and the leading dot hides the file.
    m_temp.setFileTemplate(folder.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!m_temp.open())
        throw KelvoError(QStringLiteral("%1: cannot create a temporary file in %2: %3")
                             .arg(targetPath, folder.path(), m_temp.errorString()));
    // Only the name is needed, since SQLite opens the path itself; a closed QTemporaryFile keeps
    // its name and still removes the file when destroyed.
    m_temp.close();

    try {
        m_connection.open(m_temp.fileName(), SqliteConnection::Access::ReadWriteCreate);
        // The schema and every row added later go into this single transaction, which only
        // commit() ends.
        m_connection.exec(QStringLiteral("BEGIN"));
        for (const QString &statement : BankSchema::createStatements())
            m_connection.exec(statement);
        m_insertTest =
            SqliteStatement(m_connection, insertStatement(BankSchema::testTable(), BankSchema::testColumns()),
                            SqliteStatement::Lifetime::Reused);
        m_insertQuestion =
            SqliteStatement(m_connection, insertStatement(BankSchema::questionsTable(), BankSchema::questionsColumns()),
                            SqliteStatement::Lifetime::Reused);
        m_insertLink =
            SqliteStatement(m_connection, insertStatement(BankSchema::linkTable(), BankSchema::linkColumns()),
                            SqliteStatement::Lifetime::Reused);
    } catch (const SqliteError &error) {
        // When the constructor throws, the members already built are destroyed, and m_temp's
        // destruction removes the half-made file.
        throw KelvoError(
            QStringLiteral("%1: creating the schema failed: %2 (nothing written)").arg(targetPath, error.message()));
    }
}

BankFileWriter::~BankFileWriter()
{
    // Statements before the connection; QTemporaryFile then removes an uncommitted file.
    m_insertTest.finalize();
    m_insertQuestion.finalize();
    m_insertLink.finalize();
    m_connection.close();
}

void BankFileWriter::addTest(const QVariant &id, const QVariant &name)
{
    insert(m_insertTest, {id, name});
}

void BankFileWriter::addQuestion(const QVariantList &columns)
{
    insert(m_insertQuestion, columns);
}

void BankFileWriter::addLink(const QVariant &testId, const QVariant &questionId)
{
    insert(m_insertLink, {testId, questionId});
}

void BankFileWriter::commit()
{
    // The inserts are finalized before the COMMIT so the connection can be closed straight after
    // it.
    m_insertTest.finalize();
    m_insertQuestion.finalize();
    m_insertLink.finalize();
    try {
        m_connection.exec(QStringLiteral("COMMIT"));
    } catch (const SqliteError &error) {
        // The temporary file is still set to be removed, so the destructor deletes it and the
        // target is left as it was.
        throw KelvoError(QStringLiteral("%1: commit failed: %2 (nothing written)").arg(m_targetPath, error.message()));
    }
    m_connection.close();

    // Temporary files are private to the owner; a bank is read by whoever runs the program.
    const QFileInfo target(m_targetPath);
    // An existing target's permissions carry over to its replacement; a new bank gets owner
    // read-write and read for group and others.
    const QFile::Permissions permissions = target.exists()
        ? QFile::permissions(m_targetPath)
        : (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(m_temp.fileName(), permissions);

    // std::filesystem::rename replaces an existing target in one step.
    std::error_code ec;
    // QFile::encodeName gives the path in the local 8-bit encoding the file system expects;
    // absoluteFilePath covers a relative target.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(m_temp.fileName()).toStdString()),
                            std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), ec);
    if (ec)
        throw KelvoError(QStringLiteral("%1: cannot move the new bank into place: %2 (nothing written)")
                             .arg(m_targetPath, QString::fromStdString(ec.message())));
    // The file now lives under the target's name, so m_temp's destruction must not try to remove
    // the name it left.
    m_temp.setAutoRemove(false);
}
