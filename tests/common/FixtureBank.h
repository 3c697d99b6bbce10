#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// Small banks for tests, written by the bank layer's writer (the program itself never
// writes). The schema is the program's; rows are inserted in the order given, so stored
// order = the order of these vectors. A QVariant() value writes NULL.
struct FixtureTest
{
    QVariant id;
    QVariant name;
};

struct FixtureQuestion
{
    QVariant id;
    QVariant question;   // the code
    QVariant qType = 0;
    QVariant answers;
    QVariant notes;
    QVariant title;
    QVariant textQuestion;
};

struct FixtureLink
{
    QVariant testId;
    QVariant questionId;
};

struct FixtureBank
{
    QVector<FixtureTest> tests;
    QVector<FixtureQuestion> questions;
    QVector<FixtureLink> links;

    // Writes the bank to `path` (replacing any file there). Returns false and fills
    // `error` on failure. `extraSql` statements run after the rows are written (to damage
    // the schema on purpose, for instance).
    bool write(const QString &path, QString *error = nullptr, const QStringList &extraSql = {}) const;
};

// Runs statements on a writable connection to an existing or new SQLite file.
bool execSqlOnFile(const QString &path, const QStringList &statements, QString *error = nullptr);

// sha256 of a file's bytes, hex; empty when it cannot be read.
QByteArray fileSha256(const QString &path);
