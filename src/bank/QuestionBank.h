#pragma once

#include "BankDatabase.h"
#include "BankQuery.h"
#include "BankTable.h"

#include <QString>
#include <QVector>

#include <optional>

// A test of the catalogue. `id` is missing when the row's id could not be read as an
// integer: such a test is listed but cannot be started.
struct TestEntry
{
    std::optional<int> id;
    QString name;
};

// The catalogue's tests in stored order. When reading stopped at a failure, `tests` holds
// the rows read before it (the failing row last, without an id, when only its id was bad)
// and `error` says what failed; otherwise `error` is empty.
struct TestList
{
    QVector<TestEntry> tests;
    QString error;
};

// A question of a test, as its link row holds it: `text` is the id as text (empty for a
// null), `id` its value when that text is an integer.
struct QuestionLink
{
    std::optional<int> id;
    QString text;
};

// A question found by its id, every column by name.
struct QuestionRecord
{
    int id = 0;
    QString question;   // the C# code
    int qType = 0;
    QString answers;
    QString notes;
    QString title;
    QString textQuestion;
};

// The question bank as the program reads it: opened once, then three reads that return
// values. Its components keep the names the windows have always given them.
class QuestionBank
{
public:
    QuestionBank();
    QuestionBank(const QuestionBank &) = delete;
    QuestionBank &operator=(const QuestionBank &) = delete;

    // Opens the file read-only, then checks the tables Questions and Test, in that order.
    // Throws KelvoError naming the file (and the table); a failing step stops the rest.
    void open(const QString &path);
    // Closes everything; does nothing for what is not open.
    void close();
    bool isOpen() const { return ABSDatabase1.connected(); }
    QString fileName() const { return ABSDatabase1.fileName(); }

    // The catalogue: every row of Test in stored order. Never throws; see TestList.
    TestList tests();
    // The questions of a test, in the stored order of its link rows; a question linked
    // twice comes twice. Throws KelvoError naming the file and the table.
    QVector<QuestionLink> questionIds(int testId);
    // The question with this id, or nothing. Throws KelvoError naming the file, the table,
    // the column and the question when a column cannot be read (a qType that is no integer).
    std::optional<QuestionRecord> question(int id);

    BankDatabase ABSDatabase1;
    BankTable tblQuestions;
    BankTable tblTest;
    BankQuery qyrGetQuestions;
};
