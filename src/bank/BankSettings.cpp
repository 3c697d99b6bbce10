#include "BankSettings.h"

#include <QFileInfo>

const QString &BankSettings::testTable()
{
    static const QString name = QStringLiteral("Test");
    return name;
}

const QString &BankSettings::questionsTable()
{
    static const QString name = QStringLiteral("Questions");
    return name;
}

const QString &BankSettings::linkTable()
{
    static const QString name = QStringLiteral("tests");
    return name;
}

const QStringList &BankSettings::testColumns()
{
    static const QStringList columns = {QStringLiteral("id"), QStringLiteral("name")};
    return columns;
}

const QStringList &BankSettings::questionsColumns()
{
    static const QStringList columns = {
        QStringLiteral("id"),    QStringLiteral("question"), QStringLiteral("qType"),
        QStringLiteral("answers"), QStringLiteral("notes"),  QStringLiteral("title"),
        QStringLiteral("textQuestion")};
    return columns;
}

const QStringList &BankSettings::linkColumns()
{
    static const QStringList columns = {QStringLiteral("testId"), QStringLiteral("questionId")};
    return columns;
}

QString BankSettings::bankPathBeside(const QString &executableFilePath)
{
    // The folder is cut at the last separator and keeps it; a bare program name means
    // the current folder, made absolute so that error messages show where we looked.
    QString folder = QFileInfo(executableFilePath).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QLatin1String(kFileName);
}
