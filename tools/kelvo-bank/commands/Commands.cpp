/*
 * Dispatches the kelvo-bank subcommands. kCommands pairs each CommandSpec, which holds the help
 * texts and a set of option flags, with the function that runs it, and runCommand picks the entry
 * by the first argument. Each run function first calls parseCommand. That function builds a
 * QCommandLineParser from the spec's flags and prints help and usage errors itself; it then sets
 * exitNow, and the caller returns that status at once. Then the output path is checked, the input
 * read and the work handed to the source, bank, interchange or install code. Findings go to stdout
 * through printResult; messages and summaries go to stderr through printError. Each command
 * returns one of the ExitStatus values Ok, Problems or Usage.
 */
#include "Commands.h"

#include "NewCommand.h"
#include "PreviewCommand.h"
#include "SourceSchema.h"
#include "VerifyCommand.h"

#include <core/KelvoError.h>

#include <console/Console.h>
#include <console/OutputFile.h>
#include <install/BankInstaller.h>
#include <install/DesktopEntry.h>
#include <install/InstallPlace.h>
#include <install/ProgramLocator.h>
#include <interchange/AikenImporter.h>
#include <interchange/ExportPlan.h>
#include <interchange/GiftExporter.h>
#include <interchange/GiftImporter.h>
#include <interchange/MoodleXmlExporter.h>
#include <interchange/MoodleXmlImporter.h>
#include <source/BankChecks.h>
#include <source/BankReader.h>
#include <source/BankWriter.h>
#include <source/SourceDocument.h>
#include <source/SourceLoader.h>
#include <source/Utf8Fault.h>
#include <verify/SourceCheck.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// What a command takes besides --help and --verbose.
enum class CommandOption : unsigned {
    // Each value is its own bit, so a spec combines options with | and parseCommand tests each one
    // with &. A further option needs the next free bit, 0x2000.
    Output = 0x1,
    Format = 0x2,
    Strict = 0x4,
    Jobs = 0x8,
    Name = 0x10,
    System = 0x20,
    Program = 0x40,
    NoInput = 0x80,   // takes no positional argument at all
    Mutants = 0x100,
    Title = 0x200,
    Force = 0x400,
    NoSandbox = 0x800,
    TestName = 0x1000   // import's --test NAME
};
// Q_DECLARE_FLAGS defines CommandOptions as QFlags<CommandOption>. The operators macro lets
// CommandOption::Output | CommandOption::Format produce that type directly, as the specs below do.
Q_DECLARE_FLAGS(CommandOptions, CommandOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(CommandOptions)

// A command as its --help shows it: the arguments after the command's name, what it does
// and its exit status, its options.
struct CommandSpec
{
    // Matched exactly against the first argument in runCommand, and used in every message as
    // "kelvo-bank NAME".
    const char *name;
    const char *arguments;   // e.g. "SOURCE.yaml -o BANK"
    const char *input;       // the input's name and what it is
    // Shown beside the input's name in the Arguments section that commandHelpText writes.
    const char *inputHelp;
    const char *description;   // what it does, then its exit status
    // These are the options parseCommand adds beyond --help and --verbose, which every command
    // gets.
    CommandOptions options;
    const char *outputName;   // the value name of -o
    // Null in specs without -o or --format. parseCommand then gives the option an empty help text.
    const char *outputHelp;
    const char *formatHelp;
    const char *missingInput = nullptr;   // the usage error without the positional argument
};

// The last value given is formatHelp, so missingInput keeps its null default and a missing source
// reads "no input file given". The parser cannot require an option, so runBuildCommand refuses a
// build without -o itself.
const CommandSpec kBuild{"build",
                         "SOURCE.yaml -o BANK",
                         "SOURCE.yaml",
                         "The YAML source to build.",
                         "Builds a question bank (an SQLite file such as db.abs) from a YAML source.\n"
                         "A source in which 'kelvo-bank check' finds errors is refused: check's lines\n"
                         "are printed and nothing is written. The bank is written to a temporary file\n"
                         "beside BANK and renamed over it only when every row is in: a failed build\n"
                         "leaves an existing BANK as it was.\n"
                         "\n"
                         "Exit status: 0 built; 1 the source has errors (each printed as\n"
                         "FILE:LINE:COLUMN: error: ..., nothing written); 2 bad usage, a source that\n"
                         "cannot be read or is not YAML, or a bank that cannot be written.",
                         CommandOption::Output,
                         "BANK",
                         "The bank file to write (required).",
                         nullptr};

// Takes only --strict. With all three output and format texts null, no -o or --format exists for
// check.
const CommandSpec kCheck{"check",
                         "BANK|SOURCE.yaml [--strict]",
                         "BANK|SOURCE.yaml",
                         "The bank or source to check.",
                         "Reports, one line each on stdout, what the program cannot show or grade:\n"
                         "answers it cannot parse, questions that can never be graded right, a type\n"
                         "other than single (0) and multiple (1), text before the first option line,\n"
                         "questions without options, text that looks like a marker but is shown as\n"
                         "text (<%ra%>), two options alike but for their mark, links to missing\n"
                         "questions, tests without questions, duplicate ids and a schema that differs\n"
                         "from the program's; in a source also a folded 'answers: >' and verify blocks\n"
                         "that verify cannot read (a misspelt key). As warnings: questions without a\n"
                         "right option (graded right whatever the learner does, or for multiple choice\n"
                         "only when nothing is checked), questions with one option, two options with\n"
                         "the same caption, options with an empty caption, questions in no test, test\n"
                         "names longer than 60 characters and tests whose single-choice questions (five\n"
                         "or more) have 60% or more of their right options at one position.\n"
                         "\n"
                         "A bank is opened read-only and never changed. A file that begins like an\n"
                         "SQLite database is checked as a bank, a .yaml or .yml file as a source.\n"
                         "build and install refuse a source with errors.\n"
                         "\n"
                         "Exit status: 0 no errors (warnings are printed but pass, unless --strict);\n"
                         "1 errors found; 2 bad usage or a file that cannot be read.",
                         CommandOption::Strict,
                         nullptr,
                         nullptr,
                         nullptr};

// Output only: without -o, the dumped source goes to writeOutput with an empty path.
const CommandSpec kDump{"dump",
                        "BANK [-o SOURCE.yaml]",
                        "BANK",
                        "The bank to dump.",
                        "Writes a bank back out as a YAML source (to stdout without -o). Building that\n"
                        "source gives the same rows in the same order in every table: the same ids,\n"
                        "the same text byte for byte, NULLs kept.\n"
                        "\n"
                        "Exit status: 0 dumped; 1 the bank holds what a source cannot give back\n"
                        "(a different schema, duplicate or missing ids, values of the wrong kind, text\n"
                        "that is not UTF-8; nothing written); 2 bad usage, a bank that cannot be read\n"
                        "or an output that cannot be written.",
                        CommandOption::Output,
                        "SOURCE.yaml",
                        "The file to write (stdout without it).",
                        nullptr};

// This is the only spec with TestName, and its formatHelp is the only one that offers aiken,
// matching knownFormat's rule that Aiken is only read.
const CommandSpec kImport{"import",
                          "FILE --format gift|moodle-xml|aiken [--test NAME] [-o SOURCE.yaml]",
                          "FILE",
                          "The GIFT, Moodle XML or Aiken file to import.",
                          "Turns multiple-choice and true/false questions of Moodle GIFT or Moodle XML\n"
                          "(and, from Moodle XML, embedded-answers questions of the shape export writes\n"
                          "for number boxes) into a YAML source (to stdout without -o). A file that\n"
                          "export wrote gives back its questions' ids and tests from their id numbers\n"
                          "and kelvo-test/kelvo-at tags; any other file gives one test per category and\n"
                          "new ids. Other kinds of question, and questions that cannot be read, are\n"
                          "skipped with one line each on stderr, and counted.\n"
                          "An Aiken file (a question line, option lines \"A) ...\" or \"A. ...\", then\n"
                          "\"ANSWER: A\") gives one test of single-choice questions, named after the file\n"
                          "or --test; it is read as Moodle reads it, and a file with any line Moodle\n"
                          "refuses gives nothing but those lines.\n"
                          "\n"
                          "Exit status: 0 every question imported; 1 some questions skipped (the rest\n"
                          "are written); 2 bad usage, a file that cannot be read or is not well-formed\n"
                          "(an Aiken file with errors), or an output that cannot be written.",
                          CommandOption::Output | CommandOption::Format | CommandOption::TestName,
                          "SOURCE.yaml",
                          "The file to write (stdout without it).",
                          "gift, moodle-xml or aiken (required)."};

// Output and Format. knownFormat accepts gift and moodle-xml here and refuses aiken.
const CommandSpec kExport{"export",
                          "BANK|SOURCE.yaml --format gift|moodle-xml [-o FILE]",
                          "BANK|SOURCE.yaml",
                          "The bank or source to export.",
                          "Writes the questions of a bank or a source as Moodle GIFT or Moodle XML (to\n"
                          "stdout without -o): each question once, in the bank's order, with its id and\n"
                          "its tests as tags, in the category of its first test (questions in no test\n"
                          "in the category \"Questions in no test\", named on stderr). Number boxes go\n"
                          "to Moodle XML as embedded-answers (Cloze) questions. Questions that the\n"
                          "format cannot hold the same way (number boxes in GIFT, other types, no right\n"
                          "option) and tests without questions are skipped with one line each on\n"
                          "stderr, and counted.\n"
                          "\n"
                          "Exit status: 0 every question exported; 1 some questions skipped (the rest\n"
                          "are written), or a bank or source with errors (nothing written); 2 bad usage,\n"
                          "a file that cannot be read, or an output that cannot be written.",
                          CommandOption::Output | CommandOption::Format,
                          "FILE",
                          "The file to write (stdout without it).",
                          "gift or moodle-xml (required)."};

// Its Jobs flag also selects, in parseCommand, the verify meaning of --strict's help text. The
// command itself runs through runVerifyCommand and verifySourceFile.
const CommandSpec kVerify{
    "verify",
    "SOURCE.yaml [--jobs N] [--strict] [--mutants] [--no-sandbox]",
    "SOURCE.yaml",
    "The YAML source whose verify blocks to prove.",
    "Proves each question's verify: block with the C# 2.0 compiler (Debian's\n"
    "mono-mcs, run as mcs -langversion:ISO-2 against mono-devel's .NET 2.0\n"
    "reference assemblies) and by running the program with mono in bubblewrap's\n"
    "sandbox (only mcs's and mono's files of the system, read-only; no network;\n"
    "bounded processes, memory and writes) under a time limit of 5 seconds. Where\n"
    "the sandbox cannot start, verify runs no code of the bank and says why, unless\n"
    "--no-sandbox is given. Every <%RA%> mark (and its absence) must equal the truth of what the\n"
    "block ties the option to, and every <%ENL=n%> a number the run produces.\n"
    "Reports, one line each on stdout, code that does not compile as the block\n"
    "says, C# features after 2.0, types and members that .NET 2.0 does not have,\n"
    "output other than the expected one or one that changes without the JIT's\n"
    "optimisations or under another culture, members that depend on the platform,\n"
    "and every mark or number the code refutes; a mark or number that its tie does\n"
    "not prove is a warning (an error with --strict). Prints \"N of M marks and K\n"
    "of L numbers proved\" on stderr. Nothing is written beside the source.\n"
    "\n"
    "Exit status: 0 every verify block holds; 1 findings (or surviving mutants);\n"
    "2 bad usage, a source that cannot be read, no mcs and mono installed, no\n"
    "sandbox (without --no-sandbox), or a compiler that cannot build a known-good\n"
    "program.",
    CommandOption::Strict | CommandOption::Jobs | CommandOption::Mutants | CommandOption::NoSandbox,
    nullptr,
    nullptr,
    nullptr};

// Has no Output flag: --name is required, but the parser leaves it optional, so runInstallCommand
// tells an absent name by a null value.
const CommandSpec kInstall{
    "install",
    "BANK|SOURCE.yaml --name NAME [--title TITLE] [--system] [--program PATH]",
    "BANK|SOURCE.yaml",
    "The bank, or the YAML source to build, to install.",
    "Installs a question bank so that it appears in the applications menu as\n"
    "\"Kelvo: NAME\", or as TITLE. A source is built first. Either must pass 'kelvo-bank check'\n"
    "(warnings are printed and pass). For the current user the bank goes to\n"
    "$XDG_DATA_HOME/kelvo/banks/NAME/ (~/.local/share without XDG_DATA_HOME) as\n"
    "db.abs, beside a link 'kelvo' to the program, which reads the bank beside the\n"
    "link it was started through; the menu entry goes to $XDG_DATA_HOME/applications/\n"
    "and Kelvo's icon to $XDG_DATA_HOME/icons/hicolor/. With --system the same goes\n"
    "under /usr/local/share for all users (as root). Installing a name again\n"
    "replaces its bank in place; a menu entry of that name that install did not\n"
    "write is refused, never replaced. The program linked is the\n"
    "one installed with this tool (../lib/kelvo/kelvo, or kelvo beside it in a build\n"
    "folder) unless --program names another.\n"
    "\n"
    "Exit status: 0 installed; 1 the bank or source has errors (nothing installed);\n"
    "2 bad usage, a name that is not allowed, a file that cannot be read, no program\n"
    "to link, or a data folder that cannot be written (nothing installed).",
    CommandOption::Name | CommandOption::System | CommandOption::Program | CommandOption::Title,
    nullptr,
    nullptr,
    nullptr};

// NoInput makes parseCommand refuse any positional argument. input and inputHelp are empty because
// commandHelpText writes no Arguments section for such a command.
const CommandSpec kList{"list",
                        "[--system]",
                        "",
                        "",
                        "Lists the installed banks, the user's and those for all users (with --system,\n"
                        "only those): name, number of tests and questions, and the folder.\n"
                        "\n"
                        "Exit status: 0 listed; 1 a bank that cannot be read or whose link to the\n"
                        "program is broken (the others are listed); 2 bad usage.",
                        CommandOption::NoInput | CommandOption::System,
                        nullptr,
                        nullptr,
                        nullptr};

// The final value is missingInput, so a missing name reads "no name given" instead of "no input
// file given".
const CommandSpec kUninstall{"uninstall",
                             "NAME [--system] [--force]",
                             "NAME",
                             "The name the bank was installed under.",
                             "Removes an installed bank: its folder (db.abs and the link to the program) and\n"
                             "its menu entry, nothing else; with the last bank, the icon install put into the\n"
                             "icon theme folder. With --system, a bank installed for all users. A folder\n"
                             "holding files install did not put there is refused; with --force only db.abs,\n"
                             "the link and the entry go, and the folder stays with those files.\n"
                             "\n"
                             "Exit status: 0 removed; 2 bad usage, no bank of that name, a folder holding\n"
                             "files install did not put there (without --force), or a data folder that\n"
                             "cannot be written (nothing removed).",
                             CommandOption::System | CommandOption::Force,
                             nullptr,
                             nullptr,
                             nullptr,
                             "no name given"};

// {} leaves only --help and --verbose. Its missingInput reads "no file given".
const CommandSpec kNew{"new",
                       "FILE.yaml",
                       "FILE.yaml",
                       "The source to write; it must not exist yet.",
                       "Writes a commented starter source to begin a bank with: two tests, a\n"
                       "single-choice, a multiple-choice and a number-box question, each with a\n"
                       "verify block that holds, and a comment on each key. Its first line points\n"
                       "editors that read yaml-language-server's modeline at the schema installed\n"
                       "with the tool (see 'kelvo-bank schema'). An existing file is never replaced.\n"
                       "\n"
                       "Exit status: 0 written; 2 bad usage, a file that exists already or one that\n"
                       "cannot be written.",
                       {},
                       nullptr,
                       nullptr,
                       nullptr,
                       "no file given"};

// NoInput and Output: the command reads nothing and only writes the schema, to -o or, without it,
// through writeOutput's empty path.
const CommandSpec kSchema{"schema",
                          "[-o FILE]",
                          "",
                          "",
                          "Prints the JSON Schema of the YAML source (to stdout without -o), the file\n"
                          "that the package installs in share/kelvo. Editors with YAML support use it to\n"
                          "complete keys and flag unknown ones.\n"
                          "\n"
                          "Exit status: 0 written; 2 bad usage or an output that cannot be written.",
                          CommandOption::NoInput | CommandOption::Output,
                          "FILE",
                          "The file to write (stdout without it).",
                          nullptr};

// Shown in the tool's help only: the preview program reads its own options.
const CommandSpec kPreview{
    "preview", "SOURCE.yaml|BANK [--test ID | --question ID] [--review]", "", "", "", {}, nullptr, nullptr, nullptr};

// Parses a command's arguments; prints the help or the usage error itself.
struct ParsedCommand
{
    QStringList positional;
    // Empty when -o is not given. refuseOutput skips its checks for an empty value and for "-".
    QString output;
    QString format;
    bool verbose = false;
    bool strict = false;
    bool mutants = false;
    bool noSandbox = false;
    // Stays 1 unless --jobs is given with a number from 1 to 64.
    int jobs = 1;
    // Null when --name is not given; runInstallCommand checks isNull to tell that apart.
    QString name;
    QString program;
    bool system = false;
    QString title;
    bool force = false;
    QString testName;   // import --test
    int exitNow = -1;   // set when the command is done (help shown, bad usage)
};

// Both lines go to stderr: the message prefixed with the command, then a pointer to that command's
// --help.
void usageError(const QString &command, const QString &message)
{
    printError(QStringLiteral("kelvo-bank %1: %2").arg(command, message));
    printError(QStringLiteral("Try 'kelvo-bank %1 --help'.").arg(command));
}

// Accepts gift and moodle-xml for every command with --format, and aiken only for import. Anything
// else prints a usage error and returns false. export --format aiken gives "unknown format 'aiken'
// (expected gift or moodle-xml)", and import --format csv gives "... (expected gift, moodle-xml or
// aiken)".
bool knownFormat(const QString &command, const QString &format)
{
    // Aiken is read, never written.
    const bool aiken = command == QLatin1String("import");
    if (format == QLatin1String("gift") || format == QLatin1String("moodle-xml")
        || (aiken && format == QLatin1String("aiken")))
        return true;
    usageError(command,
               format.isEmpty() ? QStringLiteral("no format given (--format gift|moodle-xml%1)")
                                      .arg(aiken ? QStringLiteral("|aiken") : QString())
                                : QStringLiteral("unknown format '%1' (expected gift%2 moodle-xml%3)")
                                      .arg(format, aiken ? QStringLiteral(",") : QStringLiteral(" or"),
                                           aiken ? QStringLiteral(" or aiken") : QString()));
    return false;
}

// A command's help as the parser writes it, with its "Arguments:" section written again: the
// parser wraps an argument name wider than the option column ("BANK|SOURCE.ya" / "ml"), and
// lists a command that takes no file as an argument of its own.
QString commandHelpText(const QString &parserText, const CommandSpec &spec)
{
    // Everything from the parser's own Arguments section on is cut off and rebuilt below.
    QString text = parserText;
    const qsizetype arguments = text.indexOf(QStringLiteral("\nArguments:\n"));
    if (arguments >= 0)
        text.truncate(arguments);
    text = text.trimmed();
    // For a command without input, the parser's positional is the command name, so no Arguments
    // section is written at all.
    if (spec.options & CommandOption::NoInput)
        return text;
    // The column the options' descriptions start in.
    int column = 0;
    // Finds the column where option descriptions start: the length of the --help line minus the
    // length of its description.
    for (const QString &line : text.split(u'\n'))
        if (line.endsWith(QLatin1String("Show this help.")))
            column = int(line.size() - QStringLiteral("Show this help.").size());
    QString name = QStringLiteral("  ") + QString::fromLatin1(spec.input);
    // A name that leaves no space before the column goes on its own line, and the help text starts
    // on the next line at the column. A shorter name is padded out to the column.
    if (name.size() + 1 > column)
        name += QLatin1Char('\n') + QString(column, QLatin1Char(' '));
    else
        name = name.leftJustified(column);
    return text + QStringLiteral("\n\nArguments:\n") + name + QString::fromUtf8(spec.inputHelp);
}

ParsedCommand parseCommand(const CommandSpec &spec, const QStringList &arguments)
{
    // spec.name holds ASCII only, so fromLatin1 gives it unchanged.
    const QString command = QString::fromLatin1(spec.name);
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(spec.description));
    // The usage line reads "kelvo-bank [options] COMMAND ARGUMENTS".
    if (spec.options & CommandOption::NoInput)
        parser.addPositionalArgument(command, QStringLiteral("The command; it takes no file."),
                                     QString::fromLatin1("%1 %2").arg(command, QString::fromLatin1(spec.arguments)));
    else
        parser.addPositionalArgument(QString::fromLatin1(spec.input), QString::fromUtf8(spec.inputHelp),
                                     QString::fromLatin1("%1 %2").arg(command, QString::fromLatin1(spec.arguments)));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    const QCommandLineOption verboseOption(QStringList{QStringLiteral("v"), QStringLiteral("verbose")},
                                           QStringLiteral("Say what was done (on stderr)."));
    // Each option object is built for every command but added to the parser only when the spec's
    // flag is set. Null help and value-name pointers fall back to empty texts.
    const QCommandLineOption outputOption(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                          QString::fromUtf8(spec.outputHelp ? spec.outputHelp : ""),
                                          QString::fromLatin1(spec.outputName ? spec.outputName : ""));
    const QCommandLineOption formatOption(QStringList{QStringLiteral("f"), QStringLiteral("format")},
                                          QString::fromUtf8(spec.formatHelp ? spec.formatHelp : ""),
                                          QStringLiteral("FORMAT"));
    // There are two meanings for the same --strict: the spec with Jobs (verify) gets the verify
    // one, and every other spec gets "warnings count".
    const QCommandLineOption strictOption(
        QStringLiteral("strict"),
        spec.options & CommandOption::Jobs ? QStringLiteral("A question without a verify block, and a mark or number "
                                                            "not proved, is a finding too.")
                                           : QStringLiteral("Warnings count as problems too."));
    const QCommandLineOption jobsOption(QStringList{QStringLiteral("j"), QStringLiteral("jobs")},
                                        QStringLiteral("Compile N questions at a time (default 1)."),
                                        QStringLiteral("N"));
    if (spec.options & CommandOption::Output)
        parser.addOption(outputOption);
    if (spec.options & CommandOption::Format)
        parser.addOption(formatOption);
    if (spec.options & CommandOption::Strict)
        parser.addOption(strictOption);
    if (spec.options & CommandOption::Jobs)
        parser.addOption(jobsOption);
    const QCommandLineOption nameOption(QStringLiteral("name"),
                                        QStringLiteral("The name in the menu and of the bank's folder: %1 (required).")
                                            .arg(InstallPlace::allowedNameCharacters()),
                                        QStringLiteral("NAME"));
    const QCommandLineOption systemOption(QStringLiteral("system"),
                                          QStringLiteral("For all users, under /usr/local/share (as root)."));
    const QCommandLineOption programOption(
        QStringLiteral("program"),
        QStringLiteral("The Kelvo program to link (default: the one installed with this tool)."),
        QStringLiteral("PATH"));
    if (spec.options & CommandOption::Name)
        parser.addOption(nameOption);
    if (spec.options & CommandOption::System)
        parser.addOption(systemOption);
    if (spec.options & CommandOption::Program)
        parser.addOption(programOption);
    const QCommandLineOption titleOption(
        QStringLiteral("title"),
        QStringLiteral("The name of the menu entry, any text (default: \"Kelvo: NAME\", "
                       "or the title given before)."),
        QStringLiteral("TITLE"));
    const QCommandLineOption forceOption(
        QStringLiteral("force"),
        QStringLiteral("Also when the bank's folder holds files install did not put "
                       "there: remove only what install made, keep the folder with them."));
    if (spec.options & CommandOption::Title)
        parser.addOption(titleOption);
    if (spec.options & CommandOption::Force)
        parser.addOption(forceOption);
    const QCommandLineOption mutantsOption(
        QStringLiteral("mutants"),
        QStringLiteral("Prove the proof: list every changed mark or number that still passes."));
    if (spec.options & CommandOption::Mutants)
        parser.addOption(mutantsOption);
    const QCommandLineOption noSandboxOption(
        QStringLiteral("no-sandbox"),
        QStringLiteral("Run the bank's code without bubblewrap, with your rights: "
                       "only for a bank you trust, where the sandbox cannot start."));
    if (spec.options & CommandOption::NoSandbox)
        parser.addOption(noSandboxOption);
    const QCommandLineOption testNameOption(QStringLiteral("test"),
                                            QStringLiteral("Aiken: the name of the test (default: the file's name)."),
                                            QStringLiteral("NAME"));
    if (spec.options & CommandOption::TestName)
        parser.addOption(testNameOption);
    // --verbose and --help are added last for every command, so they come after the command's own
    // options in its help.
    parser.addOption(verboseOption);
    parser.addOption(helpOption);

    ParsedCommand result;
    // The parser skips the first element as the program's name, so one is put in front.
    if (!parser.parse(QStringList{QStringLiteral("kelvo-bank")} + arguments)) {
        usageError(command, parser.errorText());
        result.exitNow = ExitStatus::Usage;
        return result;
    }
    if (parser.isSet(helpOption)) {
        // Help goes to stdout and ends the command with Ok. No further checks run, so "build
        // --help" needs no input file.
        printResult(commandHelpText(parser.helpText(), spec));
        result.exitNow = ExitStatus::Ok;
        return result;
    }
    result.positional = parser.positionalArguments();
    result.verbose = parser.isSet(verboseOption);
    if (spec.options & CommandOption::Output) {
        // value() would quietly return the last of several values, so a second -o is refused
        // instead of one output being ignored.
        if (parser.values(outputOption).size() > 1) {
            usageError(command, QStringLiteral("-o is given more than once"));
            result.exitNow = ExitStatus::Usage;
            return result;
        }
        result.output = parser.value(outputOption);
    }
    if (spec.options & CommandOption::Format)
        result.format = parser.value(formatOption);
    if (spec.options & CommandOption::Strict)
        result.strict = parser.isSet(strictOption);
    if (spec.options & CommandOption::Mutants)
        result.mutants = parser.isSet(mutantsOption);
    if (spec.options & CommandOption::NoSandbox)
        result.noSandbox = parser.isSet(noSandboxOption);
    if (spec.options & CommandOption::TestName)
        result.testName = parser.value(testNameOption);
    // Checked only when the spec has Jobs and the option is set, with the same 1-to-64 range as
    // runVerify's own parser.
    if ((spec.options & CommandOption::Jobs) && parser.isSet(jobsOption)) {
        bool ok = false;
        result.jobs = parser.value(jobsOption).toInt(&ok);
        if (!ok || result.jobs < 1 || result.jobs > 64) {
            usageError(command,
                       QStringLiteral("--jobs takes a number from 1 to 64, not '%1'").arg(parser.value(jobsOption)));
            result.exitNow = ExitStatus::Usage;
            return result;
        }
    }
    if (spec.options & CommandOption::Name)
        result.name = parser.value(nameOption);
    if (spec.options & CommandOption::Program)
        result.program = parser.value(programOption);
    if (spec.options & CommandOption::System)
        result.system = parser.isSet(systemOption);
    if (spec.options & CommandOption::Title)
        result.title = parser.value(titleOption);
    if (spec.options & CommandOption::Force)
        result.force = parser.isSet(forceOption);
    // A command without input ends here whether or not a usage error was set. Any positional
    // argument is an error for it.
    if (spec.options & CommandOption::NoInput) {
        if (!result.positional.isEmpty()) {
            usageError(command,
                       QStringLiteral("takes no file, got: %1").arg(result.positional.join(QStringLiteral(" "))));
            result.exitNow = ExitStatus::Usage;
        }
        return result;
    }
    // Every other command takes exactly one positional argument. The spec's missingInput, when
    // set, replaces the default text for a missing one.
    if (result.positional.size() != 1) {
        usageError(command,
                   result.positional.isEmpty()
                       ? QString::fromUtf8(spec.missingInput ? spec.missingInput : "no input file given")
                       : QStringLiteral("one input file expected, got %1: %2")
                             .arg(result.positional.size())
                             .arg(result.positional.join(QStringLiteral(" "))));
        result.exitNow = ExitStatus::Usage;
        return result;
    }
    // The format is checked after the input count, so a missing file is reported before a missing
    // or unknown format.
    if ((spec.options & CommandOption::Format) && !knownFormat(command, result.format))
        result.exitNow = ExitStatus::Usage;
    return result;
}

