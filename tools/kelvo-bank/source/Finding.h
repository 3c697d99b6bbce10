#pragma once

#include "BankContent.h"

#include <QString>

// One thing found wrong with a bank or a source: what it is about ("question 12",
// "test 3", "table Questions") and what is wrong.
struct Finding
{
    enum Severity { Error, Warning };

    Severity severity = Error;
    QString subject;
    QString message;
    SourceMark mark;   // set for findings about a YAML source

    // "FILE[:LINE:COLUMN]: error: SUBJECT: MESSAGE", the one line the tool prints.
    QString format(const QString &fileName) const;
};
