/*
 * Runs `kelvo-bank preview`: it shows a source or bank in Kelvo's question window. The steps run
 * in a fixed order, and every refusal comes before a QApplication exists. First the arguments are
 * parsed and the options checked against each other. Then checkedContent reads the input and runs
 * check's findings on it, PreviewSelection picks the test or question, and the display is checked.
 * Only after that is the application set up and a PreviewSession shown until the window closes or
 * StopSignals ends the event loop.
 */
#include "PreviewProgram.h"

#include "PreviewSelection.h"
#include "PreviewSession.h"
#include "StopSignals.h"

#include <core/KelvoError.h>

#include <widgets/Fonts.h>
#include <widgets/Glyphs.h>

#include <QuestionForm/TForm2.h>

#include <console/Console.h>
#include <console/ExitStatus.h>
#include <source/BankChecks.h>
#include <source/BankReader.h>
#include <verify/SourceCheck.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

const char kHelp[] = "Usage: kelvo-bank [options] preview SOURCE.yaml|BANK [--test ID | --question ID] [--review]\n"
                     "Shows the questions of a source or a bank in Kelvo's own question window, as a\n"
                     "learner sees them: a whole test (--test, else the first test), or one question\n"
                     "(--question). With --review the attempt is ended at once and the window shows\n"
                     "review mode: the right options marked, the verdict and the explanation. The\n"
                     "window reads a bank written to a temporary folder, which is removed when the\n"
                     "window closes (\"End testing\", then \"Close\") or the preview is stopped\n"
                     "(Ctrl+C); nothing is written anywhere else. The input must pass\n"
                     "'kelvo-bank check': its errors are printed and nothing is shown (warnings are\n"
                     "printed and pass). A file that begins like an SQLite database is read as a\n"
                     "bank, a .yaml or .yml file as a source.\n"
                     "\n"
                     "Exit status: 0 the window was closed; 1 the input has errors (nothing shown);\n"
                     "2 bad usage, a file that cannot be read, an id that is not there or no display.\n"
                     "\n"
                     "Options:\n"
                     "  --test <ID>      The test to show (default: the first).\n"
                     "  --question <ID>  The question to show, alone.\n"
                     "  --review         Show review mode instead of question mode.\n"
                     "  -v, --verbose    Say what is shown, and from where (on stderr).\n"
                     "  -h, --help       Show this help.\n"
                     "\n"
                     "Arguments:\n"
                     "  SOURCE.yaml|BANK The source or bank to preview.";

void usageError(const QString &message)
{
    // Every usage error prints two lines: the message and where to get help.
    printError(QStringLiteral("kelvo-bank preview: %1").arg(message));
    printError(QStringLiteral("Try 'kelvo-bank preview --help'."));
}

bool readId(const QCommandLineParser &parser, const QCommandLineOption &option, std::optional<qint64> &id)
{
    // An absent option leaves `id` unset and counts as success.
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const QString text = parser.value(option);
    // Only a whole number is taken. "12a" or "" prints a usage error and returns false.
    id = text.toLongLong(&ok);
    if (!ok) {
        usageError(QStringLiteral("--%1 takes an id, a whole number, not '%2'").arg(option.names().first(), text));
        return false;
    }
    return true;
}