// Writing over the input would lose it: refuse an output naming the input file.
bool sameFile(const QString &a, const QString &b)
{
    // When both files exist, canonical paths are compared; they resolve symbolic links and "..",
    // so a link to the input counts as the input. Otherwise only the absolute paths are compared,
    // as text.
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Returns the usage status so that refuseOutput can pass it on unchanged.
int refuseSameFile(const QString &command, const QString &output)
{
    printError(
        QStringLiteral("kelvo-bank %1: the output %2 is the input file; choose another output").arg(command, output));
    return ExitStatus::Usage;
}

// Checked before any work: an output that can never be written is bad usage, and the
// input must not be read only to be thrown away.
int refuseOutput(const QString &command, const QString &input, const QString &output)
{
    // Returns -1 when the command may go on, otherwise the status to exit with. Empty and "-" mean
    // standard output, which cannot be the input, so they pass.
    if (output.isEmpty() || output == QLatin1String("-"))
        return -1;
    if (sameFile(input, output))
        return refuseSameFile(command, output);
    // A non-empty refusal is printed as the whole message, so an output that can never be written
    // is found before any input is read.
    const QString refused = OutputFile::refusal(output);
    if (!refused.isEmpty()) {
        printError(refused);
        return ExitStatus::Usage;
    }
    return -1;
}

// OutputFile::write returns an empty text on success, otherwise the message, which is printed. The
// bool tells the caller whether to return Usage.
bool writeOutput(const QString &path, const QByteArray &bytes)
{
    const QString failure = OutputFile::write(path, bytes);
    if (!failure.isEmpty())
        printError(failure);
    return failure.isEmpty();
}

enum class InputKind { Bank, Source, Unknown };

// The first 16 bytes decide first: the SQLite header, with its closing NUL, marks a bank whatever
// the file is called. Only then is the suffix checked, without regard to case, so "Bank.YML" is a
// source. A file that cannot be opened falls through to the suffix check.
InputKind inputKind(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16))
        return InputKind::Bank;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("yaml") || suffix == QLatin1String("yml"))
        return InputKind::Source;
    return InputKind::Unknown;
}

