/*
 * Runs verify over one source file. It loads the file's cases, checks that the outside tools are
 * present, and refuses to run when the sandbox cannot start. It also sanity-checks the compiler
 * before any case runs. Each case is verified in its own pool task that writes only its own slot
 * of results. A single pass afterwards tallies proved marks and numbers, optionally tests mutants
 * of each key, and gathers the findings. These are printed in line order with the totals, and any
 * error-severity finding gives the problems status.
 */
#include "VerifyCommand.h"

#include "Commands.h"

#include <core/KelvoError.h>

#include <console/Console.h>
#include <verify/CompileServer.h>
#include <verify/Sandbox.h>
#include <verify/TerminalText.h>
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
    // A bank's code is a colleague's program: without the sandbox it would run with the
    // author's rights, so verify runs none of it unless told to.
    Sandbox::setUnsandboxed(options.noSandbox);
    // The sandbox matters only when there are cases to run, since a source without verify blocks
    // runs no code. When the sandbox itself is available, hiddenToolReason is asked about mcs and
    // mono, and the first non-empty reason stops the run.
    if (!options.noSandbox && !source.cases.empty()) {
        QString why = Sandbox::unavailableReason();
        if (why.isEmpty())
            why = Sandbox::hiddenToolReason({QStringLiteral("mcs"), QStringLiteral("mono")});
        if (!why.isEmpty()) {
            printError(QStringLiteral("kelvo-bank verify: the sandbox cannot start, so no code of the bank is run: %1. "
                                      "For a bank you trust, --no-sandbox runs its code with your rights.")
                           .arg(why));
            return ExitStatus::Usage;
        }
    }
    if (options.noSandbox)
        printError(QStringLiteral("kelvo-bank verify: --no-sandbox: the bank's code runs with your rights, "
                                  "limited only in time, size and its own process group"));

    // A compiler that cannot build a known-good program would fail every question alike.
    Verifier verifier;
    std::unique_ptr<CompileServer> server;
    if (!source.cases.empty()) {
        const QString broken = verifier.sanityCheck();
        if (!broken.isEmpty()) {
            printError(QStringLiteral("kelvo-bank verify: %1").arg(broken));
            return ExitStatus::Usage;
        }
        // Units compiled many to a compiler process; where none can be made, one mcs each.
        QString why;
        // create fills why when it returns null. Having no server is not an error: the verifier
        // then compiles each unit alone, and only --verbose reports it.
        server = CompileServer::create(&why);
        if (server)
            verifier.setCompileServer(server.get());
        else if (options.verbose)
            printError(QStringLiteral("kelvo-bank verify: compiling one unit per mcs run (%1)").arg(why));
    }

    // Every question in its own task; the findings are printed in source order afterwards.
    std::vector<Verifier::Outcome> results(source.cases.size());
    // A local pool, so its thread count is exactly options.jobs and waitForDone waits only for
    // these tasks. The tasks capture results, source and verifier by reference, which works
    // because all three outlive waitForDone.
    QThreadPool pool;
    pool.setMaxThreadCount(options.jobs);
    for (size_t i = 0; i < source.cases.size(); ++i)
        pool.start([&, i] {
            // A task that starts after a stop was requested leaves its Outcome
            // default-constructed; the function then returns before any result is read.
            if (!Sandbox::stopRequested())
                results[i] = verifier.verify(source.cases[i], options.strict);
        });
    pool.waitForDone();
    if (options.verbose && server)
        printError(
            QStringLiteral("kelvo-bank verify: %1 unit(s) compiled by the compile server, %2 alone; %3 program(s) run; "
                           "processes bounded by %4")
                .arg(server->unitsServed())
                .arg(server->unitsAlone())
                .arg(Verifier::programsRun())
                .arg(Sandbox::boundsDescription()));
    // Uses the shell convention of 128 plus the signal number, e.g. 130 for signal 2.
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
        if (std::any_of(r.findings.begin(), r.findings.end(),
                        [](const Finding &f) { return f.severity == Finding::Error; }))
            ++failed;
        // When the case was not judged, its key is proved against no observations at all.
        const Verifier::Proof proof = r.judged ? r.proof : Verifier::prove(r.key, {});
        const QList<Verifier::Key> key = Verifier::keyOf(c.answers);
        // Every key entry counts as a mark, and each entry with an expected value also counts as a
        // number. For example, three entries with one expected value add 3 marks and 1 number.
        int options_ = int(key.size()), boxes = 0;
        for (const Verifier::Key &k : key)
            boxes += k.expected ? 1 : 0;
        marks += options_;
        numbers += boxes;
        provedMarks += proof.provedMarks;
        provedNumbers += proof.provedNumbers;
        if (options.verbose)
            printError(QStringLiteral("%1:%2: %3: %4 of %5 marks and %6 of %7 numbers proved")
                           .arg(path)
                           .arg(c.verifyMark.line)
                           .arg(VerifyCase::subjectFor(c.title))
                           .arg(proof.provedMarks)
                           .arg(options_)
                           .arg(proof.provedNumbers)
                           .arg(boxes));
        // Mutants are tried only on a case that holds. A mutant survives when proving its key
        // against the case's observations finds no contradiction, and each survivor is added as an
        // error.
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
    std::stable_sort(all.begin(), all.end(),
                     [](const Finding &a, const Finding &b) { return a.mark.line < b.mark.line; });
    // Messages quote what programs printed: nothing of it may steer the terminal.
    for (const Finding &f : all)
        printResult(TerminalText::escaped(f.format(path)));

    printError(QStringLiteral("%1: %2 of %3 marks and %4 of %5 numbers proved")
                   .arg(path)
                   .arg(provedMarks)
                   .arg(marks)
                   .arg(provedNumbers)
                   .arg(numbers));
    if (options.mutants)
        printError(QStringLiteral("%1: %2 mutant(s), %3 surviving").arg(path).arg(mutantCount).arg(survivors));
    // verified counts cases with no error finding, and the failed total also adds load errors. The
    // remainder is the questions with no verify block: e.g. 10 questions, 7 cases and 1 load error
    // leave 2.
    const int verified = int(source.cases.size()) - failed;
    if (options.verbose)
        printError(QStringLiteral("%1: %2 question(s): %3 verified, %4 failed, %5 without a verify block")
                       .arg(path)
                       .arg(source.questions)
                       .arg(verified)
                       .arg(failed + int(source.errors.size()))
                       .arg(source.questions - int(source.cases.size()) - int(source.errors.size())));
    // Warnings (a mark or number not proved, without --strict) do not fail the run.
    const bool errors =
        std::any_of(all.begin(), all.end(), [](const Finding &f) { return f.severity == Finding::Error; });
    // A surviving mutant always fails the run, because it is added as an error.
    return errors ? ExitStatus::Problems : ExitStatus::Ok;
}
