/*
 * Implements the build, check, dump and import commands of the tool. Each run function first calls
 * parseCommand, which may end the command at once with an exit status. The function then checks
 * its input and output paths and loads the input through the bank or source readers. It collects
 * the Finding values they report and prints them, then writes any output through writeOutput or
 * writeBankFile. A KelvoError thrown by a reader or writer ends the command with status 2, while
 * findings in the content give status 1.
 */
#include "Commands.h"

#include "BankChecks.h"
#include "BankReader.h"
#include "BankWriter.h"
#include "Console.h"
#include "GiftImporter.h"
#include "KelvoError.h"
#include "MoodleXmlImporter.h"
#include "SourceDocument.h"
#include "SourceLoader.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Each help text is printed byte for byte to stdout by parseCommand on -h or --help, so its
// options and exit statuses must stay in step with the run function for that command.
const char *const kBuildHelp =
    "Usage: kelvo-bank build SOURCE.yaml -o BANK [--verbose]\n"
    "\n"
    "Builds a question bank (an SQLite file such as db.abs) from a YAML source.\n"
    "The bank is written to a temporary file beside BANK and renamed over it only\n"
    "when every row is in: a failed build leaves an existing BANK as it was.\n"
    "\n"
    "Options:\n"
    "  -o, --output BANK  the bank file to write (required)\n"
    "  -v, --verbose      say what was written (on stderr)\n"
    "  -h, --help         show this help\n"
    "\n"
    "Exit status: 0 built; 1 the source has errors (each printed as\n"
    "FILE:LINE:COLUMN: error: ..., nothing written); 2 bad usage, a source that\n"
    "cannot be read or is not YAML, or a bank that cannot be written.\n";

const char *const kCheckHelp =
    "Usage: kelvo-bank check BANK|SOURCE.yaml [--strict] [--verbose]\n"
    "\n"
    "Reports, one line each on stdout, what the program cannot show or grade:\n"
    "answers it cannot parse, questions that can never be graded right, a type\n"
    "other than single (0) and multiple (1), text before the first option line,\n"
    "questions without options, links to missing questions, tests without\n"
    "questions, duplicate ids and a schema that differs from the program's; and,\n"
    "as warnings, questions that are always graded right (no right option) and\n"
    "questions in no test. A bank is opened read-only and never changed. A file\n"
    "that begins like an SQLite database is checked as a bank, a .yaml or .yml\n"
    "file as a source.\n"
    "\n"
    "Options:\n"
    "  --strict       warnings count as problems too\n"
    "  -v, --verbose  print a summary line (on stderr)\n"
    "  -h, --help     show this help\n"
    "\n"
    "Exit status: 0 no errors (warnings are printed but pass, unless --strict);\n"
    "1 errors found; 2 bad usage or a file that cannot be read.\n";

const char *const kDumpHelp =
    "Usage: kelvo-bank dump BANK [-o SOURCE.yaml] [--verbose]\n"
    "\n"
    "Writes a bank back out as a YAML source (to stdout without -o). Building that\n"
    "source gives the same rows in the same order in every table: the same ids,\n"
    "the same text byte for byte, NULLs kept.\n"
    "\n"
    "Options:\n"
    "  -o, --output SOURCE.yaml  the file to write\n"
    "  -v, --verbose             say what was written (on stderr)\n"
    "  -h, --help                show this help\n"
    "\n"
    "Exit status: 0 dumped; 1 the bank holds what a source cannot give back\n"
    "(a different schema, duplicate or missing ids, values of the wrong kind, text\n"
    "that is not UTF-8; nothing written); 2 bad usage, a bank that cannot be read\n"
    "or an output that cannot be written.\n";

const char *const kImportHelp =
    "Usage: kelvo-bank import FILE --format gift|moodle-xml [-o SOURCE.yaml] [--verbose]\n"
    "\n"
    "Turns multiple-choice and true/false questions of Moodle GIFT or Moodle XML\n"
    "into a YAML source (to stdout without -o), one test per category. Other\n"
    "kinds of question are skipped with one line each on stderr.\n"
    "\n"
    "Options:\n"
    "  -f, --format FORMAT       gift or moodle-xml (required)\n"
    "  -o, --output SOURCE.yaml  the file to write\n"
    "  -v, --verbose             say how many questions were imported (on stderr)\n"
    "  -h, --help                show this help\n"
    "\n"
    "Exit status: 0 every question imported; 1 some questions skipped (the rest\n"
    "are written); 2 bad usage, a file that cannot be read or is not well-formed,\n"
    "or an output that cannot be written.\n";

