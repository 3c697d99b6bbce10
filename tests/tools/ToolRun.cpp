/*
 * Runs the command-line tool, or another program, as a child process and keeps its exit code and
 * UTF-8 output, and turns a bank file into comparable text rows. run finds the tool under
 * KELVO_BIN_DIR and hands over to runAt. bankRows opens the bank read-only, lists each schema
 * table's rows as typed cells, then appends the sqlite_master entries.
 */
#include "ToolRun.h"

#include <core/KelvoError.h>

#include <bank/BankSchema.h>
#include <bank/SqliteConnection.h>
#include <bank/SqliteStatement.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

QString ToolRun::toolPath()
{
    return QDir(qEnvironmentVariable("KELVO_BIN_DIR")).filePath(QStringLiteral("kelvo-bank"));
}

ToolRun ToolRun::run(const QStringList &arguments, const QString &workingDirectory,
                     const QProcessEnvironment &environment)
{
    return runAt(toolPath(), arguments, workingDirectory, environment);
}

ToolRun ToolRun::runAt(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                       const QProcessEnvironment &environment)
{
    ToolRun result;
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    // If the program cannot start, exitCode stays -1 and out stays empty, while err carries the
    // reason so a failing test shows why.
    if (!process.waitForStarted()) {
        result.err = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
        return result;
    }
    // Waits up to 120000 ms; the output read below is whatever the process had written by then.
    process.waitForFinished(120000);
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    // A crashed process reports -1 instead of its exit code, so checks expecting 0, 1 or 2 fail on
    // a crash.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QStringList bankRows(const QString &path)
{
    QStringList rows;
    SqliteConnection db;
    try {
        db.open(path, SqliteConnection::Access::ReadOnly);
    } catch (const KelvoError &) {
        // A bank that cannot be opened yields one row naming the path, so comparing two banks
        // fails visibly instead of throwing.
        return {QStringLiteral("cannot open %1").arg(path)};
    }
    for (const BankSchema::TableColumns &table : BankSchema::tables()) {
        QStringList select;
        for (const QString &c : table.columns)
            select << QStringLiteral("typeof(%1) || ':' || coalesce(CASE typeof(%1) WHEN 'text' THEN hex(%1) "
                                     "ELSE CAST(%1 AS TEXT) END, '')")
                          .arg(c);
        // A table whose query fails adds one error row, and the remaining tables are still listed.
        try {
            SqliteStatement q(
                db,
                QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(select.join(QStringLiteral(", ")), table.table));
            while (q.step()) {
                QStringList cells{table.table};
                for (int i = 0; i < table.columns.size(); ++i)
                    cells << q.columnText(i);
                rows << cells.join(u'|');
            }
        } catch (const KelvoError &e) {
            rows << QStringLiteral("%1: %2").arg(table.table, e.message());
        }
    }
    // The schema the program relies on comes along with the rows.
    try {
        // Sorted by name, with each CREATE statement's whitespace collapsed by simplified(), so
        // banks with the same schema give the same rows.
        SqliteStatement schema(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
        while (schema.step())
            rows << QStringLiteral("schema|%1|%2|%3")
                        .arg(schema.columnText(0), schema.columnText(1), schema.columnText(2).simplified());
    } catch (const KelvoError &e) {
        rows << QStringLiteral("schema: %1").arg(e.message());
    }
    return rows;
}

bool writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Any non-negative byte count from write counts as success.
    return file.write(text.toUtf8()) >= 0;
}
