#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

QString ToolRun::toolPath()
{
    return QDir(qEnvironmentVariable("KELVO_BIN_DIR")).filePath(QStringLiteral("kelvo-bank"));
}

ToolRun ToolRun::run(const QStringList &arguments, const QString &workingDirectory, const QProcessEnvironment &environment)
{
    ToolRun result;
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(toolPath(), arguments);
    if (!process.waitForStarted()) {
        result.err = QStringLiteral("cannot start %1: %2").arg(toolPath(), process.errorString());
        return result;
    }
    process.waitForFinished(120000);
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QStringList bankRows(const QString &path)
{
    QStringList rows;
    const QString name = QStringLiteral("tool-test-rows");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            rows << QStringLiteral("cannot open %1").arg(path);
        } else {
            const QList<QPair<QString, QStringList>> tables = {
                {QStringLiteral("Test"), {QStringLiteral("id"), QStringLiteral("name")}},
                {QStringLiteral("Questions"),
                 {QStringLiteral("id"), QStringLiteral("question"), QStringLiteral("qType"), QStringLiteral("answers"),
                  QStringLiteral("notes"), QStringLiteral("title"), QStringLiteral("textQuestion")}},
                {QStringLiteral("tests"), {QStringLiteral("testId"), QStringLiteral("questionId")}},
            };
            for (const auto &table : tables) {
                QStringList select;
                for (const QString &c : table.second)
                    select << QStringLiteral("typeof(%1) || ':' || coalesce(CASE typeof(%1) WHEN 'text' THEN hex(%1) "
                                             "ELSE CAST(%1 AS TEXT) END, '')").arg(c);
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(select.join(QStringLiteral(", ")),
                                                                                     table.first))) {
                    rows << QStringLiteral("%1: %2").arg(table.first, q.lastError().text());
                    continue;
                }
                while (q.next()) {
                    QStringList cells{table.first};
                    for (int i = 0; i < table.second.size(); ++i)
                        cells << q.value(i).toString();
                    rows << cells.join(u'|');
                }
            }
            // The schema the program relies on comes along with the rows.
            QSqlQuery schema(db);
            schema.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
            while (schema.next())
                rows << QStringLiteral("schema|%1|%2|%3").arg(schema.value(0).toString(), schema.value(1).toString(),
                                                             schema.value(2).toString().simplified());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

bool writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}