// Parses a command's arguments; prints the help or the usage error itself.
struct ParsedCommand
{
    // When exitNow stays -1 this holds exactly one path, because parseCommand turns any other
    // count into a usage error; this is why callers may take first() without a size check.
    QStringList positional;
    // Empty when -o is absent or the command takes no -o; build treats empty as a missing bank,
    // dump and import as stdout.
    QString output;
    QString format;
    bool verbose = false;
    bool strict = false;
    int exitNow = -1;   // set when the command is done (help shown, bad usage)
};

// Status -1 in exitNow means the caller should go on; any value from 0 up is the final exit
// status, with the help or the error already printed. The three flags register -o, --format and
// --strict only for the commands that take them, so for example `check x.db -o y` fails to parse
// with an unknown-option error instead of ignoring -o.
ParsedCommand parseCommand(const QString &command, const QStringList &arguments, const char *help,
                           bool takesOutput, bool takesFormat, bool takesStrict)
{
    QCommandLineParser parser;
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption verboseOption(QStringList{QStringLiteral("v"), QStringLiteral("verbose")});
    const QCommandLineOption outputOption(QStringList{QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("file"));
    const QCommandLineOption formatOption(QStringList{QStringLiteral("f"), QStringLiteral("format")}, QString(), QStringLiteral("format"));
    const QCommandLineOption strictOption(QStringLiteral("strict"));
    parser.addOption(helpOption);
    parser.addOption(verboseOption);
    if (takesOutput)
        parser.addOption(outputOption);
    if (takesFormat)
        parser.addOption(formatOption);
    if (takesStrict)
        parser.addOption(strictOption);

    ParsedCommand result;
    // Prints the message and a hint on stderr, then marks the result as finished with status 2;
    // the callers return right after it.
    auto usageError = [&](const QString &message) {
        printError(QStringLiteral("kelvo-bank %1: %2").arg(command, message));
        printError(QStringLiteral("Try 'kelvo-bank %1 --help'.").arg(command));
        result.exitNow = ExitStatus::Usage;
    };
    // QCommandLineParser takes the first element as the program name, so one is put in front;
    // without it the command's first argument would be swallowed.
    if (!parser.parse(QStringList{QStringLiteral("kelvo-bank")} + arguments)) {
        usageError(parser.errorText());
        return result;
    }
    if (parser.isSet(helpOption)) {
        // Help goes to stdout and succeeds even when other arguments are bad, because the help
        // check runs before any of the later checks.
        writeResultBytes(QByteArray(help));
        result.exitNow = ExitStatus::Ok;
        return result;
    }
    result.positional = parser.positionalArguments();
    result.verbose = parser.isSet(verboseOption);
    if (takesOutput) {
        // values() lists every occurrence, so `-o a -o b` is refused instead of silently writing
        // only to b.
        if (parser.values(outputOption).size() > 1) {
            usageError(QStringLiteral("-o is given more than once"));
            return result;
        }
        result.output = parser.value(outputOption);
    }
    if (takesFormat)
        result.format = parser.value(formatOption);
    if (takesStrict)
        result.strict = parser.isSet(strictOption);
    // Example: `build a.yaml b.yaml -o x` leaves two positionals and prints "one input file
    // expected, got 2: a.yaml b.yaml".
    if (result.positional.size() != 1) {
        usageError(result.positional.isEmpty() ? QStringLiteral("no input file given")
                                               : QStringLiteral("one input file expected, got %1: %2")
                                                     .arg(result.positional.size())
                                                     .arg(result.positional.join(QStringLiteral(" "))));
        return result;
    }
    return result;
}

// Writing over the input would lose it: refuse an output naming the input file.
bool sameFile(const QString &a, const QString &b)
{
    // canonicalFilePath resolves symlinks and `..` but yields an empty string for a file that does
    // not exist. For that reason it is compared only when both files exist, and plain absolute
    // paths are compared otherwise, so an output that does not exist yet matches only by name.
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

int refuseSameFile(const QString &command, const QString &input, const QString &output)
{
    printError(QStringLiteral("kelvo-bank %1: the output %2 is the input file; choose another output")
                   .arg(command, output));
    Q_UNUSED(input);
    return ExitStatus::Usage;
}

// Writes a whole file at once (through a temporary file), or to stdout when no path is given.
bool writeOutput(const QString &path, const QByteArray &bytes)
{
    // An empty path or "-" means stdout, so dump and import print the YAML when no -o is given.
    if (path.isEmpty() || path == QLatin1String("-")) {
        writeResultBytes(bytes);
        return true;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it over the target only on commit. An open,
    // short-write or commit failure therefore leaves any existing file unchanged, and the caller
    // turns the false result into status 2.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        printError(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

enum class InputKind { Bank, Source, Unknown };

// Decides how check and dump treat a file: content first, then suffix.
InputKind inputKind(const QString &path)
{
    QFile file(path);
    // The first 16 bytes are compared with SQLite's header string, so a database named .yaml is
    // still read as a bank. A file that cannot be opened falls through to the suffix test.
    if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16))
        return InputKind::Bank;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("yaml") || suffix == QLatin1String("yml"))
        return InputKind::Source;
    return InputKind::Unknown;
}

} // namespace

