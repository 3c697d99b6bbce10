#pragma once

#include <source/SourceDocument.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One option of a question brought in from another quiz format.
struct ImportedOption
{
    QString text;                  // may hold line breaks: the extra lines become continuation lines
    double grade = 0;              // percent of the question's grade: 100 full, negative a penalty
    std::optional<int> expected;   // a number box expecting this number
};

struct ImportedQuestion
{
    QString title;
    QString text;
    QString code;
    QString notes;
    bool multiple = false;   // check boxes rather than radio buttons
    std::vector<ImportedOption> options;
    QString idNumber;   // Moodle's id number ([id:...] in GIFT)
    QStringList tags;
};

// Gathers imported questions into tests and keeps one message line per question that could
// not be imported and per question that was imported with a change. As Moodle saves a
// multiple-choice question, options with an empty text are dropped. An option is right
// when its grade is positive in a question that takes several answers, and only at the
// full grade in a single-choice one (a partial grade there is dropped, with a note).
//
// A file that kelvo-bank exported carries its questions' ids and tests: its questions keep
// their ids (the id number) and come back in the file's order, in the tests their tags
// "kelvo-test:ID:NAME" name, at the places their tags "kelvo-at:TEST:N" give (N orders the
// link rows); "kelvo-null:FIELD" and "kelvo-empty:FIELD" say which cells were NULL or
// empty. A question of such a file without tags (added in Moodle) goes to a new test named
// after its category, with a new id. A file without such tags is read as Moodle's own:
// one test per category, in the order the categories first appear, new ids.
class ImportCollector
{
public:
    ImportCollector(const QString &fileName, const QString &defaultTestName);

    void add(const QString &category, const ImportedQuestion &question, int line);
    void skip(int line, const QString &name, const QString &reason);
    void note(int line, const QString &name, const QString &what);

    SourceDocument document(const QString &format) const;
    // Skips and notes, one line each, in the order of the file (after document(), its notes too).
    QStringList messages() const { return m_messages + m_documentNotes; }
    int skippedCount() const { return m_skippedCount; }
    int importedCount() const { return m_imported; }

private:
    struct Entry
    {
        QString category;
        QuestionRow row;
        QString idNumber;
        QStringList tags;
        int line = 0;
    };
    SourceDocument plainDocument() const;
    SourceDocument taggedDocument() const;

    QString m_fileName;
    QString m_defaultTestName;
    std::vector<Entry> m_entries;
    mutable QStringList m_documentNotes;
    QStringList m_messages;
    int m_skippedCount = 0;
    int m_imported = 0;
};

// "$course$/top/C# 2.0/Generics" -> "C# 2.0/Generics": the path without the system's
// context and "top" parts ("//" stands for a "/" inside a name).
QString categoryToTestName(const QString &category);

// A title for a question that has none: the first line of its text, shortened.
QString titleFromText(const QString &text);
