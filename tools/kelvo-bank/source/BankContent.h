#pragma once

#include <QString>
#include <QVariant>

#include <vector>

// Where a row came from in a YAML source (1-based); line 0 for rows read from a bank.
struct SourceMark
{
    int line = 0;
    int column = 0;
    bool isValid() const { return line > 0; }
};

// The rows of a bank, table by table, in stored order. A cell is a null QVariant for
// NULL, a qlonglong for an integer and a QString for text.
struct QuestionRow
{
    QVariant id;
    QVariant code;   // column `question`: the C# source shown in the code viewer
    QVariant qType;
    QVariant answers;
    QVariant notes;
    QVariant title;
    QVariant text;   // column `textQuestion`: the question text above the code
    SourceMark mark;
    // Set by the source loader when it has reported the key as wrong already: the checks
    // leave it alone rather than report the same mistake again as its consequence.
    bool typeReported = false;
    bool answersReported = false;
};

struct TestRow
{
    QVariant id;
    QVariant name;
    SourceMark mark;
};

struct LinkRow
{
    QVariant testId;
    QVariant questionId;
    SourceMark mark;
};

struct BankContent
{
    std::vector<TestRow> tests;
    std::vector<QuestionRow> questions;
    std::vector<LinkRow> links;
};

// "question 12", or "question row 3" when the row has no usable id.
QString questionSubject(const QuestionRow &row, int rowIndex);
QString testSubject(const TestRow &row, int rowIndex);
// A cell's integer, when it holds one.
bool cellInt(const QVariant &cell, qint64 &value);
