#pragma once

#include "VerifyCase.h"

#include <source/Finding.h>

#include <QString>

#include <vector>

namespace YAML {
class Node;
}

// Reads the questions of a YAML source that carry a `verify:` block, top-level ones first,
// then those written out in the tests. The rest of the source is check's business.
class VerifySource
{
public:
    struct Result
    {
        std::vector<VerifyCase> cases;
        std::vector<Finding> errors;       // verify blocks that cannot be understood
        int questions = 0;                 // every question, with or without a verify block
        std::vector<Finding> unverified;   // one per question without a verify block
    };

    // Throws KelvoError when the file cannot be read or is not YAML.
    static Result loadFile(const QString &path);

private:
    void readQuestion(const YAML::Node &question);
    void readVerify(const YAML::Node &verify, VerifyCase &c);
    void readOptions(const YAML::Node &list, VerifyCase &c);
    void error(const YAML::Node &node, const QString &subject, const QString &message);

    QStringList m_lines;   // the source's lines, to find where a code block begins
    Result m_result;
};