QString toolHelpText()
{
    return QStringLiteral(
        "Usage: kelvo-bank COMMAND [OPTIONS] FILE\n"
        "\n"
        "Builds, checks, dumps, imports and verifies the question banks of Kelvo.\n"
        "\n"
        "Commands:\n"
        "  build SOURCE.yaml -o BANK            build a bank from a YAML source\n"
        "  check BANK|SOURCE.yaml [--strict]    report what the program cannot show or grade\n"
        "  dump BANK [-o SOURCE.yaml]           write a bank back out as a YAML source\n"
        "  import FILE --format gift|moodle-xml [-o SOURCE.yaml]\n"
        "                                       turn GIFT or Moodle XML questions into a source\n"
        "  verify SOURCE.yaml [--jobs N]        prove the questions' code with the C# 2.0 compiler\n"
        "\n"
        "Run 'kelvo-bank COMMAND --help' for a command's options.\n"
        "\n"
        "Exit status: 0 done; 1 problems found (source errors, check findings, a bank\n"
        "that cannot be dumped exactly, skipped imports); 2 bad usage or unreadable input.\n");
}

// Loads the source, then refuses to write anything if the loader or the duplicate-id check reports
// an error; only a clean source reaches writeBankFile.
int runBuild(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(QStringLiteral("build"), arguments, kBuildHelp, true, false, false);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    const QString source = cmd.positional.first();
    // The -o option is optional in parseCommand because dump and import share it, so build
    // enforces it itself with the same two-line usage message.
    if (cmd.output.isEmpty()) {
        printError(QStringLiteral("kelvo-bank build: no bank file given (-o BANK)"));
        printError(QStringLiteral("Try 'kelvo-bank build --help'."));
        return ExitStatus::Usage;
    }
    if (sameFile(source, cmd.output))
        return refuseSameFile(QStringLiteral("build"), source, cmd.output);

    SourceLoader::Result loaded;
    // loadFile throws for a source that cannot be read or is not YAML; that is a usage-level
    // failure (2), unlike errors inside valid YAML, which it returns in `errors`.
    try {
        loaded = SourceLoader::loadFile(source);
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }
    // Duplicate ids are checked here in addition to the loader's own errors, and both are reported
    // together before giving up. Example: 2 loader errors and 1 duplicate print three lines and
    // then "SOURCE: 3 error(s); no bank written", exiting 1.
    std::vector<Finding> errors = loaded.errors;
    for (const Finding &f : findDuplicateIds(loaded.content))
        errors.push_back(f);
    if (!errors.empty()) {
        for (const Finding &f : errors)
            printError(f.format(source));
        printError(QStringLiteral("%1: %2 error(s); no bank written").arg(source).arg(errors.size()));
        return ExitStatus::Problems;
    }

    try {
        // Any write failure is reported as status 2, matching the help text's "a bank that cannot
        // be written".
        writeBankFile(loaded.content, cmd.output);
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }
    if (cmd.verbose)
        printError(QStringLiteral("%1: %2 tests, %3 questions, %4 links written")
                       .arg(cmd.output).arg(loaded.content.tests.size()).arg(loaded.content.questions.size())
                       .arg(loaded.content.links.size()));
    return ExitStatus::Ok;
}

