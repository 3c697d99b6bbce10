/*
 * Gathers every finding for one YAML source: the loader's errors first, then the checks of the
 * content it loaded, then the verify reader's errors that the loader did not already report.
 * errors() and warnings() split the list by severity.
 */
#include "SourceCheck.h"

#include "VerifySource.h"

#include <source/BankChecks.h>
#include <source/SourceLoader.h>

#include <algorithm>

int SourceCheck::Result::errors() const
{
    return int(
        std::count_if(findings.begin(), findings.end(), [](const Finding &f) { return f.severity == Finding::Error; }));
}

int SourceCheck::Result::warnings() const
{
    return int(findings.size()) - errors();
}

SourceCheck::Result SourceCheck::run(const QString &path)
{
    SourceLoader::Result loaded = SourceLoader::loadFile(path);
    Result result;
    result.findings = loaded.errors;
    for (const Finding &f : checkContent(loaded.content))
        result.findings.push_back(f);
    // The verify reader repeats the loader's errors among its own: each is said once.
    for (const Finding &f : VerifySource::loadFile(path).errors) {
        // A finding counts as already said only when its message, line and column all match a
        // loader error; the same message at another place is kept.
        const bool said = std::any_of(loaded.errors.begin(), loaded.errors.end(), [&f](const Finding &e) {
            return e.message == f.message && e.mark.line == f.mark.line && e.mark.column == f.mark.column;
        });
        if (!said)
            result.findings.push_back(f);
    }
    // The content is moved out only after the loop, since every finding before it has been taken
    // from loaded.
    result.content = std::move(loaded.content);
    return result;
}
