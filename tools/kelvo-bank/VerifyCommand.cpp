/*
 * Runs the verify subcommand. It parses its own arguments, loads the source's verify cases and
 * stops with the usage status when mcs or mono is missing. It then verifies every case on a thread
 * pool of --jobs threads and prints the findings in source order on stdout. Findings of blocks
 * that cannot be read come first, sorted by line, and with --strict so do those of questions
 * without a block. The exit status reports problems when any of these was printed.
 */
#include "VerifyCommand.h"

#include "Commands.h"
#include "Console.h"
#include "KelvoError.h"
#include "Verifier.h"
#include "VerifySource.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>

namespace {

// --help writes this text unchanged to standard output.
const char *const kVerifyHelp =
    "Usage: kelvo-bank verify SOURCE.yaml [--jobs N] [--strict] [--verbose]\n"
    "\n"
    "Proves each question's verify: block with the C# 2.0 compiler (Debian's\n"
    "mono-mcs, run as mcs -langversion:ISO-2) and, where the block says what the\n"
    "program prints or throws, by running it with mono under a time limit of\n"
    "5 seconds. Reports, one line each on stdout, code that does not compile as\n"
    "the block says, C# features after 2.0, types and namespaces that .NET 2.0 does\n"
    "not have, output other than the expected one, and options whose <%RA%> marks\n"
    "differ from the right options the block names. Each question is compiled in a\n"
    "temporary folder of its own; nothing is written beside the source.\n"
    "\n"
    "Options:\n"
    "  -j, --jobs N   compile N questions at a time (default 1)\n"
    "  --strict       a question without a verify block is a finding too\n"
    "  -v, --verbose  print a summary line (on stderr)\n"
    "  -h, --help     show this help\n"
    "\n"
    "Exit status: 0 every verify block holds; 1 findings; 2 bad usage, a source\n"
    "that cannot be read, or no mcs and mono installed.\n";

// Prints the message and a pointer to --help on stderr, and returns the usage status, so callers
// can return the call directly.
int usage(const QString &message)
{
    printError(QStringLiteral("kelvo-bank verify: %1").arg(message));
    printError(QStringLiteral("Try 'kelvo-bank verify --help'."));
    return ExitStatus::Usage;
}

} // namespace

int runVerify(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption verboseOption(QStringList{QStringLiteral("v"), QStringLiteral("verbose")});
    const QCommandLineOption jobsOption(QStringList{QStringLiteral("j"), QStringLiteral("jobs")}, QString(), QStringLiteral("N"));
    const QCommandLineOption strictOption(QStringLiteral("strict"));
    parser.addOptions({helpOption, verboseOption, jobsOption, strictOption});
    // QCommandLineParser takes the first element as the program's name, so one is put before the
    // arguments.
    if (!parser.parse(QStringList{QStringLiteral("kelvo-bank")} + arguments))
        return usage(parser.errorText());
    if (parser.isSet(helpOption)) {
        writeResultBytes(QByteArray(kVerifyHelp));
        return ExitStatus::Ok;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return usage(positional.isEmpty() ? QStringLiteral("no input file given")
                                          : QStringLiteral("one input file expected, got %1: %2")
                                                .arg(positional.size()).arg(positional.join(u' ')));
    int jobs = 1;
    if (parser.isSet(jobsOption)) {
        bool ok = false;
        jobs = parser.value(jobsOption).toInt(&ok);
        // toInt fails on text such as "two", and 0 and 65 fall outside the accepted range, so each
        // of these is a usage error that repeats the given value.
        if (!ok || jobs < 1 || jobs > 64)
            return usage(QStringLiteral("--jobs takes a number from 1 to 64, not '%1'").arg(parser.value(jobsOption)));
    }
    const QString path = positional.first();

    VerifySource::Result source;
    try {
        // A KelvoError means the file could not be loaded at all. That is a usage error, not a
        // finding.
        source = VerifySource::loadFile(path);
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }
    // Checked once before any compiling, so a missing tool gives one message instead of a failure
    // for every question.
    const QString missing = Verifier::missingTools();
    if (!missing.isEmpty()) {
        printError(QStringLiteral("kelvo-bank verify: %1").arg(missing));
        return ExitStatus::Usage;
    }

    // Every question in its own task; the findings are printed in source order afterwards.
    const Verifier verifier;
    // One slot per case, written only by that case's task. Indexing by i keeps source order
    // whichever task finishes first.
    std::vector<std::vector<Finding>> results(source.cases.size());
    QThreadPool pool;
    pool.setMaxThreadCount(jobs);
    for (size_t i = 0; i < source.cases.size(); ++i)
        pool.start([&, i] { results[i] = verifier.verify(source.cases[i]); });
    pool.waitForDone();

    int failed = 0;
    std::vector<Finding> unreadable = source.errors;
    if (parser.isSet(strictOption))
        unreadable.insert(unreadable.end(), source.unverified.begin(), source.unverified.end());
    std::sort(unreadable.begin(), unreadable.end(),
              [](const Finding &a, const Finding &b) { return a.mark.line < b.mark.line; });
    for (const Finding &f : unreadable)
        printResult(f.format(path));
    for (const std::vector<Finding> &findings : results) {
        for (const Finding &f : findings)
            printResult(f.format(path));
        // A question counts as failed once, however many findings it has.
        if (!findings.empty())
            ++failed;
    }
    const int verified = int(source.cases.size()) - failed;
    // The summary goes to stderr so that stdout holds only findings. "failed" adds the unreadable
    // blocks, and "without a verify block" is what remains of all questions.
    if (parser.isSet(verboseOption))
        printError(QStringLiteral("%1: %2 question(s): %3 verified, %4 failed, %5 without a verify block")
                       .arg(path).arg(source.questions).arg(verified).arg(failed + int(source.errors.size()))
                       .arg(source.questions - int(source.cases.size()) - int(source.errors.size())));
    // unverified findings are in unreadable only with --strict, so without it a question lacking a
    // block does not change the status.
    return failed > 0 || !unreadable.empty() ? ExitStatus::Problems : ExitStatus::Ok;
}