// Reads a bank or a source, appends the content checks to the reader's own problems, and prints
// every finding to stdout, so the findings are the command's result.
int runCheck(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(QStringLiteral("check"), arguments, kCheckHelp, false, false, true);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    const QString path = cmd.positional.first();
    // A missing file is reported here, because inputKind would otherwise fall back to the suffix
    // and could send a missing .yaml path on to the loader.
    if (!QFileInfo::exists(path)) {
        printError(QStringLiteral("%1: no such file").arg(path));
        return ExitStatus::Usage;
    }

    std::vector<Finding> findings;
    BankContent content;
    try {
        switch (inputKind(path)) {
        case InputKind::Bank: {
            BankReadResult read = readBankFile(path);
            findings = read.problems;
            content = read.content;
            // The content checks run only when rowsRead is set, so a bank whose tables could not
            // be read reports just the reader's problems.
            if (read.rowsRead) {
                const std::vector<Finding> more = checkContent(read.content);
                findings.insert(findings.end(), more.begin(), more.end());
            }
            break;
        }
        case InputKind::Source: {
            SourceLoader::Result loaded = SourceLoader::loadFile(path);
            findings = loaded.errors;
            content = loaded.content;
            // A source is content-checked even when it has load errors, so one run reports both
            // kinds together.
            const std::vector<Finding> more = checkContent(loaded.content);
            findings.insert(findings.end(), more.begin(), more.end());
            break;
        }
        case InputKind::Unknown:
            printError(QStringLiteral("%1: neither an SQLite bank nor a YAML source (.yaml, .yml)").arg(path));
            return ExitStatus::Usage;
        }
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }

    int errors = 0;
    int warnings = 0;
    // Every finding is printed before the exit status is decided, and each one counts as either an
    // error or a warning by its severity.
    for (const Finding &f : findings) {
        printResult(f.format(path));
        (f.severity == Finding::Error ? errors : warnings)++;
    }
    if (cmd.verbose)
        printError(QStringLiteral("%1: %2 tests, %3 questions: %4 error(s), %5 warning(s)")
                       .arg(path).arg(content.tests.size()).arg(content.questions.size()).arg(errors).arg(warnings));
    // The conditional operator binds looser than ||, so the whole condition decides. Example: 0
    // errors and 2 warnings give 0, or 1 with --strict; any error gives 1.
    return errors > 0 || (cmd.strict && warnings > 0) ? ExitStatus::Problems : ExitStatus::Ok;
}

