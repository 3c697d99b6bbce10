#pragma once

#include "BankContent.h"
#include "Finding.h"

#include <vector>

struct BankReadResult
{
    BankContent content;
    // A schema that differs from the program's, and cells a source cannot carry
    // (binary data or text that is not UTF-8). All are errors.
    std::vector<Finding> problems;
    // False when a table or column is missing: then no rows were read.
    bool rowsRead = false;
};

// Reads every row of a bank file in stored order, through a read-only connection that
// can neither create nor change the file. Throws KelvoError naming the file when it is
// missing, cannot be opened or is not an SQLite database.
BankReadResult readBankFile(const QString &path);
