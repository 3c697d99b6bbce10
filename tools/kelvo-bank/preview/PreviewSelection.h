#pragma once

#include <source/BankContent.h>

#include <QString>

#include <optional>

// What a preview shows, chosen from a bank's or source's rows: a whole test (the one asked
// for, else the first), or one question as a test of its own. No widgets: the rows, the
// test to start and the caption the window gets.
struct PreviewSelection
{
    BankContent bank;   // the rows of the temporary bank
    int testId = 0;     // the test the window starts
    QString caption;    // the window's caption, as the catalogue would give it
    QString what;       // "test 1 'First steps' (2 questions)", for messages
    QString error;      // why there is nothing to show; the rest is unset then

    static PreviewSelection choose(const BankContent &content, std::optional<qint64> testId,
                                   std::optional<qint64> questionId);
};
