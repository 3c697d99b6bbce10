#pragma once

#include "BankContent.h"
#include "Finding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace YAML {
class Node;
}

// Reads a YAML source into the rows of a bank:
//  - Questions: the top-level `questions:` list first, then the questions written out
//    inside tests, in the order they appear;
//  - Test: the `tests:` list in order;
//  - tests (links): per test, its `questions:` items in order, test after test; or the
//    `links:` list as it stands.
// Ids given are kept; a row without one gets the next free id (the highest id used in
// its table plus one, then plus two, ... in row order).
class SourceLoader
{
public:
    struct Result
    {
        BankContent content;
        std::vector<Finding> errors;   // each with the file position of the fault
    };

    // Throws KelvoError ("FILE: ..." or "FILE:LINE:COLUMN: ...") when the file cannot be
    // read, is not UTF-8 or is not YAML at all.
    static Result loadFile(const QString &path);
    static Result loadText(const QByteArray &yaml, const QString &fileName);

private:
    explicit SourceLoader(const QString &fileName)
        : m_fileName(fileName)
    {
    }

    struct PendingItem
    {
        int testIndex = 0;
        bool isReference = false;
        qint64 referencedId = 0;
        int questionIndex = -1;   // for a question written out in place
        SourceMark mark;
    };

    void loadRoot(const YAML::Node &root);
    void loadQuestion(const YAML::Node &node);
    void loadAnswers(const YAML::Node &value, QuestionRow &row);
    void loadTest(const YAML::Node &node, bool linksGiven);
    void loadLinks(const YAML::Node &node);
    void assignIds();
    void resolveItems();

    void error(const YAML::Node &node, const QString &message);
    void error(const SourceMark &mark, const QString &message);
    bool readInteger(const YAML::Node &node, const QString &what, qint64 &value);
    QVariant readText(const YAML::Node &node, const QString &what);

    QString m_fileName;
    QStringList m_lines;   // the source's text, to see how a value is written
    Result m_result;
    std::vector<PendingItem> m_items;
    std::vector<LinkRow> m_givenLinks;
    bool m_linksGiven = false;
};
