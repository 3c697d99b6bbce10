#pragma once

#include "BankContent.h"

#include <QString>
#include <QStringList>
#include <vector>

// The questions of a bank as another quiz system receives them: one category per test,
// in the tests' stored order, each holding its questions in test order (a question in
// several tests appears once in each). Questions that a Moodle multiple-choice question
// cannot hold the same way are left out, one message line each.
struct ExportedOption
{
    QStringList lines;      // the caption's lines
    bool right = false;
};

struct ExportedQuestion
{
    QString name;           // the title
    QString text;           // the question text, trimmed as the program shows it
    QString code;
    QString notes;          // the explanation
    bool multiple = false;  // check boxes: the right options share the full grade
    std::vector<ExportedOption> options;
};

struct ExportedCategory
{
    QString name;
    std::vector<ExportedQuestion> questions;
};

class ExportPlan
{
public:
    static ExportPlan fromContent(const BankContent &content, const QString &fileName);

    int exportedCount() const;

    std::vector<ExportedCategory> categories;
    QStringList skipped;    // "FILE[:LINE]: skipped question 12 'Title' in test 'Name': reason"
};

// The share of the full grade for each of `rightCount` right options of a multiple-choice
// question, as Moodle writes it ("50", "33.33333"); empty when no grade of Moodle's list
// shares 100% that way.
QString moodleGradeShare(int rightCount);