bool isSqliteFile(const QString &path)
{
    QFile file(path);
    // Compares the first 16 bytes with the SQLite header, trailing zero byte included. A shorter
    // or unreadable file compares unequal and is then judged by its suffix.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The input's rows after check's findings, printed as check prints them; nullopt after
// printing why there is nothing to show.
std::optional<BankContent> checkedContent(const QString &path, int &status)
{
    const QFileInfo info(path);
    // A directory exists but is "not a file". Both cases give the usage status, like a bad
    // argument.
    if (!info.exists() || !info.isFile()) {
        printError(QStringLiteral("%1: %2").arg(
            path, info.exists() ? QStringLiteral("not a file") : QStringLiteral("no such file")));
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    std::vector<Finding> findings;
    BankContent content;
    try {
        if (isSqliteFile(path)) {
            BankReadResult read = readBankFile(path);
            findings = read.problems;
            // Content checks run only when rows could be read. Problems found while reading are
            // reported either way.
            if (read.rowsRead) {
                const std::vector<Finding> more = checkContent(read.content);
                findings.insert(findings.end(), more.begin(), more.end());
            }
            content = std::move(read.content);
        } else {
            const QString suffix = info.suffix().toLower();
            if (suffix != QLatin1String("yaml") && suffix != QLatin1String("yml")) {
                printError(QStringLiteral("%1: neither an SQLite bank nor a YAML source (.yaml, .yml)").arg(path));
                status = ExitStatus::Usage;
                return std::nullopt;
            }
            // The same reading as check's, verify blocks included, so that preview refuses
            // exactly what check rejects.
            SourceCheck::Result checked = SourceCheck::run(path);
            findings = std::move(checked.findings);
            content = std::move(checked.content);
        }
    } catch (const KelvoError &e) {
        printError(e.message());
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    int errors = 0;
    // Every finding is printed, but only errors count. Warnings are printed and the preview goes
    // on.
    for (const Finding &f : findings) {
        printError(f.format(path));
        if (f.severity == Finding::Error)
            ++errors;
    }
    if (errors > 0) {
        printError(QStringLiteral("%1: %2 error(s) found by check; nothing shown").arg(path).arg(errors));
        status = ExitStatus::Problems;
        return std::nullopt;
    }
    return content;
}

bool hasDisplay()
{
    // A set QT_QPA_PLATFORM counts as a display even without DISPLAY or WAYLAND_DISPLAY.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}   // namespace

int runPreviewProgram(int argc, char *argv[])
{
    // The parser takes the first list entry as the program's name and skips it, so argv[0] is
    // replaced by a fixed name.
    QStringList arguments{QStringLiteral("kelvo-bank")};
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);

    QCommandLineParser parser;
    const QCommandLineOption testOption(QStringLiteral("test"), QString(), QStringLiteral("ID"));
    const QCommandLineOption questionOption(QStringLiteral("question"), QString(), QStringLiteral("ID"));
    const QCommandLineOption reviewOption(QStringLiteral("review"));
    const QCommandLineOption verboseOption(QStringList{QStringLiteral("v"), QStringLiteral("verbose")});
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({testOption, questionOption, reviewOption, verboseOption, helpOption});
    // Fails on an unknown option or an option missing its ID. The parser's own text is shown as
    // the usage error.
    if (!parser.parse(arguments)) {
        usageError(parser.errorText());
        return ExitStatus::Usage;
    }
    if (parser.isSet(helpOption)) {
        printResult(QString::fromUtf8(kHelp));
        return ExitStatus::Ok;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        usageError(positional.isEmpty() ? QStringLiteral("no source or bank given")
                                        : QStringLiteral("one source or bank expected, got %1: %2")
                                              .arg(positional.size())
                                              .arg(positional.join(QLatin1Char(' '))));
        return ExitStatus::Usage;
    }
    // The same option given twice is refused rather than letting the last value win.
    for (const QCommandLineOption *option : {&testOption, &questionOption})
        if (parser.values(*option).size() > 1) {
            usageError(QStringLiteral("--%1 is given more than once").arg(option->names().first()));
            return ExitStatus::Usage;
        }
    if (parser.isSet(testOption) && parser.isSet(questionOption)) {
        usageError(QStringLiteral("--test and --question exclude each other: show a test or one question"));
        return ExitStatus::Usage;
    }
    std::optional<qint64> testId, questionId;
    // The first bad id stops the parsing, so only one usage error is printed.
    if (!readId(parser, testOption, testId) || !readId(parser, questionOption, questionId))
        return ExitStatus::Usage;
    const bool review = parser.isSet(reviewOption);
    const bool verbose = parser.isSet(verboseOption);
    const QString path = positional.first();

    // Everything that needs no display comes first: a refusal never needs one.
    int status = ExitStatus::Ok;
    const std::optional<BankContent> content = checkedContent(path, status);
    if (!content)
        return status;
    const PreviewSelection selection = PreviewSelection::choose(*content, testId, questionId);
    if (!selection.error.isEmpty()) {
        printError(QStringLiteral("%1: %2").arg(path, selection.error));
        return ExitStatus::Usage;
    }
    // Checked only after the input has passed, so a bad input is reported even on a machine
    // without a display.
    if (!hasDisplay()) {
        printError(QStringLiteral("kelvo-bank preview: no display to show the window on (neither DISPLAY nor "
                                  "WAYLAND_DISPLAY is set)"));
        return ExitStatus::Usage;
    }

    // Set up as the program sets itself up.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvo"));
    QApplication::setWindowIcon(Glyphs::appIcon());
    installFontSubstitutions();

    StopSignals stop;
    // Ctrl+C ends the event loop with 128 plus the signal number, for example 130 for SIGINT, and
    // QApplication::exec returns that value.
    QObject::connect(&stop, &StopSignals::stopRequested, &app, [](int signal) { QApplication::exit(128 + signal); });
    try {
        // A KelvoError from building the session or its temporary bank is reported as a usage
        // failure before any window is shown.
        PreviewSession session(selection, review);
        session.window().show();
        if (verbose)
            printError(QStringLiteral("kelvo-bank preview: showing %1 in %2 mode from the temporary bank %3")
                           .arg(selection.what, review ? QStringLiteral("review") : QStringLiteral("question"),
                                session.bankPath()));
        // Returns 0 when the window is closed, or the stop status set above.
        return QApplication::exec();
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }
}