// GIFT has no angle brackets at the start; an XML declaration or a <quiz> element there
// means the file was given the wrong format.
bool looksLikeXml(const QByteArray &bytes)
{
    // The UTF-8 byte order mark and surrounding white space are skipped before the test, so
    // "\xEF\xBB\xBF  <?xml" still counts as XML.
    QByteArrayView start(bytes);
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.sliced(3);
    start = start.trimmed();
    return start.startsWith("<?xml") || start.startsWith("<quiz");
}

// The rows of a bank or a source, for export; nullopt after printing why there are none.
std::optional<BankContent> loadContent(const QString &path, int &status)
{
    // Existence is checked first, so a missing path gets "no such file" instead of the
    // unknown-kind message its suffix might cause.
    if (!QFileInfo::exists(path)) {
        printError(QStringLiteral("%1: no such file").arg(path));
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    std::vector<Finding> errors;
    BankContent content;
    try {
        // A KelvoError from either reader means unreadable input and gives Usage. Problems or
        // errors returned with the content mean a bank or source with errors and give Problems.
        switch (inputKind(path)) {
        case InputKind::Bank: {
            BankReadResult read = readBankFile(path);
            errors = read.problems;
            content = std::move(read.content);
            break;
        }
        case InputKind::Source: {
            SourceLoader::Result loaded = SourceLoader::loadFile(path);
            errors = loaded.errors;
            content = std::move(loaded.content);
            break;
        }
        case InputKind::Unknown:
            printError(QStringLiteral("%1: neither an SQLite bank nor a YAML source (.yaml, .yml)").arg(path));
            status = ExitStatus::Usage;
            return std::nullopt;
        }
    } catch (const KelvoError &e) {
        printError(e.message());
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    // Any error refuses the whole export. Each error is printed with the path, then a count,
    // before nothing is written.
    if (!errors.empty()) {
        for (const Finding &f : errors)
            printError(f.format(path));
        printError(QStringLiteral("%1: %2 error(s); nothing written").arg(path).arg(errors.size()));
        status = ExitStatus::Problems;
        return std::nullopt;
    }
    return content;
}

}   // namespace

namespace {

// Every command of the tool: its spec (name, arguments, help), the line the tool's own help
// gives it, and what runs it. The help, the dispatch and the list of names come from here.
struct CommandEntry
{
    // A reference to one of the spec constants above, so the dispatch table and parseCommand use
    // the same object.
    const CommandSpec &spec;
    const char *summary;
    // Gets the arguments after the command's name and returns the tool's exit status.
    int (*run)(const QStringList &arguments);
};

// Declared ahead so that kCommands can point at them. They are defined in the anonymous namespace
// at the end.
int runBuildCommand(const QStringList &arguments);
int runCheckCommand(const QStringList &arguments);
int runDumpCommand(const QStringList &arguments);
int runImportCommand(const QStringList &arguments);
int runExportCommand(const QStringList &arguments);
int runVerifyCommand(const QStringList &arguments);
int runInstallCommand(const QStringList &arguments);
int runListCommand(const QStringList &arguments);
int runUninstallCommand(const QStringList &arguments);
int runNewCommand(const QStringList &arguments);
int runSchemaCommand(const QStringList &arguments);
int runPreviewCommand(const QStringList &arguments);

// The order of this table is the order of the tool's help and of commandNames. runCommand takes
// the first entry whose name matches.
const CommandEntry kCommands[] = {
    {kNew, "write a commented starter source", runNewCommand},
    {kBuild, "build a bank from a YAML source", runBuildCommand},
    {kCheck, "report what the program cannot show or grade", runCheckCommand},
    {kDump, "write a bank back out as a YAML source", runDumpCommand},
    {kImport, "turn GIFT, Moodle XML or Aiken questions into a source", runImportCommand},
    {kExport, "write the questions as GIFT or Moodle XML", runExportCommand},
    {kVerify, "prove the questions' code with the C# 2.0 compiler", runVerifyCommand},
    {kPreview, "show questions in Kelvo's own question window", runPreviewCommand},
    {kInstall, "put a bank in the applications menu as \"Kelvo: NAME\"", runInstallCommand},
    {kList, "list the installed banks", runListCommand},
    {kUninstall, "remove an installed bank and its menu entry", runUninstallCommand},
    {kSchema, "print the JSON Schema of the YAML source", runSchemaCommand},
};

// "build, check, ... or uninstall"
QString commandNames()
{
    // With this table the result is "new, build, check, dump, import, export, verify, preview,
    // install, list, uninstall or schema". takeLast needs at least one entry, which kCommands has.
    QStringList names;
    for (const CommandEntry &command : kCommands)
        names << QString::fromLatin1(command.spec.name);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

}   // namespace

QString toolHelpText()
{
    QString commands;
    // A usage of 38 characters or fewer is padded to this column. A longer one, such as import's,
    // puts its summary on the next line, indented 39 spaces.
    constexpr int kSummaryColumn = 39;
    for (const CommandEntry &command : kCommands) {
        // trimmed keeps a trailing space out when a spec's arguments text is empty.
        QString usage = QStringLiteral("%1 %2")
                            .arg(QString::fromLatin1(command.spec.name), QString::fromLatin1(command.spec.arguments))
                            .trimmed();
        usage.prepend(QStringLiteral("  "));
        if (usage.size() + 1 > kSummaryColumn)
            usage += QLatin1Char('\n') + QString(kSummaryColumn, QLatin1Char(' '));
        else
            usage = usage.leftJustified(kSummaryColumn);
        commands += usage + QString::fromUtf8(command.summary) + QLatin1Char('\n');
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds, checks, dumps, imports, exports, verifies and installs the question banks\n"
                       "of Kelvo.\n"
                       "\n"
                       "Commands:\n")
        + commands
        + QStringLiteral("\n"
                         "Run 'kelvo-bank COMMAND --help' for a command's options.\n"
                         "\n"
                         "Exit status: 0 done; 1 problems found (source errors, check findings, a bank\n"
                         "that cannot be dumped exactly, skipped imports or exports); 2 bad usage or\n"
                         "unreadable input."));
    // The positional's syntax text makes the usage line read "kelvo-bank COMMAND [OPTIONS] FILE",
    // and its description is the list of names.
    parser.addPositionalArgument(QStringLiteral("command"), commandNames() + QLatin1Char('.'),
                                 QStringLiteral("COMMAND [OPTIONS] FILE"));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help.")));
    // Trimmed, so that callers printing it on stdout (for --help) or stderr (for no command) add
    // no blank line.
    return parser.helpText().trimmed();
}

int runCommand(QStringList arguments)
{
    // Calling the tool with no arguments is an error, so the help goes to stderr with the usage
    // status.
    if (arguments.isEmpty()) {
        printError(QStringLiteral("kelvo-bank: no command given"));
        printError(toolHelpText());
        return ExitStatus::Usage;
    }
    const QString name = arguments.takeFirst();
    // The word help is accepted besides -h and --help, but only as the first argument. "build
    // --help" goes to build's own parser.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        printResult(toolHelpText());
        return ExitStatus::Ok;
    }
    for (const CommandEntry &command : kCommands) {
        // takeFirst already removed the name, so each command parses only its own arguments.
        if (name == QLatin1String(command.spec.name))
            return command.run(arguments);
    }
    printError(QStringLiteral("kelvo-bank: unknown command '%1' (expected %2)").arg(name, commandNames()));
    printError(QStringLiteral("Try 'kelvo-bank --help'."));
    return ExitStatus::Usage;
}

