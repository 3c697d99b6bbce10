#include "VerifyCommand.h"

#include "Commands.h"
#include "Console.h"
#include "KelvoError.h"
#include "Verifier.h"
#include "VerifySource.h"

#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>

int verifySourceFile(const QString &path, const VerifyOptions &options)
{
    VerifySource::Result source;
    try {
        source = VerifySource::loadFile(path);
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }
    const QString missing = Verifier::missingTools();
    if (!missing.isEmpty()) {
        printError(QStringLiteral("kelvo-bank verify: %1").arg(missing));
        return ExitStatus::Usage;
    }

    // Every question in its own task; the findings are printed in source order afterwards.
    const Verifier verifier;
    std::vector<std::vector<Finding>> results(source.cases.size());
    QThreadPool pool;
    pool.setMaxThreadCount(options.jobs);
    for (size_t i = 0; i < source.cases.size(); ++i)
        pool.start([&, i] { results[i] = verifier.verify(source.cases[i]); });
    pool.waitForDone();

    int failed = 0;
    std::vector<Finding> unreadable = source.errors;
    if (options.strict)
        unreadable.insert(unreadable.end(), source.unverified.begin(), source.unverified.end());
    std::sort(unreadable.begin(), unreadable.end(),
              [](const Finding &a, const Finding &b) { return a.mark.line < b.mark.line; });
    for (const Finding &f : unreadable)
        printResult(f.format(path));
    for (const std::vector<Finding> &findings : results) {
        for (const Finding &f : findings)
            printResult(f.format(path));
        if (!findings.empty())
            ++failed;
    }
    const int verified = int(source.cases.size()) - failed;
    if (options.verbose)
        printError(QStringLiteral("%1: %2 question(s): %3 verified, %4 failed, %5 without a verify block")
                       .arg(path).arg(source.questions).arg(verified).arg(failed + int(source.errors.size()))
                       .arg(source.questions - int(source.cases.size()) - int(source.errors.size())));
    return failed > 0 || !unreadable.empty() ? ExitStatus::Problems : ExitStatus::Ok;
}
