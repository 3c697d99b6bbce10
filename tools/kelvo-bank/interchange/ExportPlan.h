#pragma once

#include <source/BankContent.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The questions of a bank as another quiz system receives them: each question once, in
// the bank's stored order, with its id and its place in every test as tags, in the
// category of its first test (questions in no test in a category of their own). Questions
// that the chosen format cannot hold the same way are left out, one message line each.
struct ExportedOption
{
    QStringList lines;   // the caption's lines
    bool right = false;
    std::optional<int> expected;   // a number box expecting this number
};

struct ExportedQuestion
{
    qint64 id = 0;
    QString name;   // the title as stored ("" for an empty or NULL one)
    QString text;   // the question text, as stored
    QString code;
    QString notes;           // the explanation
    bool multiple = false;   // check boxes: the right options share the full grade
    std::vector<ExportedOption> options;
    QString category;   // the name of the category it is written in
    // "kelvo-test:3:Generics", "kelvo-at:3:17", "kelvo-null:title": what the import needs to
    // give the same rows back.
    QStringList tags;

    bool hasNumberBoxes() const;
};

class ExportPlan
{
public:
    enum class Format { Gift, MoodleXml };

    static ExportPlan fromContent(const BankContent &content, const QString &fileName, Format format);

    int exportedCount() const { return int(questions.size()); }
    int categoryCount() const;

    std::vector<ExportedQuestion> questions;
    QStringList skipped;   // "FILE[:LINE]: skipped question 12 'Title' (test 'Name'): reason"
    int skippedQuestions = 0;
    QStringList notes;   // what is written some other way than the reader may expect
};

// The category of the questions that stand in no test.
QString noTestCategoryName();

// A test's name as part of a tag: '%', what a tag cannot hold ('[', ']', '\', ',', '<',
// '>', '`', '"', control characters, white space other than single inner spaces) and
// letters that have a lower case (Moodle matches tags without regard to case) as %XX of
// their UTF-8 bytes.
QString tagEncode(const QString &name);

// Moodle keeps this many characters of a tag (TAG_MAX_LENGTH) and cuts the rest.
constexpr qsizetype kTagMaxLength = 255;

// The tags that carry a test's id and name, none longer than Moodle keeps:
// "kelvo-test:ID:NAME", and for a name too long for one tag "kelvo-name:ID:2:REST", ...
QStringList testNameTags(qint64 testId, const QString &name);
QString tagDecode(const QString &text);

// The share of the full grade for each of `rightCount` right options of a multiple-choice
// question, as Moodle writes it ("50", "33.33333"); empty when no grade of Moodle's list
// shares 100% that way.
QString moodleGradeShare(int rightCount);