namespace {

int runBuildCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kBuild, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    const QString source = cmd.positional.first();
    // The bank file is required, but the parser cannot demand an option, so its absence is refused
    // here.
    if (cmd.output.isEmpty()) {
        printError(QStringLiteral("kelvo-bank build: no bank file given (-o BANK)"));
        printError(QStringLiteral("Try 'kelvo-bank build --help'."));
        return ExitStatus::Usage;
    }
    // The output is checked before the source is read, so an unwritable bank costs no loading.
    if (const int refused = refuseOutput(QStringLiteral("build"), source, cmd.output); refused >= 0)
        return refused;

    // The bank is built only from a source that check passes: the learner would meet each
    // error as a question the program cannot show or grade.
    SourceCheck::Result loaded;
    // A KelvoError means the source could not be read and gives Usage. Errors found by the check
    // are findings and give Problems below.
    try {
        loaded = SourceCheck::run(source);
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }
    // Warnings alone neither stop the build nor get printed here. When errors exist, every
    // finding, warnings too, goes to stderr.
    if (loaded.errors() > 0) {
        for (const Finding &f : loaded.findings)
            printError(f.format(source));
        printError(QStringLiteral("%1: %2 error(s) found by check; no bank written").arg(source).arg(loaded.errors()));
        return ExitStatus::Problems;
    }

