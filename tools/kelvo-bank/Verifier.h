#pragma once

#include "Finding.h"
#include "VerifyCase.h"

#include <QString>
#include <vector>

// Proves a question's verify block with Mono's C# compiler held to C# 2.0
// (`mcs -langversion:ISO-2`) and, when the block asks what the program does, by running
// it with `mono` under a time limit. Each question is built in a temporary folder of its
// own. verify() keeps no state, so questions can be verified on several threads at once.
class Verifier
{
public:
    explicit Verifier(int runLimitMs = 5000) : m_runLimitMs(runLimitMs) {}

    // An empty text when mcs and mono can be started, else what to install.
    static QString missingTools();

    std::vector<Finding> verify(const VerifyCase &c) const;

    // How an option's caption and the program's output are compared: the markers taken
    // out, runs of white space (line breaks too) made one space, both ends trimmed.
    static QString comparable(const QString &text);
    // The options of an answers text: their comparable captions and which are marked right.
    struct Option
    {
        QString caption;
        bool right = false;
    };
    static QList<Option> options(const QString &answers);

private:
    int m_runLimitMs;
};
