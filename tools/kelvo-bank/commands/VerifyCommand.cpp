#include "VerifyCommand.h"

#include "Commands.h"
#include <console/Console.h>
#include <core/KelvoError.h>
#include <verify/Sandbox.h>
#include <verify/Verifier.h>
#include <verify/VerifySource.h>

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
    Sandbox::installSignalHandlers();
    if (Sandbox::takeFallbackWarning())
        printError(QStringLiteral("kelvo-bank verify: bubblewrap (bwrap) cannot run here; the programs run without its "
                                  "read-only system and network cut, only in their own process group with limits"));

    // A compiler that cannot build a known-good program would fail every question alike.
    const Verifier verifier;
    if (!source.cases.empty()) {
        const QString broken = verifier.sanityCheck();
        if (!broken.isEmpty()) {
            printError(QStringLiteral("kelvo-bank verify: %1").arg(broken));
            return ExitStatus::Usage;
        }
    }

    // Every question in its own task; the findings are printed in source order afterwards.
    std::vector<Verifier::Outcome> results(source.cases.size());
    QThreadPool pool;
    pool.setMaxThreadCount(options.jobs);
    for (size_t i = 0; i < source.cases.size(); ++i)
        pool.start([&, i] {
            if (!Sandbox::stopRequested())
                results[i] = verifier.verify(source.cases[i], options.strict);
        });
    pool.waitForDone();
    if (Sandbox::stopRequested())
        return 128 + Sandbox::stopSignal();

    std::vector<Finding> all = source.errors;
    if (options.strict)
        all.insert(all.end(), source.unverified.begin(), source.unverified.end());
    int failed = 0, marks = 0, provedMarks = 0, numbers = 0, provedNumbers = 0, mutantCount = 0, survivors = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        const VerifyCase &c = source.cases[i];
        const Verifier::Outcome &r = results[i];
        all.insert(all.end(), r.findings.begin(), r.findings.end());
        if (std::any_of(r.findings.begin(), r.findings.end(), [](const Finding &f) { return f.severity == Finding::Error; }))
            ++failed;
        const Verifier::Proof proof = r.judged ? r.proof : Verifier::prove(r.key, {});
        const QList<Verifier::Key> key = Verifier::keyOf(c.answers);
        int options_ = int(key.size()), boxes = 0;
        for (const Verifier::Key &k : key)
            boxes += k.expected ? 1 : 0;
        marks += options_;
        numbers += boxes;
        provedMarks += proof.provedMarks;
        provedNumbers += proof.provedNumbers;
        if (options.verbose)
            printError(QStringLiteral("%1:%2: %3: %4 of %5 marks and %6 of %7 numbers proved")
                           .arg(path).arg(c.verifyMark.line).arg(VerifyCase::subjectFor(c.title))
                           .arg(proof.provedMarks).arg(options_).arg(proof.provedNumbers).arg(boxes));
        if (options.mutants && r.holds) {
            // Marks and numbers do not change the code: the observations serve every mutant.
            for (const Verifier::Mutant &m : Verifier::mutants(r.key, c.type == QLatin1String("multiple"))) {
                ++mutantCount;
                if (!Verifier::prove(m.key, r.observed).contradictions.empty())
                    continue;
                ++survivors;
                all.push_back(Finding{Finding::Error, VerifyCase::subjectFor(c.title),
                                      QStringLiteral("a mutant passes: %1").arg(m.what), c.verifyMark});
            }
        }
    }
    // Errors and findings in source order.
    std::stable_sort(all.begin(), all.end(), [](const Finding &a, const Finding &b) { return a.mark.line < b.mark.line; });
    for (const Finding &f : all)
        printResult(f.format(path));

    printError(QStringLiteral("%1: %2 of %3 marks and %4 of %5 numbers proved").arg(path).arg(provedMarks).arg(marks)
                   .arg(provedNumbers).arg(numbers));
    if (options.mutants)
        printError(QStringLiteral("%1: %2 mutant(s), %3 surviving").arg(path).arg(mutantCount).arg(survivors));
    const int verified = int(source.cases.size()) - failed;
    if (options.verbose)
        printError(QStringLiteral("%1: %2 question(s): %3 verified, %4 failed, %5 without a verify block")
                       .arg(path).arg(source.questions).arg(verified).arg(failed + int(source.errors.size()))
                       .arg(source.questions - int(source.cases.size()) - int(source.errors.size())));
    // Warnings (a mark or number not proved, without --strict) do not fail the run.
    const bool errors = std::any_of(all.begin(), all.end(), [](const Finding &f) { return f.severity == Finding::Error; });
    return errors ? ExitStatus::Problems : ExitStatus::Ok;
}