// Refuses any bank that a rebuilt source would not reproduce row for row, and otherwise converts
// the content to a source document and writes it as YAML.
int runDump(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(QStringLiteral("dump"), arguments, kDumpHelp, true, false, false);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    const QString path = cmd.positional.first();
    // Checked only when -o is given, since an empty output means stdout, which cannot overwrite
    // the bank.
    if (!cmd.output.isEmpty() && sameFile(path, cmd.output))
        return refuseSameFile(QStringLiteral("dump"), path, cmd.output);
    // An existing file that is not an SQLite database is refused early with status 2; a path that
    // does not exist goes on to readBankFile.
    if (QFileInfo::exists(path) && inputKind(path) != InputKind::Bank) {
        printError(QStringLiteral("%1: not an SQLite bank").arg(path));
        return ExitStatus::Usage;
    }

    BankReadResult read;
    try {
        read = readBankFile(path);
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }
    // Anything the build could not give back is refused rather than dumped approximately.
    std::vector<Finding> refusals = read.problems;
    // These checks need the rows, so a bank whose rows could not be read is refused on the
    // reader's problems alone.
    if (read.rowsRead) {
        for (const Finding &f : findNonIntegerCells(read.content))
            refusals.push_back(f);
        for (const Finding &f : findDuplicateIds(read.content))
            refusals.push_back(f);
        // A NULL id could not be written back as the same row, so each such test or question is
        // refused. Its position i is passed to name it, because it has no id to name it by.
        for (size_t i = 0; i < read.content.tests.size(); ++i)
            if (read.content.tests[i].id.isNull())
                refusals.push_back(Finding{Finding::Error, testSubject(read.content.tests[i], int(i)),
                                           QStringLiteral("the id is NULL"), {}});
        for (size_t i = 0; i < read.content.questions.size(); ++i)
            if (read.content.questions[i].id.isNull())
                refusals.push_back(Finding{Finding::Error, questionSubject(read.content.questions[i], int(i)),
                                           QStringLiteral("the id is NULL"), {}});
    }
    // All refusals are printed and nothing is written, so a partial or approximate dump never
    // reaches the output.
    if (!refusals.empty()) {
        for (const Finding &f : refusals)
            printError(f.format(path));
        printError(QStringLiteral("%1: cannot be dumped exactly; nothing written").arg(path));
        return ExitStatus::Problems;
    }

    SourceDocument doc = documentFromContent(read.content);
    // Only the file name goes into the header, without its directory.
    doc.headerComments << QStringLiteral("Dumped from %1 by kelvo-bank dump.").arg(QFileInfo(path).fileName());
    // A write failure gives status 2, the same as a bank that cannot be read.
    if (!writeOutput(cmd.output, writeSourceYaml(doc)))
        return ExitStatus::Usage;
    if (cmd.verbose)
        printError(QStringLiteral("%1: %2 tests, %3 questions, %4 links dumped")
                       .arg(path).arg(read.content.tests.size()).arg(read.content.questions.size())
                       .arg(read.content.links.size()));
    return ExitStatus::Ok;
}

// Decodes or parses the input in the chosen format into an ImportCollector. It prints one stderr
// line per skipped question and still writes the YAML for the questions that were imported.
int runImport(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(QStringLiteral("import"), arguments, kImportHelp, true, true, false);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    const QString path = cmd.positional.first();
    // The format is validated before the file is touched, so a bad --format is a usage error even
    // for a missing file.
    if (cmd.format != QLatin1String("gift") && cmd.format != QLatin1String("moodle-xml")) {
        printError(cmd.format.isEmpty()
                       ? QStringLiteral("kelvo-bank import: no format given (--format gift|moodle-xml)")
                       : QStringLiteral("kelvo-bank import: unknown format '%1' (expected gift or moodle-xml)")
                             .arg(cmd.format));
        printError(QStringLiteral("Try 'kelvo-bank import --help'."));
        return ExitStatus::Usage;
    }
    // Checked before reading, so `import q.gift -f gift -o q.gift` fails without reading or
    // writing anything.
    if (!cmd.output.isEmpty() && sameFile(path, cmd.output))
        return refuseSameFile(QStringLiteral("import"), path, cmd.output);

    QFile file(path);
    if (!file.exists()) {
        printError(QStringLiteral("%1: no such file").arg(path));
        return ExitStatus::Usage;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
        return ExitStatus::Usage;
    }
    const QByteArray bytes = file.readAll();

    ImportCollector collector(path, QFileInfo(path).completeBaseName());
    try {
        if (cmd.format == QLatin1String("gift")) {
            // GIFT is decoded here with a strict UTF-8 decoder, so invalid bytes stop the import
            // with status 2 instead of becoming replacement characters. Moodle XML is handed over
            // as raw bytes together with the path.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = decoder.decode(bytes);
            if (decoder.hasError()) {
                printError(QStringLiteral("%1: not UTF-8 text").arg(path));
                return ExitStatus::Usage;
            }
            importGift(text, collector);
        } else {
            importMoodleXml(bytes, collector, path);
        }
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }

    // Skip messages go to stderr before the output is written, so they never mix with YAML printed
    // on stdout.
    for (const QString &line : collector.skipped())
        printError(line);
    if (!writeOutput(cmd.output, writeSourceYaml(collector.document(cmd.format))))
        return ExitStatus::Usage;
    if (cmd.verbose)
        printError(QStringLiteral("%1: %2 question(s) imported, %3 skipped")
                       .arg(path).arg(collector.importedCount()).arg(collector.skipped().size()));
    // Skipped questions do not stop the output, but they make the exit status 1, so a script can
    // tell that the import was partial.
    return collector.skipped().isEmpty() ? ExitStatus::Ok : ExitStatus::Problems;
}
