#pragma once

#include <QString>

struct VerifyOptions
{
    int jobs = 1;          // questions compiled at a time
    bool strict = false;   // a question without a verify block is a finding too
    bool verbose = false;  // a summary line on stderr
};

// Proves every question's verify block of the source at `path` with the C# 2.0 compiler,
// printing one line per finding. Returns the tool's exit status.
int verifySourceFile(const QString &path, const VerifyOptions &options);
