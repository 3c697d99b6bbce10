#pragma once

#include <source/BankContent.h>
#include <source/Finding.h>

#include <QString>

#include <vector>

// What `kelvo-bank check` finds in a YAML source: the loader's errors (each with its line),
// the checks of the rows it gives, and verify blocks that verify could not read (a misspelt
// key, `wrap: mian`), which would otherwise wait until verify runs. build and install refuse
// a source on the same errors, so that a source passes all three or none.
class SourceCheck
{
public:
    struct Result
    {
        BankContent content;
        std::vector<Finding> findings;   // loader errors, row checks, verify blocks, in that order
        int errors() const;
        int warnings() const;
    };

    // Throws KelvoError ("FILE: ..." or "FILE:LINE:COLUMN: ...") when the file cannot be
    // read, is not UTF-8 or is not YAML at all.
    static Result run(const QString &path);
};