    try {
        // writeBankFile signals a failed write by throwing, which gives Usage.
        writeBankFile(loaded.content, cmd.output);
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }
    if (cmd.verbose)
        printError(QStringLiteral("%1: %2 tests, %3 questions, %4 links written")
                       .arg(cmd.output)
                       .arg(loaded.content.tests.size())
                       .arg(loaded.content.questions.size())
                       .arg(loaded.content.links.size()));
    return ExitStatus::Ok;
}

int runCheckCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kCheck, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    const QString path = cmd.positional.first();
    // Checked first, so a missing path is not classified by inputKind's suffix check.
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
            // checkContent runs only when rows were read. Without rows, the read problems alone
            // are reported.
            if (read.rowsRead) {
                const std::vector<Finding> more = checkContent(read.content);
                findings.insert(findings.end(), more.begin(), more.end());
            }
            break;
        }
        case InputKind::Source: {
            // For a source, one call gives both the findings and the content that the verbose
            // summary counts.
            SourceCheck::Result checked = SourceCheck::run(path);
            findings = std::move(checked.findings);
            content = std::move(checked.content);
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
    for (const Finding &f : findings) {
        // Every finding goes to stdout in the order produced and is counted by severity.
        printResult(f.format(path));
        (f.severity == Finding::Error ? errors : warnings)++;
    }
    if (cmd.verbose)
        printError(QStringLiteral("%1: %2 tests, %3 questions: %4 error(s), %5 warning(s)")
                       .arg(path)
                       .arg(content.tests.size())
                       .arg(content.questions.size())
                       .arg(errors)
                       .arg(warnings));
    // Errors always fail. With --strict, any warning fails as well.
    return errors > 0 || (cmd.strict && warnings > 0) ? ExitStatus::Problems : ExitStatus::Ok;
}

int runDumpCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kDump, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    const QString path = cmd.positional.first();
    // The output is refused before the bank is opened.
    if (const int refused = refuseOutput(QStringLiteral("dump"), path, cmd.output); refused >= 0)
        return refused;
    // Only an existing file that is not a bank is refused here; a missing path is left to
    // readBankFile.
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
    // Checks that need the rows run only when rows were read. Each kind of refusal is added, so
    // all of them are printed together.
    if (read.rowsRead) {
        for (const Finding &f : findNonIntegerCells(read.content))
            refusals.push_back(f);
        for (const Finding &f : findDuplicateIds(read.content))
            refusals.push_back(f);
        // The index i is passed to testSubject because a test with a NULL id has no id to name it
        // by; the same holds for questions below.
        for (size_t i = 0; i < read.content.tests.size(); ++i)
            if (read.content.tests[i].id.isNull())
                refusals.push_back(Finding{
                    Finding::Error, testSubject(read.content.tests[i], int(i)), QStringLiteral("the id is NULL"), {}});
        for (size_t i = 0; i < read.content.questions.size(); ++i)
            if (read.content.questions[i].id.isNull())
                refusals.push_back(Finding{Finding::Error,
                                           questionSubject(read.content.questions[i], int(i)),
                                           QStringLiteral("the id is NULL"),
                                           {}});
    }
    if (!refusals.empty()) {
        for (const Finding &f : refusals)
            printError(f.format(path));
        printError(QStringLiteral("%1: cannot be dumped exactly; nothing written").arg(path));
        return ExitStatus::Problems;
    }

    // The header comment names only the bank's file name, not its path.
    SourceDocument doc = documentFromContent(read.content);
    doc.headerComments << QStringLiteral("Dumped from %1 by kelvo-bank dump.").arg(QFileInfo(path).fileName());
    // A failed write gives Usage even though the bank itself was fine.
    if (!writeOutput(cmd.output, writeSourceYaml(doc)))
        return ExitStatus::Usage;
    if (cmd.verbose)
        printError(QStringLiteral("%1: %2 tests, %3 questions, %4 links dumped")
                       .arg(path)
                       .arg(read.content.tests.size())
                       .arg(read.content.questions.size())
                       .arg(read.content.links.size()));
    return ExitStatus::Ok;
}

int runImportCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kImport, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    const QString path = cmd.positional.first();
    // The output is refused before the input is opened.
    if (const int refused = refuseOutput(QStringLiteral("import"), path, cmd.output); refused >= 0)
        return refused;

    QFile file(path);
    if (!file.exists()) {
        printError(QStringLiteral("%1: no such file").arg(path));
        return ExitStatus::Usage;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
        return ExitStatus::Usage;
    }
    // The whole file is read at once, because the same bytes serve the format check, the UTF-8
    // check and the import.
    const QByteArray bytes = file.readAll();

    // Only an Aiken file takes --test. GIFT and Moodle XML name their tests from categories, so
    // the option is refused for them.
    if (!cmd.testName.isEmpty() && cmd.format != QLatin1String("aiken")) {
        usageError(QStringLiteral("import"),
                   QStringLiteral("--test names the test of an Aiken file; GIFT and Moodle XML "
                                  "files name their tests by their categories"));
        return ExitStatus::Usage;
    }
    // The default test name is the file name without its last suffix, so "week 1.quiz.txt" gives
    // "week 1.quiz".
    const QString testName = cmd.testName.isEmpty() ? QFileInfo(path).completeBaseName() : cmd.testName;
    ImportCollector collector(path, testName);
    try {
        if (cmd.format == QLatin1String("gift") || cmd.format == QLatin1String("aiken")) {
            // GIFT and Aiken are plain text. A file starting like XML is refused with a hint to
            // use moodle-xml.
            if (looksLikeXml(bytes)) {
                printError(
                    QStringLiteral("%1: looks like Moodle XML, not %2; try --format moodle-xml")
                        .arg(path,
                             cmd.format == QLatin1String("aiken") ? QStringLiteral("Aiken") : QStringLiteral("GIFT")));
                return ExitStatus::Usage;
            }
            // The text formats are checked for valid UTF-8 before decoding, because
            // QString::fromUtf8 would otherwise replace bad bytes without a word. The fault is
            // reported as FILE:LINE:COLUMN.
            const Utf8Fault fault = findUtf8Fault(bytes);
            if (fault.found) {
                printError(QStringLiteral("%1:%2:%3: not UTF-8 text: %4")
                               .arg(path)
                               .arg(fault.line)
                               .arg(fault.column)
                               .arg(fault.description));
                return ExitStatus::Usage;
            }
            if (cmd.format == QLatin1String("aiken")) {
                QStringList errors;
                importAiken(QString::fromUtf8(bytes), path, testName, collector, errors);
                for (const QString &line : errors)
                    printError(line);
                // Any Aiken error rejects the whole file with Usage. For GIFT and XML, questions
                // that cannot be read are only skipped and counted.
                if (!errors.isEmpty()) {
                    printError(QStringLiteral("%1: %2 error(s); nothing written").arg(path).arg(errors.size()));
                    return ExitStatus::Usage;
                }
            } else {
                importGift(QString::fromUtf8(bytes), collector);
            }
        } else {
            // Moodle XML is passed as raw bytes together with the path.
            importMoodleXml(bytes, collector, path);
        }
    } catch (const KelvoError &e) {
        printError(e.message());
        return ExitStatus::Usage;
    }

    // Messages the collector gathered are printed before the document is written.
    const SourceDocument document = collector.document(cmd.format);
    for (const QString &line : collector.messages())
        printError(line);
    if (!writeOutput(cmd.output, writeSourceYaml(document)))
        return ExitStatus::Usage;
    // The summary is printed whenever something was skipped, even without --verbose.
    if (cmd.verbose || collector.skippedCount() > 0)
        printError(QStringLiteral("%1: %2 question(s) imported, %3 skipped")
                       .arg(path)
                       .arg(collector.importedCount())
                       .arg(collector.skippedCount()));
    // Skipped questions give Problems even though the rest was written.
    return collector.skippedCount() == 0 ? ExitStatus::Ok : ExitStatus::Problems;
}

int runExportCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kExport, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    const QString path = cmd.positional.first();
    if (const int refused = refuseOutput(QStringLiteral("export"), path, cmd.output); refused >= 0)
        return refused;

    int status = ExitStatus::Ok;
    // status is set only on failure, so it starts as Ok.
    const std::optional<BankContent> content = loadContent(path, status);
    if (!content)
        return status;
    const bool gift = cmd.format == QLatin1String("gift");
    // The plan, built for the chosen format, decides which questions go out and records a line for
    // each one left out.
    const ExportPlan plan =
        ExportPlan::fromContent(*content, path, gift ? ExportPlan::Format::Gift : ExportPlan::Format::MoodleXml);
    const QString origin = QFileInfo(path).fileName();
    const QByteArray bytes = gift ? exportGift(plan, origin) : exportMoodleXml(plan, origin);
    // skipped holds lines both for skipped questions and for empty tests or links to missing
    // questions. notes holds the other remarks.
    for (const QString &line : plan.skipped)
        printError(line);
    for (const QString &line : plan.notes)
        printError(line);
    if (!writeOutput(cmd.output, bytes))
        return ExitStatus::Usage;
    // Whatever is left out is counted, not only on request.
    if (cmd.verbose || !plan.skipped.isEmpty())
        printError(QStringLiteral("%1: %2 question(s) exported in %3 categories, %4 skipped%5%6")
                       .arg(path)
                       .arg(plan.exportedCount())
                       .arg(plan.categoryCount())
                       .arg(plan.skippedQuestions)
                       .arg(plan.skipped.size() > plan.skippedQuestions
                                ? QStringLiteral("; %1 empty test(s) or link(s) to missing questions left out")
                                      .arg(plan.skipped.size() - plan.skippedQuestions)
                                : QString(),
                            gift ? giftShuffleNote() : QString()));
    // Any skipped line gives Problems. With 5 skipped lines of which 3 are questions, the summary
    // reads "3 skipped; 2 empty test(s) or link(s) to missing questions left out".
    return plan.skipped.isEmpty() ? ExitStatus::Ok : ExitStatus::Problems;
}

int runVerifyCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kVerify, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    // This verify runs through verifySourceFile, which gets jobs, strict, verbose, mutants and
    // noSandbox as parsed, with jobs already limited to 1 to 64.
    return verifySourceFile(cmd.positional.first(), {cmd.jobs, cmd.strict, cmd.verbose, cmd.mutants, cmd.noSandbox});
}

int runInstallCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kInstall, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    // A null name means --name was not given at all.
    if (cmd.name.isNull()) {
        usageError(QStringLiteral("install"), QStringLiteral("no name given (--name NAME)"));
        return ExitStatus::Usage;
    }
    // The name is checked before anything is built, read or linked, and the message lists the
    // allowed characters.
    if (const QString refused = InstallPlace::nameRefusal(cmd.name); !refused.isEmpty()) {
        usageError(QStringLiteral("install"),
                   QStringLiteral("%1; allowed are %2").arg(refused, InstallPlace::allowedNameCharacters()));
        return ExitStatus::Usage;
    }
    // An absent --title (a null string) passes. A given one must be accepted by titleRefusal.
    if (const QString refused = DesktopEntry::titleRefusal(cmd.title); !cmd.title.isNull() && !refused.isEmpty()) {
        usageError(QStringLiteral("install"), QStringLiteral("--title: %1").arg(refused));
        return ExitStatus::Usage;
    }
    // The program to link is looked for from the tool's own location unless --program names one.
    // An empty path means none was found, and failure says why.
    const ProgramLocator::Result program = ProgramLocator::locate(QCoreApplication::applicationFilePath(), cmd.program);
    if (program.path.isEmpty()) {
        printError(QStringLiteral("kelvo-bank install: %1; nothing installed").arg(program.failure));
        return ExitStatus::Usage;
    }
    const InstallPlace place = cmd.system ? InstallPlace::forSystem() : InstallPlace::forUser();
    // The first positional argument may be a bank or a source; BankInstaller gets the path as
    // given.
    return BankInstaller(place).install(cmd.positional.first(), cmd.name, cmd.title, program.path, cmd.verbose);
}

int runListCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kList, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    QList<InstallPlace> places;
    // With --system the user's place is left out, so only the system place is listed.
    if (!cmd.system)
        places << InstallPlace::forUser();
    // The system place is added unless the user's data folder is the same folder, so the same
    // banks are never listed twice.
    if (places.isEmpty() || places.first().dataFolder() != InstallPlace::forSystem().dataFolder())
        places << InstallPlace::forSystem();
    return BankInstaller::list(places);
}

int runUninstallCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kUninstall, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    const QString name = cmd.positional.first();
    // The name is checked with the same rules as install before anything is looked up or removed.
    if (const QString refused = InstallPlace::nameRefusal(name); !refused.isEmpty()) {
        usageError(QStringLiteral("uninstall"),
                   QStringLiteral("%1; allowed are %2").arg(refused, InstallPlace::allowedNameCharacters()));
        return ExitStatus::Usage;
    }
    const InstallPlace place = cmd.system ? InstallPlace::forSystem() : InstallPlace::forUser();
    return BankInstaller(place).uninstall(name, cmd.force);
}

int runNewCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kNew, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    // The tool's own path is passed on. The help says the starter's first line points at the
    // schema installed with the tool.
    return writeStarterSource(cmd.positional.first(), QCoreApplication::applicationFilePath(), cmd.verbose);
}

int runSchemaCommand(const QStringList &arguments)
{
    const ParsedCommand cmd = parseCommand(kSchema, arguments);
    if (cmd.exitNow >= 0)
        return cmd.exitNow;
    // A schema that cannot be written gives Usage, as the help's exit status says.
    return writeOutput(cmd.output, SourceSchema::json()) ? ExitStatus::Ok : ExitStatus::Usage;
}

int runPreviewCommand(const QStringList &arguments)
{
    // The arguments are not parsed here: the preview program reads its own options, --help
    // included.
    return runPreviewProgram(QCoreApplication::applicationFilePath(), arguments);
}

}   // namespace
