#pragma once

#include <QString>

struct VerifyOptions
{
    int jobs = 1;             // questions compiled at a time
    bool strict = false;      // a question without a verify block, or a mark or number not proved, is a finding
    bool verbose = false;     // a line per question and a summary on stderr
    bool mutants = false;     // list every changed mark or number that still passes
    bool noSandbox = false;   // run the bank's code without bubblewrap (a bank the author trusts)
};

// Proves every question's verify block of the source at `path` with the C# 2.0 compiler,
// printing one line per finding. Returns the tool's exit status.
int verifySourceFile(const QString &path, const VerifyOptions &options);
