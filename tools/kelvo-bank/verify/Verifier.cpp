/*
 * Checks a question's verify block against what its C# code really does when compiled with mcs and
 * run under Mono. verify() compiles the shown code once, plus once per distinct option `append:`.
 * A program is then run through a launcher in a sandbox, probe lines for `is:`/`value:`
 * expressions are collected, and reruns under another culture and with optimisations off detect
 * varying output. Claims about the whole code (compiles, error, prints, throws, platform use) are
 * checked first, and only when all hold is each option turned into an Observed. prove() compares
 * the Observed list with the key from the answers. mutants() gives altered keys for the same
 * Observed list to be tested against.
 */
#include "Verifier.h"

#include "CSharpText.h"
#include "CSharpWrapper.h"
#include "CompileServer.h"
#include "MonoTools.h"
#include "PlatformRules.h"
#include "Sandbox.h"
#include "TerminalText.h"
#include "TieRules.h"

#include <core/AnswersText.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>

namespace {

// Time limit for every compile, in milliseconds; failure messages divide it by 1000 to report 120
// seconds.
const int kCompileLimitMs = 120000;
// Counts programs started by any Verifier on any thread. Only the first run of each build is
// counted, not the variance reruns or the per-probe runs.
std::atomic<int> g_programsRun{0};

// One parsed mcs message. Line and column are positions in the compiled unit, i.e. the wrapped
// file, not in the shown code. They are 0 when the message carries no position.
struct CompilerError
{
    int line = 0;
    int column = 0;
    QString code;   // CS0266
    QString message;
};

// Collects every message of the given kind ("error" or "warning"), one per output line, using the
// multiline option so ^ and $ match per line. The kind is put into the pattern unescaped. Example:
// "Question.cs(12,5): error CS0266: Cannot ..." gives {12, 5, "CS0266", "Cannot ..."}.
QList<CompilerError> compilerMessages(const QString &output, const QString &kind)
{
    // Question.cs(12,5): error CS0266: Cannot implicitly convert ...
    const QRegularExpression re(QStringLiteral("^[^\\n(]*\\((\\d+),(\\d+)\\): %1 (CS\\d+): ([^\\n]*)$").arg(kind),
                                QRegularExpression::MultilineOption);
    QList<CompilerError> errors;
    auto it = re.globalMatch(output);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        errors << CompilerError{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), m.captured(4).trimmed()};
    }
    return errors;
}

// Uses positioned errors when there are any. Otherwise it takes the first positionless "error
// CSnnnn:" message, such as a missing source file, at line and column 0.
QList<CompilerError> compilerErrors(const QString &output)
{
    QList<CompilerError> errors = compilerMessages(output, QStringLiteral("error"));
    if (errors.isEmpty()) {
        // error CS2001: Source file ... (no position)
        static const QRegularExpression bare(QStringLiteral("error (CS\\d+): ([^\\n]*)"));
        const QRegularExpressionMatch m = bare.match(output);
        if (m.hasMatch())
            errors << CompilerError{0, 0, m.captured(1), m.captured(2).trimmed()};
    }
    return errors;
}

QString quoted(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    shown.replace(QLatin1String("\""), QLatin1String("\\\""));
    return u'"' + TerminalText::escaped(shown) + u'"';
}

// Gives "1, 3" for {1, 3} and "none" for an empty list.
QString optionList(const QList<int> &options)
{
    if (options.isEmpty())
        return QStringLiteral("none");
    QStringList items;
    for (int o : options)
        items << QString::number(o);
    return items.join(QStringLiteral(", "));
}

}   // namespace

int Verifier::programsRun()
{
    return g_programsRun.load();
}

// Returns empty when MonoTools reports no missing package. With two missing packages a and b, the
// message says "packages a and b (apt-get install a b)".
QString Verifier::missingTools()
{
    const QStringList missing = MonoTools::missingPackages();
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("the C# 2.0 compiler, the .NET 2.0 reference assemblies and the runtime are needed: install "
                          "Debian's package%1 %2 (apt-get install %3)")
        .arg(missing.size() > 1 ? QStringLiteral("s") : QString(), missing.join(QStringLiteral(" and ")),
             missing.join(u' '));
}

namespace {

// Marks probe statements in the unit and their output lines. A compile error on a unit line, or an
// output line, can be traced to its option through the tag.
const QString kProbeTag = QStringLiteral("kelvo-probe");
// The culture beside the invariant one: a decimal comma, a dot between thousands.
const QString kSecondLang = QStringLiteral("de_DE.UTF-8");

// Keeps messages short. With 1000 characters, only the first 300 are quoted, followed by " (1000
// characters in all)".
QString shortQuote(const QString &text)
{
    // Messages quote at most a few hundred characters of what a program printed.
    const int limit = 300;
    return text.size() <= limit ? quoted(text)
                                : quoted(text.left(limit)) + QStringLiteral(" (%1 characters in all)").arg(text.size());
}

// Counts lines so that one final line break adds none: "a\nb\n" and "a\nb" both give 2, and ""
// gives 0.
int lineCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QString t = text;
    if (t.endsWith(u'\n'))
        t.chop(1);
    return int(t.count(u'\n')) + 1;
}

// One unit built and, when it is a program, run: the shown code, or the shown code with an
// option's `append:`, and the probes of the options' expressions after it.
struct Build
{
    // When non-empty, verify reports it and stops, before any claim is judged.
    QString failure;   // the tools did not run to their end
    // Whether the last compile of the unit (after probes that do not compile were dropped) exited
    // with status 0.
    bool compiled = false;
    QList<CompilerError> errors;      // of the code without probes
    QList<int> errorLines;            // the code line of each error, 0 outside the shown lines
    QMap<int, QString> probeErrors;   // option -> why its expression does not compile
    // Whether the wrapped unit has a Main method; only then is it compiled as a program and run.
    bool program = false;
    // Set once the first run has started, even when it then timed out or crashed.
    bool ran = false;
    bool timedOut = false;
    bool tooMuchOutput = false;
    // Set when any compile or run of this build was interrupted; verify then returns without
    // findings.
    bool interrupted = false;
    int exitCode = 0;
    bool crashed = false;
    // Output of the first run, with line breaks normalised to \n and probe lines taken out.
    QString out;
    QString err;
    QString thrown;                   // the type of the exception that ended the program
    QMap<int, QString> isProbes;      // option -> "true" / "false"
    QMap<int, QString> valueProbes;   // option -> value
    QList<CompilerError> warnings;
    QList<int> warningLines;         // the code line of each warning, 0 outside the shown lines
    QList<CompilerError> laterApi;   // errors that only .NET 2.0's reference assemblies give
    QString plainUnit;               // the unit without probes, for compiles that isolate an error
    // Lines of the shown code plus those of the append. A mapped error line above this number lies
    // outside the shown lines.
    int shownLines = 0;
    QStringList variance;   // how a run under other conditions differed
};

// Normalises output for comparison. CR LF and lone CR become \n, trailing white space is cut from
// each line, and empty lines at the end are dropped; leading spaces and inner blank lines stay.
// Example: "1 \r\n2\r\n\r\n" becomes "1\n2".
QString comparableText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    for (QString &l : lines) {
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

QString thrownType(const QString &err, int exitCode)
{
    // Mono ends a program with an exception nobody caught with a non-zero status and
    // "[ERROR] FATAL UNHANDLED EXCEPTION: System.X: message" as its last report. The
    // launcher gives the program a Console.Error that writes nowhere, so only the runtime's
    // own report reaches standard error.
    if (exitCode == 0)
        return QString();
    // The type name stops at the first character that is not a word character, dot or backtick, so
    // the ": message" part is never captured.
    static const QRegularExpression fatal(QStringLiteral("\\[ERROR\\] FATAL UNHANDLED EXCEPTION: ([\\w.`]+)"));
    static const QRegularExpression unhandled(QStringLiteral("Unhandled Exception:\\s*\\n?\\s*([\\w.`]+)"));
    QString type;
    // The fatal report is tried first and the "Unhandled Exception:" form only when it found
    // nothing. Within each, the last match wins. Example: "[ERROR] FATAL UNHANDLED EXCEPTION:
    // System.DivideByZeroException: ..." gives "System.DivideByZeroException".
    for (const QRegularExpression *re : {&fatal, &unhandled}) {
        auto it = re->globalMatch(err);
        while (it.hasNext())
            type = it.next().captured(1);
        if (!type.isEmpty())
            return type;
    }
    return type;
}

// The expected name may omit leading namespaces, but only at a dot boundary.
// "System.IO.IOException" matches "IOException" and "IO.IOException" but not "OException". An
// empty thrown type never matches.
bool sameException(const QString &thrown, const QString &expected)
{
    return !thrown.isEmpty() && (thrown == expected || thrown.endsWith(u'.' + expected));
}

}   // namespace

QString Verifier::comparable(const QString &text)
{
    return comparableText(text);
}

// One entry per parsed answer option, in order. The caption's lines are joined with \n and
// normalised like program output, so it can be compared with what a program printed.
QList<Verifier::Option> Verifier::options(const QString &answers)
{
    QList<Option> result;
    const ParsedAnswers parsed = parseAnswersText(answers);
    for (const AnswerOption &o : parsed.options)
        result << Option{comparableText(o.captionLines.join(u'\n')), o.right};
    return result;
}

// The mark and the optional number of each answer option, in option order. Indices match options()
// and the Observed list built by verify.
QList<Verifier::Key> Verifier::keyOf(const QString &answers)
{
    QList<Key> key;
    const ParsedAnswers parsed = parseAnswersText(answers);
    for (const AnswerOption &o : parsed.options)
        key << Key{o.right, o.expected};
    return key;
}

// Goes through the key in order and classifies each option's mark, then its number when the key
// has one. A key without an Observed at the same index is judged against an empty Observed, so it
// is unproved. A disagreeing truth is a contradiction even when notProof is set. notProof only
// turns an agreeing truth into "not proved".
Verifier::Proof Verifier::prove(const QList<Key> &key, const QList<Observed> &observed)
{
    Proof proof;
    for (int i = 0; i < key.size(); ++i) {
        const Key &k = key.at(i);
        const Observed o = i < observed.size() ? observed.at(i) : Observed{};
        const int n = i + 1;
        ++proof.marks;
        // An empty observation means the option has no tie.
        if (o.observation.isEmpty()) {
            proof.unproved.push_back(
                QStringLiteral("the mark of option %1 is not proved: nothing ties the option to the code").arg(n));
        } else if (!o.truth) {
            proof.unproved.push_back(
                o.notProof.isEmpty()
                    ? QStringLiteral("the mark of option %1 is not proved: %2 could not be observed (%3)")
                          .arg(n)
                          .arg(o.observation, o.fact)
                    : QStringLiteral("the mark of option %1 is not proved: %2").arg(n).arg(o.notProof));
        } else if (*o.truth != k.right) {
            proof.contradictions.push_back(
                QStringLiteral("option %1 is %2, but %3 is %4: %5")
                    .arg(n)
                    .arg(k.right ? QStringLiteral("marked right") : QStringLiteral("not marked right"), o.observation,
                         *o.truth ? QStringLiteral("true") : QStringLiteral("false"), o.fact));
        } else if (k.right && o.weak) {
            proof.contradictions.push_back(
                QStringLiteral("option %1 is proved right only by 'compiles: false'; name the error "
                               "the code fails with ('error: CS....')")
                    .arg(n));
        } else if (!o.notProof.isEmpty()) {
            proof.unproved.push_back(QStringLiteral("the mark of option %1 is not proved: %2").arg(n).arg(o.notProof));
        } else {
            ++proof.provedMarks;
        }
        // Numbers are judged only for options whose key has a number box.
        if (!k.expected)
            continue;
        ++proof.numbers;
        if (!o.number) {
            proof.unproved.push_back(
                QStringLiteral("the number %1 of option %2 is not proved: %3")
                    .arg(*k.expected)
                    .arg(n)
                    .arg(o.numberWhy.isEmpty() ? QStringLiteral("nothing ties it to the code") : o.numberWhy));
        } else if (*o.number != *k.expected) {
            proof.contradictions.push_back(QStringLiteral("the number box of option %1 expects %2, but %3 is %4")
                                               .arg(n)
                                               .arg(*k.expected)
                                               .arg(o.numberSource)
                                               .arg(*o.number));
        } else {
            ++proof.provedNumbers;
        }
    }
    return proof;
}

// Builds altered keys. Each right mark moved to each unmarked option; with `multiple`, each option
// toggled; and each number raised and lowered by 1. Example: a key [right, -, -] with multiple
// gives two moves and two added marks. The only mark is never taken away, so no mutant has zero
// marks.
QList<Verifier::Mutant> Verifier::mutants(const QList<Key> &key, bool multiple)
{
    QList<Mutant> result;
    for (int i = 0; i < key.size(); ++i) {
        if (!key.at(i).right)
            continue;
        for (int j = 0; j < key.size(); ++j) {
            if (key.at(j).right)
                continue;
            Mutant m{key, QStringLiteral("the mark of option %1 moved to option %2").arg(i + 1).arg(j + 1)};
            m.key[i].right = false;
            m.key[j].right = true;
            result << m;
        }
    }
    if (multiple) {
        int rights = 0;
        for (const Key &k : key)
            rights += k.right ? 1 : 0;
        // A mark is taken away only when more than one is right, so that some mark always remains.
        for (int j = 0; j < key.size(); ++j) {
            Mutant m{key, QString()};
            m.key[j].right = !key.at(j).right;
            if (!key.at(j).right)
                m.what = QStringLiteral("a mark added to option %1").arg(j + 1);
            else if (rights > 1)
                m.what = QStringLiteral("the mark of option %1 taken away").arg(j + 1);
            else
                continue;
            result << m;
        }
    }
    for (int i = 0; i < key.size(); ++i) {
        if (!key.at(i).expected)
            continue;
        // Two mutants per number, one above and one below the key's value: 7 gives 8 and 6.
        for (int delta : {1, -1}) {
            Mutant m{key,
                     QStringLiteral("the number %1 of option %2 changed to %3")
                         .arg(*key.at(i).expected)
                         .arg(i + 1)
                         .arg(*key.at(i).expected + delta)};
            m.key[i].expected = *key.at(i).expected + delta;
            result << m;
        }
    }
    return result;
}

namespace {

// net20 defaults to compiling against .NET 2.0's reference assemblies. Callers pass false for the
// compiles that use Mono's own, newer library.
QStringList mcsArguments(bool program, const QString &name, bool net20 = true)
{
    return MonoTools::compilerArguments(program, name, net20);
}

}   // namespace

QString Verifier::sanityCheck() const
{
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("kelvo-verify-XXXXXX")));
    if (!folder.isValid())
        return QStringLiteral("cannot create a temporary folder: %1").arg(folder.errorString());
    QFile source(folder.filePath(QStringLiteral("Known.cs")));
    if (!source.open(QIODevice::WriteOnly)
        || source.write("using System;\nclass Known\n{\n    static void Main()\n    {\n"
                        "        int? a = null;\n        Console.WriteLine(a ?? 42);\n    }\n}\n")
            < 0)
        return QStringLiteral("cannot write %1").arg(source.fileName());
    source.close();
    // Compiles directly through Sandbox, not through a compile server.
    const Sandbox::Result compile = Sandbox::run(QStringLiteral("mcs"), mcsArguments(true, QStringLiteral("Known")),
                                                 folder.path(), kCompileLimitMs);
    if (!compile.started || compile.exitCode != 0 || compile.crashed || compile.timedOut)
        return QStringLiteral("the C# compiler mcs cannot compile a known-good C# 2.0 program: %1")
            .arg(shortQuote(QString::fromUtf8(compile.out + compile.err + compile.error.toUtf8()).trimmed()));
    QString launcherError;
    const QByteArray launcher = MonoTools::launcher(&launcherError);
    if (launcher.isEmpty())
        return launcherError;
    QFile launcherFile(folder.filePath(MonoTools::launcherName()));
    if (!launcherFile.open(QIODevice::WriteOnly) || launcherFile.write(launcher) < 0)
        return QStringLiteral("cannot write %1").arg(launcherFile.fileName());
    launcherFile.close();
    // Twice the per-run limit, as a margin for the first start of the runtime.
    const Sandbox::Result run =
        Sandbox::run(QStringLiteral("mono"), MonoTools::runArguments(folder.path(), QStringLiteral("Known.exe"), false),
                     folder.path(), m_runLimitMs * 2, QStringLiteral("C.UTF-8"), Sandbox::Folder::ReadOnly);
    // Surrounding white space is ignored, so "42\n" counts; any other output fails.
    if (!run.started || run.exitCode != 0 || run.crashed || QString::fromUtf8(run.out).trimmed() != QLatin1String("42"))
        return QStringLiteral("mono cannot run a known-good program: %1")
            .arg(shortQuote(QString::fromUtf8(run.out + run.err + run.error.toUtf8()).trimmed()));
    return QString();
}

// Runs the whole check of one case. Marks and counts are validated and ties padded; then each
// build is compiled and run, and claims about the whole code are judged. When all hold, each
// option's tie is observed and the key is proved. Findings go into outcome.findings. Returning
// early leaves `judged` unset and observed empty.
Verifier::Outcome Verifier::verify(const VerifyCase &c, bool strict) const
{
    Outcome outcome;
    std::vector<Finding> &findings = outcome.findings;
    const QString subject = VerifyCase::subjectFor(c.title);
    // A finding goes to the given source position, or to the verify block when that position is
    // not valid.
    auto report = [&](const QString &message, const SourceMark &mark) {
        findings.push_back(Finding{Finding::Error, subject, message, mark.isValid() ? mark : c.verifyMark});
    };
    auto reportHere = [&](const QString &message) { report(message, c.verifyMark); };

    const QList<Option> opts = options(c.answers);
    outcome.key = keyOf(c.answers);

    // `right:` restates the marks; it must agree with them, and proves nothing itself.
    QList<int> marked;
    for (int i = 0; i < opts.size(); ++i)
        if (opts.at(i).right)
            marked << i + 1;
    // The listed numbers are sorted before comparing, so right: [3, 1] agrees with marks on 1 and
    // 3. A number beyond the option count gives its own finding, and then also the mismatch.
    if (c.right) {
        QList<int> named = *c.right;
        std::sort(named.begin(), named.end());
        for (int o : named)
            if (o > opts.size())
                reportHere(QStringLiteral("verify names option %1 right, but the question has %2 option(s)")
                               .arg(o)
                               .arg(opts.size()));
        if (named != marked)
            reportHere(QStringLiteral("verify makes option(s) %1 right, but the answers mark option(s) %2 with <%RA%>")
                           .arg(optionList(named), optionList(marked)));
    }

    // What each option is tied to: `options:`, or with `prints:` its caption as the output.
    QList<OptionCheck> checks;
    // A count mismatch is reported, but checking goes on. Missing entries are padded below, and
    // extra entries are never looked at, because the option loop stops at the option count.
    if (c.optionChecks) {
        checks = *c.optionChecks;
        if (checks.size() != opts.size())
            reportHere(QStringLiteral("verify: options has %1 entr%2, but the question has %3 option(s)")
                           .arg(checks.size())
                           .arg(checks.size() == 1 ? QStringLiteral("y") : QStringLiteral("ies"))
                           .arg(opts.size()));
    } else if (c.prints) {
        for (int i = 0; i < opts.size(); ++i) {
            OptionCheck output;
            output.kind = OptionCheck::Kind::Output;
            checks << output;
        }
    }
    while (checks.size() < opts.size())
        checks << OptionCheck{};

    // Created under the compile server's root when one is set, else in the system temporary
    // folder. QTemporaryDir removes it when verify returns.
    QTemporaryDir folder(
        (m_server ? QDir(m_server->root()) : QDir::temp()).filePath(QStringLiteral("kelvo-verify-XXXXXX")));
    if (!folder.isValid()) {
        reportHere(QStringLiteral("cannot create a temporary folder: %1").arg(folder.errorString()));
        return outcome;
    }
    // False when the file cannot be opened or written; the QFile closes when it goes out of scope.
    auto writeFile = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) >= 0;
    };
    {
        // Written once; every run of every build uses this launcher from the same folder.
        QString launcherError;
        const QByteArray launcher = MonoTools::launcher(&launcherError);
        if (launcher.isEmpty() || !writeFile(MonoTools::launcherName(), launcher)) {
            reportHere(launcherError.isEmpty() ? QStringLiteral("cannot write the launcher in %1").arg(folder.path())
                                               : launcherError);
            return outcome;
        }
    }

    // Which builds are needed: the shown code, and one per distinct `append:`.
    QStringList appends{QString()};
    for (const OptionCheck &ch : checks)
        if (!ch.append.isEmpty() && !appends.contains(ch.append))
            appends << ch.append;

    // Probes are statements placed in Main, so they need either the wrapped Main body or main:
    // statements beside a class.
    const bool probesPossible =
        c.wrap == CSharpWrapper::Wrap::Main || (c.wrap == CSharpWrapper::Wrap::Class && !c.mainStatements.isEmpty());
    // Each expression is a probe of its own, numbered 2n-1 (is:) and 2n (value:) for option n,
    // run alone after the code, so that none sees what another one did.
    auto makeUnit = [&](const QString &append, bool withProbes, const QSet<int> &skip = {}) {
        QStringList probes;
        if (withProbes && probesPossible)
            for (int i = 0; i < checks.size(); ++i) {
                const OptionCheck &ch = checks.at(i);
                // Only options that share this build's append get probes in it.
                if (ch.append != append)
                    continue;
                if (ch.kind == OptionCheck::Kind::Is && !skip.contains(2 * i + 1))
                    probes << QStringLiteral("if (%4) System.Console.Out.WriteLine(\"\\u001E%1 is %2 \" + ((%3) ? "
                                             "\"true\" : \"false\"));")
                                  .arg(kProbeTag)
                                  .arg(i + 1)
                                  .arg(ch.text, MonoTools::probeSelected(2 * i + 1));
                if (!ch.value.isEmpty() && !skip.contains(2 * i + 2))
                    probes << QStringLiteral("if (%4) System.Console.Out.WriteLine(\"\\u001E%1 value %2 \" + "
                                             "System.Convert.ToString((%3), "
                                             "System.Globalization.CultureInfo.InvariantCulture));")
                                  .arg(kProbeTag)
                                  .arg(i + 1)
                                  .arg(ch.value, MonoTools::probeSelected(2 * i + 2));
            }
        QString shown = c.code;
        if (!append.isEmpty()) {
            if (!shown.endsWith(u'\n'))
                shown += u'\n';
            shown += append;
        }
        const QString tail = probes.isEmpty() ? QString() : u'\n' + probes.join(u'\n') + u'\n';
        // With wrap: main, probes follow the code in the same body. Otherwise they follow main:,
        // and are dropped when main: is empty; probesPossible already keeps them empty then.
        if (c.wrap == CSharpWrapper::Wrap::Main) {
            QString body = shown;
            if (!body.endsWith(u'\n'))
                body += u'\n';
            return std::make_pair(CSharpWrapper(c.wrap, body + tail), !probes.isEmpty());
        }
        return std::make_pair(
            CSharpWrapper(c.wrap, shown, c.mainStatements.isEmpty() ? QString() : c.mainStatements + tail),
            !probes.isEmpty());
    };

    struct Compiled
    {
        QString failure;
        bool interrupted = false;
        bool compiled = false;
        QList<CompilerError> errors;
        QList<CompilerError> warnings;
    };
    // Writes <name>.cs and compiles it, through the compile server when one is set. The name must
    // differ per kind of unit, since a later call with the same name overwrites the file. A
    // non-zero exit with no parsed error gets a CS0000 pseudo error holding the quoted output, so
    // a failing compile always has at least one error.
    auto compileText = [&](const QString &name, const QString &unit, bool program, bool net20 = true) {
        Compiled r;
        if (!writeFile(name + QStringLiteral(".cs"), unit.toUtf8())) {
            r.failure = QStringLiteral("cannot write %1 in %2").arg(name + QStringLiteral(".cs"), folder.path());
            return r;
        }
        const QStringList arguments = mcsArguments(program, name, net20);
        const Sandbox::Result run = m_server ? m_server->compile(folder.path(), arguments, kCompileLimitMs)
                                             : CompileServer::compileAlone(folder.path(), arguments, kCompileLimitMs);
        r.interrupted = run.interrupted;
        if (!run.started || run.timedOut || run.crashed) {
            r.failure = QStringLiteral("the compiler mcs did not run to its end: %1")
                            .arg(run.timedOut ? QStringLiteral("stopped after %1 seconds").arg(kCompileLimitMs / 1000)
                                              : shortQuote((run.error + QString::fromUtf8(run.err)).trimmed()));
            return r;
        }
        // Both streams are parsed, since mcs messages may appear on either.
        const QString messages = QString::fromUtf8(run.out) + u'\n' + QString::fromUtf8(run.err);
        r.errors = compilerErrors(messages);
        r.warnings = compilerMessages(messages, QStringLiteral("warning"));
        r.compiled = run.exitCode == 0;
        if (!r.compiled && r.errors.isEmpty())
            r.errors << CompilerError{0, 0, QStringLiteral("CS0000"),
                                      shortQuote(QString::fromUtf8(run.out + run.err).trimmed())};
        return r;
    };

    // One run of a built program through the launcher.
    struct Ran
    {
        Sandbox::Result result;
        QString out;
        QString thrown;
        QMap<QString, QString> probes;   // "is 2" -> "true"
    };
    // Runs the built program once in the given locale, with `plain` and the probe number passed to
    // the launcher arguments. Probe lines are split from the output into `probes`, and the
    // exception type is read from standard error.
    auto runProgram = [&](const QString &exe, bool plain, const QString &lang, int probe) {
        Ran r;
        // Each run starts from the same folder: what a run wrote is removed after it.
        const QDir dir(folder.path());
        const QStringList before = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        r.result = Sandbox::run(QStringLiteral("mono"), MonoTools::runArguments(folder.path(), exe, plain, probe),
                                folder.path(), m_runLimitMs, lang, Sandbox::Folder::ReadOnly);
        for (const QString &entry :
             dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (!before.contains(entry)) {
                const QFileInfo info(dir.filePath(entry));
                if (info.isDir() && !info.isSymLink())
                    QDir(info.filePath()).removeRecursively();
                else
                    QFile::remove(info.filePath());
            }
        // The probe's line follows whatever the program printed, on a line of that output
        // when the program did not end its last one.
        static const QRegularExpression probeLine(QStringLiteral("\\x{1E}%1 ((?:is|value) \\d+) (.*)$").arg(kProbeTag));
        QStringList outLines;
        for (const QString &line :
             QString::fromUtf8(r.result.out).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {
            const QRegularExpressionMatch m = probeLine.match(line);
            if (m.hasMatch())
                r.probes.insert(m.captured(1), m.captured(2));
            // A line that holds only a probe adds nothing to the output.
            if (!m.hasMatch() || m.capturedStart() > 0)
                outLines << (m.hasMatch() ? line.left(m.capturedStart()) : line);
        }
        r.out = outLines.join(u'\n');
        // A crashed runtime yields no exception type, so a crash is never read as a thrown
        // exception.
        r.thrown = r.result.crashed ? QString() : thrownType(QString::fromUtf8(r.result.err), r.result.exitCode);
        return r;
    };
    // Example: "\"3\" (exit status 0)", or "\"\" (ended by System.NullReferenceException)".
    auto outcomeOf = [](const Ran &r) {
        return QStringLiteral("%1 (%2)").arg(shortQuote(r.out),
                                             r.thrown.isEmpty()
                                                 ? QStringLiteral("exit status %1").arg(r.result.exitCode)
                                                 : QStringLiteral("ended by %1").arg(r.thrown));
    };

    // Compiles the unit with probes; when that fails, the errors on probe lines tell which
    // expressions fail, and the unit is compiled again without them. The errors are then mapped to
    // shown lines, and later API is found for the base build. The program runs once in C.UTF-8, is
    // compared under the second culture, and each probe is run alone.
    auto build = [&](int index) {
        Build b;
        const QString append = appends.at(index);
        b.shownLines = lineCount(c.code) + (append.isEmpty() ? 0 : lineCount(append));
        const QString name = QStringLiteral("Question%1").arg(index);
        auto [wrapper, hasProbes] = makeUnit(append, true);
        b.program = wrapper.hasMain();
        // The unit without any probe, kept for isolate, which blanks its lines and compiles it
        // again.
        b.plainUnit = makeUnit(append, false).first.unit();
        // Each call replaces b's errors and warnings with those of the latest compile, while
        // `interrupted` accumulates.
        auto compile = [&](const CSharpWrapper &unit) {
            const Compiled r = compileText(name, unit.unit(), b.program);
            b.failure = r.failure;
            b.interrupted = b.interrupted || r.interrupted;
            b.compiled = r.compiled;
            b.errors = r.errors;
            b.warnings = r.warnings;
            return r.failure.isEmpty();
        };
        if (!compile(wrapper))
            return b;
        if (!b.compiled && hasProbes) {
            // Which errors are the expressions' own: the code alone tells.
            const QStringList unitLines = wrapper.unit().split(u'\n');
            QSet<int> failing;
            for (const CompilerError &e : b.errors) {
                // An error without a position, or past the unit's end, maps to an empty line that
                // matches no probe.
                const QString line = e.line >= 1 && e.line <= unitLines.size() ? unitLines.at(e.line - 1) : QString();
                static const QRegularExpression probe(QStringLiteral("%1 (is|value) (\\d+) ").arg(kProbeTag));
                const QRegularExpressionMatch m = probe.match(line);
                if (!m.hasMatch())
                    continue;
                const int option = m.captured(2).toInt();
                // Option 2's failing is: probe goes in as 3 and value: as 4. Only the first
                // message per option is kept. Since the later runs skip an option found in
                // probeErrors, one failing expression keeps both of its probes from running.
                failing.insert(2 * option - (m.captured(1) == QLatin1String("is") ? 1 : 0));
                if (!b.probeErrors.contains(option))
                    b.probeErrors.insert(option, QStringLiteral("%1: %2").arg(e.code, e.message));
            }
            // The code with the expressions that compile.
            auto rest = makeUnit(append, true, failing);
            wrapper = rest.first;
            if (!compile(wrapper))
                return b;
        }
        // codeLine maps a unit line to a line of the shown code. Anything outside 1..shownLines is
        // stored as 0, meaning the wrapping or main:.
        for (const CompilerError &e : b.errors) {
            const int line = wrapper.codeLine(e.line);
            b.errorLines << (line >= 1 && line <= b.shownLines ? line : 0);
        }
        for (const CompilerError &w : b.warnings) {
            const int line = wrapper.codeLine(w.line);
            b.warningLines << (line >= 1 && line <= b.shownLines ? line : 0);
        }
        // Only for the shown code, when it should compile but does not. It is compiled again
        // against the newer library. An error whose line and code do not recur there counts as
        // later API; if that compile itself failed to run, none does.
        if (index == 0 && !b.compiled && c.compiles) {
            // Errors that Mono's own, newer library does not give are uses of later API.
            const Compiled full = compileText(name + QStringLiteral("Full"), wrapper.unit(), b.program, false);
            for (const CompilerError &e : b.errors) {
                bool alsoThere = false;
                for (const CompilerError &f : full.errors)
                    alsoThere = alsoThere || (f.line == e.line && f.code == e.code);
                if (full.failure.isEmpty() && !alsoThere)
                    b.laterApi << e;
            }
        }
        if (!b.compiled || !b.program)
            return b;
        const QString exe = name + QStringLiteral(".exe");
        // The reference run, in C.UTF-8 with number 0, which no option's probe has (they start at
        // 1). Its output and exception answer prints:, throws: and the output ties.
        const Ran first = runProgram(exe, false, QStringLiteral("C.UTF-8"), 0);
        const Sandbox::Result &r = first.result;
        b.interrupted = b.interrupted || r.interrupted;
        if (!r.started) {
            b.failure = QStringLiteral("mono cannot start the program: %1").arg(r.error);
            return b;
        }
        b.ran = true;
        g_programsRun.fetch_add(1);
        b.timedOut = r.timedOut;
        b.tooMuchOutput = r.tooMuchOutput;
        b.exitCode = r.exitCode;
        b.crashed = r.crashed;
        b.out = first.out;
        b.err = QString::fromUtf8(r.err);
        b.thrown = first.thrown;
        // A run cut off by time or output size is not repeated under other conditions.
        if (b.timedOut || b.tooMuchOutput)
            return b;
        // The same program with the JIT's optimisations off (Mono folds some constants
        // otherwise than .NET 2.0 computes them) and under a culture with a decimal comma
        // must do the same; when it does not, a third run tells which made the difference.
        auto same = [](const Ran &x, const Ran &y) {
            // Runs agree only in output, exception type, exit status and every probe line.
            return x.out == y.out && x.thrown == y.thrown && x.result.exitCode == y.result.exitCode
                && x.probes == y.probes;
        };
        // The second run changes two things at once: `plain` is true and the culture has a decimal
        // comma. If it differs from base, a third run with `plain` in C.UTF-8 tells them apart.
        // Example: 1.5 printed as "1,5" and then "1.5" again means the culture made the
        // difference. A third run that still differs blames the JIT.
        auto compare = [&](const Ran &base, int probe, const QString &what) {
            const Ran second = runProgram(exe, true, kSecondLang, probe);
            // A second run that did not start or hit a limit is not compared, so it never gives a
            // variance.
            if (!second.result.started || second.result.timedOut || second.result.tooMuchOutput || same(base, second))
                return;
            const Ran third = runProgram(exe, true, QStringLiteral("C.UTF-8"), probe);
            const QString seen = probe > 0
                ? QStringLiteral("%1 gave %2").arg(what, shortQuote(second.probes.values().join(u' ')))
                : QStringLiteral("%1 printed %2").arg(what, outcomeOf(second));
            const QString before = probe > 0 ? shortQuote(base.probes.values().join(u' ')) : outcomeOf(base);
            if (same(base, third))
                b.variance << QStringLiteral("depends on the culture (or on chance): under %1 %2 instead of %3")
                                  .arg(kSecondLang.section(u'.', 0, 0), seen, before);
            else
                b.variance
                    << QStringLiteral(
                           "depends on the JIT (or on chance): with its optimisations off (mono -O=-all) %1 instead "
                           "of %2; .NET 2.0 computes what the unoptimised run shows")
                           .arg(seen, before);
        };
        compare(first, 0, QStringLiteral("the program"));
        // Each expression on its own.
        if (probesPossible)
            for (int i = 0; i < checks.size(); ++i) {
                const OptionCheck &ch = checks.at(i);
                if (ch.append != append)
                    continue;
                // kind 0 is the is: probe and kind 1 the value: probe. Each is run alone so that
                // neither sees what the other did.
                for (int kind = 0; kind < 2; ++kind) {
                    const bool isProbe = kind == 0;
                    if ((isProbe && ch.kind != OptionCheck::Kind::Is) || (!isProbe && ch.value.isEmpty())
                        || b.probeErrors.contains(i + 1))
                        continue;
                    const int probe = 2 * i + 1 + kind;
                    const Ran run = runProgram(exe, false, QStringLiteral("C.UTF-8"), probe);
                    b.interrupted = b.interrupted || run.result.interrupted;
                    const QString key = QStringLiteral("%1 %2")
                                            .arg(isProbe ? QStringLiteral("is") : QStringLiteral("value"))
                                            .arg(i + 1);
                    // A probe line is missing when the program ended first, for example by an
                    // exception; no value is recorded then.
                    if (!run.probes.contains(key))
                        continue;
                    (isProbe ? b.isProbes : b.valueProbes).insert(i + 1, run.probes.value(key));
                    // Each probe's run is also compared under the other conditions, so an
                    // expression whose value changes is reported.
                    compare(run, probe, QStringLiteral("the expression %1").arg(isProbe ? ch.text : ch.value));
                }
            }
        return b;
    };

    // Builds run in the order of appends. An interruption returns at once with no finding, and a
    // tool failure is reported once and ends the check.
    std::vector<Build> builds;
    for (int i = 0; i < appends.size(); ++i) {
        builds.push_back(build(i));
        if (builds.back().interrupted)
            return outcome;
        if (!builds.back().failure.isEmpty()) {
            reportHere(builds.back().failure);
            return outcome;
        }
    }
    const Build &base = builds.front();

    auto markOfError = [&](const Build &b, int index) {
        const int line = b.errorLines.value(index);
        if (line == 0 || line > lineCount(c.code) || !c.codeMark.isValid())
            return c.verifyMark;
        return SourceMark{c.codeMark.line + line - 1, c.codeMark.column + std::max(b.errors.at(index).column, 1) - 1};
    };
    auto where = [&](const Build &b, int index) {
        const int line = b.errorLines.value(index);
        return line > 0 ? QStringLiteral("line %1 of the code").arg(line)
                        : QStringLiteral("a line that is not shown (the wrapping or main:)");
    };
    auto errorList = [&](const Build &b) {
        QStringList items;
        for (int i = 0; i < b.errors.size(); ++i)
            items << QStringLiteral("%1 at %2").arg(b.errors.at(i).code, where(b, i));
        return items.isEmpty() ? QStringLiteral("no error") : items.join(QStringLiteral(", "));
    };

    // A feature of a later C# is reported as such, unless the author says the code must fail with it.
    bool laterFeature = false;
    static const QRegularExpression feature(QStringLiteral("Feature `([^']*)'"));
    for (int i = 0; i < base.errors.size(); ++i) {
        const CompilerError &e = base.errors.at(i);
        // When the author names CS1644 as the expected error, it is judged below like any other
        // error.
        if (e.code != QLatin1String("CS1644") || c.error == QLatin1String("CS1644"))
            continue;
        laterFeature = true;
        const QRegularExpressionMatch m = feature.match(e.message);
        report(QStringLiteral("the code uses a feature that C# 2.0 does not have: %1 (CS1644)")
                   .arg(m.hasMatch() ? m.captured(1) : e.message),
               markOfError(base, i));
    }

    // Becomes false on any failed claim about the whole code; options are then not judged at all.
    bool codeAsSaid = true;
    if (!c.compiles) {
        if (base.compiled) {
            reportHere(QStringLiteral("the code should fail with %1, but it compiles").arg(c.error));
            codeAsSaid = false;
        } else if (!c.error.isEmpty()) {
            // Errors on other lines than the named one mean that more of the code fails,
            // and a question about the line that does not compile would mislead. (The
            // compiler may follow an error with others on the same line.) The named error
            // counts only on the shown lines, not in the wrapping or in `main:`.
            QSet<int> namedLines;
            for (int i = 0; i < base.errors.size(); ++i)
                if (base.errors.at(i).code == c.error && base.errorLines.at(i) > 0)
                    namedLines.insert(base.errors.at(i).line);
            QStringList others;
            for (int i = 0; i < base.errors.size(); ++i) {
                const CompilerError &e = base.errors.at(i);
                if ((e.code != c.error || base.errorLines.at(i) == 0) && e.code != QLatin1String("CS1644")
                    && !namedLines.contains(e.line))
                    others << QStringLiteral("%1 at %2 (%3)").arg(e.code, where(base, i), e.message);
            }
            if (namedLines.isEmpty()) {
                reportHere(
                    QStringLiteral("the code should fail with %1, but the compiler reported %2")
                        .arg(c.error,
                             others.isEmpty() ? QStringLiteral("no error code") : others.join(QStringLiteral("; "))));
                codeAsSaid = false;
            } else if (!others.isEmpty()) {
                reportHere(QStringLiteral("the code should fail with %1 only, but the compiler also reported %2")
                               .arg(c.error, others.join(QStringLiteral("; "))));
                codeAsSaid = false;
            }
        }
    } else if (!base.compiled) {
        codeAsSaid = false;
        if (!laterFeature) {
            // The first use of later API is named as such; what follows from it only in the
            // compile against .NET 2.0 (a name left undeclared) is not reported again.
            bool laterSaid = false;
            for (int i = 0; i < base.errors.size(); ++i) {
                const CompilerError &e = base.errors.at(i);
                if (e.code == QLatin1String("CS1644"))
                    continue;
                bool later = false;
                for (const CompilerError &l : base.laterApi)
                    later = later || (l.line == e.line && l.column == e.column && l.code == e.code);
                if (later && laterSaid)
                    continue;
                laterSaid = laterSaid || later;
                if (later)
                    report(
                        QStringLiteral("the code uses what .NET Framework 2.0 does not have (%1 against its reference "
                                       "assemblies, at %2): %3")
                            .arg(e.code, where(base, i), e.message),
                        markOfError(base, i));
                else
                    report(QStringLiteral("the code does not compile: %1 at %2: %3")
                               .arg(e.code, where(base, i), e.message),
                           markOfError(base, i));
            }
        }
    }

    // Claims about the run need a program; a compiled unit without Main gives a finding.
    const bool asksRun = c.prints || c.throws;
    if (c.compiles && base.compiled && (asksRun || (!c.optionChecks && c.prints)) && !base.program) {
        reportHere(QStringLiteral("verify asks what the program does, but the code has no Main method "
                                  "(use wrap: main, or main: with wrap: class)"));
        codeAsSaid = false;
    }
    // Judges the first run only when it started; the earlier checks already covered why it may not
    // have.
    if (base.ran) {
        if (base.timedOut) {
            reportHere(QStringLiteral("the program did not end within the time limit of %1 seconds")
                           .arg(m_runLimitMs / 1000.0));
            codeAsSaid = false;
        } else if (base.tooMuchOutput) {
            reportHere(QStringLiteral("the program printed more than 1 MB and was stopped: %1")
                           .arg(shortQuote(base.out.left(200))));
            codeAsSaid = false;
        } else {
            if (c.throws) {
                const QString expected = *c.throws;
                if (base.thrown.isEmpty()) {
                    reportHere(QStringLiteral("the program should end with %1, but it %2")
                                   .arg(expected,
                                        base.exitCode == 0
                                            ? QStringLiteral("ended normally")
                                            : QStringLiteral("exited with status %1").arg(base.exitCode)));
                    codeAsSaid = false;
                } else if (!sameException(base.thrown, expected)) {
                    reportHere(QStringLiteral("the program should end with %1, but it ended with %2")
                                   .arg(expected, base.thrown));
                    codeAsSaid = false;
                }
            } else if (!base.thrown.isEmpty() && !c.optionChecks) {
                reportHere(QStringLiteral("the program ended with an exception nobody caught: %1").arg(base.thrown));
                codeAsSaid = false;
            } else if (base.thrown.isEmpty() && (base.crashed || base.exitCode != 0)) {
                reportHere(QStringLiteral("the program failed (exit status %1) without an exception nobody caught%2")
                               .arg(base.exitCode)
                               .arg(base.err.trimmed().isEmpty()
                                        ? QString()
                                        : QStringLiteral(": ") + shortQuote(base.err.trimmed())));
                codeAsSaid = false;
            }
            // An exact comparison of the normalised line breaks; yamlHint explains a difference
            // that lies only in trailing white space or the last line break.
            if (c.prints && base.out != *c.prints) {
                reportHere(
                    QStringLiteral("expected output %1 but the program printed %2%3")
                        .arg(shortQuote(*c.prints), shortQuote(base.out), TieRules::yamlHint(*c.prints, base.out)));
                codeAsSaid = false;
            }
        }
    }
    // What differs between runs, for every build and every expression.
    for (size_t i = 0; i < builds.size(); ++i)
        for (const QString &v : builds.at(i).variance) {
            if (i == 0) {
                reportHere(QStringLiteral("the output %1").arg(v));
            } else {
                QStringList options;
                for (int k = 0; k < checks.size(); ++k)
                    if (checks.at(k).append == appends.at(int(i)))
                        options << QString::number(k + 1);
                reportHere(QStringLiteral("the code of option %1 (with its append:) %2")
                               .arg(options.join(QStringLiteral(", ")), v));
            }
        }

    // Members whose result depends on the platform, and what C# 2.0 compiled otherwise.
    bool runBased = c.prints || c.throws;
    for (const OptionCheck &ch : checks)
        runBased = runBased || ch.kind == OptionCheck::Kind::Output || ch.kind == OptionCheck::Kind::Prints
            || ch.kind == OptionCheck::Kind::Contains || ch.kind == OptionCheck::Kind::Throws
            || ch.kind == OptionCheck::Kind::Runs || ch.kind == OptionCheck::Kind::Is || !ch.value.isEmpty();
    if (runBased) {
        // Turns an offset in the shown code into a source position. Example: code "ab\ncd", offset
        // 4 (the d): lineStart is 3, so the position is one line down and one column right of the
        // code's start.
        auto at = [&](qsizetype position) {
            if (position < 0 || position >= c.code.size() || !c.codeMark.isValid())
                return c.verifyMark;
            const qsizetype lineStart = position == 0 ? 0 : c.code.lastIndexOf(u'\n', position - 1) + 1;
            return SourceMark{c.codeMark.line + int(c.code.left(position).count(u'\n')),
                              c.codeMark.column + int(position - lineStart)};
        };
        struct Piece
        {
            QString text;
            SourceMark mark;
            bool shown;
        };
        // Only the shown code has exact positions. main:, appends and expressions report at the
        // option's mark or at the verify block.
        QList<Piece> pieces{{c.code, c.codeMark, true}, {c.mainStatements, c.verifyMark, false}};
        for (const OptionCheck &ch : checks)
            for (const QString &t : {ch.append, ch.kind == OptionCheck::Kind::Is ? ch.text : QString(), ch.value})
                if (!t.isEmpty())
                    pieces << Piece{t, ch.mark.isValid() ? ch.mark : c.verifyMark, false};
        // When the question's text names the platform, platform-dependent uses are accepted.
        // Captured foreach variables are reported either way.
        const bool platformSaid = PlatformRules::textNamesPlatform(c.text);
        // Each kind of platform dependence is reported once per case, at its first use over all
        // pieces.
        QSet<QString> said;
        for (const Piece &piece : pieces) {
            if (!platformSaid)
                for (const PlatformRules::Use &use : PlatformRules::platformDependent(piece.text)) {
                    if (said.contains(use.what))
                        continue;
                    said.insert(use.what);
                    report(QStringLiteral(
                               "what the code does depends on %1, which differs between Mono on Linux and .NET 2.0 "
                               "on Windows (or from run to run): avoid it, or say in the question's text that it "
                               "assumes Mono")
                               .arg(use.what),
                           piece.shown ? at(use.position) : piece.mark);
                }
            for (const PlatformRules::Use &use : PlatformRules::capturedForeachVariables(piece.text))
                report(
                    QStringLiteral("%1: C# 2.0 to 4.0 share that variable across the whole loop, and mcs follows C# 5, "
                                   "which gives each pass its own, so the run does not show what C# 2.0 does")
                        .arg(use.what),
                    piece.shown ? at(use.position) : piece.mark);
        }
    }
    // A call that only C# 3's type inference compiles.
    if (c.compiles && base.compiled) {
        // An empty result means the code has nothing to rewrite. Otherwise the rewritten code is
        // compiled, and CS0411 on a shown line shows that only C# 3's inference made it compile.
        const QString without = PlatformRules::withoutCSharp3Inference(c.code);
        if (!without.isEmpty()) {
            const CSharpWrapper unit(c.wrap, without, c.mainStatements);
            const Compiled r = compileText(QStringLiteral("Inference"), unit.unit(), base.program);
            for (const CompilerError &e : r.errors) {
                const int line = unit.codeLine(e.line);
                if (e.code != QLatin1String("CS0411") || line == 0)
                    continue;
                report(QStringLiteral(
                           "line %1 of the code compiles only with C# 3's type inference, which mcs uses: C# 2.0 "
                           "infers no type argument from an anonymous method or a method group (%2 without them: "
                           "%3); write the type arguments")
                           .arg(line)
                           .arg(e.code, e.message),
                       c.codeMark.isValid() ? SourceMark{c.codeMark.line + line - 1, c.codeMark.column} : c.verifyMark);
                codeAsSaid = false;
            }
        }
    }
    // Options are judged only when every claim about the whole code held.
    if (!codeAsSaid)
        return outcome;

    // An error proved where it is the only one: the code compiled again with the other
    // failing lines emptied, until only the line in question fails or nothing does.
    struct Isolated
    {
        bool ok = false;   // the compile ran, and no other line fails
        bool compiled = false;
        QList<CompilerError> errors;   // on the line in question
        QString why;
    };
    int isolations = 0;
    auto isolate = [&](size_t buildIndex, int keepLine) {
        Isolated result;
        const Build &b = builds.at(buildIndex);
        const CSharpWrapper plain = makeUnit(appends.at(int(buildIndex)), false).first;
        QStringList lines = b.plainUnit.split(u'\n');
        QList<CompilerError> errors = b.errors;
        for (int round = 0; round < 3; ++round) {
            bool blanked = false;
            for (const CompilerError &e : errors) {
                const int codeLine = plain.codeLine(e.line);
                if (codeLine == keepLine)
                    continue;
                // An error in the wrapping or main: cannot be blanked without changing what is
                // judged, so isolation gives up.
                if (codeLine == 0 || codeLine > b.shownLines) {
                    result.why = QStringLiteral("%1 at a line that is not shown fails as well").arg(e.code);
                    return result;
                }
                // Already-empty lines do not count as blanked, so the rounds end once nothing
                // changes.
                if (e.line >= 1 && e.line <= lines.size() && !lines.at(e.line - 1).trimmed().isEmpty()) {
                    lines[e.line - 1].clear();
                    blanked = true;
                }
            }
            if (!blanked)
                break;
            const Compiled r =
                compileText(QStringLiteral("Isolated%1").arg(++isolations), lines.join(u'\n'), b.program);
            if (!r.failure.isEmpty()) {
                result.why = r.failure;
                return result;
            }
            errors = r.errors;
            result.compiled = r.compiled;
        }
        // After the rounds, every remaining error must lie on keepLine. Errors left from the last
        // round, or the build's own when nothing was blanked, are checked.
        result.errors.clear();
        for (const CompilerError &e : errors) {
            if (plain.codeLine(e.line) != keepLine) {
                result.why =
                    QStringLiteral("with the other failing lines removed, %1 at line %2 of the code fails instead")
                        .arg(e.code)
                        .arg(plain.codeLine(e.line));
                return result;
            }
            result.errors << e;
        }
        result.ok = true;
        return result;
    };
    // The distinct codes in order of first appearance, e.g. "CS0029, CS1002".
    auto codesOf = [](const QList<CompilerError> &errors) {
        QStringList codes;
        for (const CompilerError &e : errors)
            if (!codes.contains(e.code))
                codes << e.code;
        return codes;
    };

    // What each option is tied to, observed.
    for (int i = 0; i < checks.size() && i < opts.size(); ++i) {
        const OptionCheck &ch = checks.at(i);
        // Always found, because appends was built from these same checks.
        const size_t buildIndex = size_t(appends.indexOf(ch.append));
        const Build &b = builds.at(buildIndex);
        Observed o;
        // Gives no truth when the program cannot have run. If the code does not compile, truth is
        // false with a notProof: a right mark then is a contradiction, and an unmarked one is
        // unproved.
        auto needsRun = [&]() -> bool {
            if (!b.compiled) {
                o.truth = false;
                o.fact = QStringLiteral("the code does not compile (%1)").arg(errorList(b));
                o.notProof = QStringLiteral("the code does not compile (%1), so it does not show what the option says")
                                 .arg(errorList(b));
                return false;
            }
            if (!b.program) {
                o.fact = QStringLiteral("the code has no Main method to run");
                return false;
            }
            if (b.timedOut || b.tooMuchOutput) {
                o.fact = b.timedOut ? QStringLiteral("the program did not end in time")
                                    : QStringLiteral("the program printed more than 1 MB");
                return false;
            }
            return true;
        };
        // A failing compile proves an option only with the named error, on the named line
        // when there is one, and with no other error. `truth`: whether the code fails so;
        // `why`: why the failure proves nothing either way.
        struct Judged
        {
            std::optional<bool> truth;
            QString why;
            QString fact;   // what the compile of the line alone showed, when it was needed
        };
        // Decides whether a failing compile proves a tie naming `code`. With no code, or an error
        // outside the shown lines, it is undecided. With a named line that is not the only failing
        // one, the line is judged alone by isolate. With no line and several failing lines, it is
        // undecided. With one failing line, the named code proves it; another code disproves it
        // when a line is named and is undecided otherwise.
        auto judgeFailure = [&](const QString &code, int line) -> Judged {
            if (code.isEmpty())
                return Judged{
                    std::nullopt,
                    QStringLiteral("the code fails (%1), and the option names no error; an option is proved by "
                                   "a failing compile only with the error it names ('error: CS....' beside "
                                   "'compiles: true')")
                        .arg(errorList(b)),
                    QString()};
            const QList<CompilerError> &errors = b.errors;
            QSet<int> failingLines(b.errorLines.begin(), b.errorLines.end());
            if (failingLines.contains(0))
                return Judged{std::nullopt,
                              QStringLiteral("the code fails outside the shown lines (%1)").arg(errorList(b)),
                              QString()};
            if (line > 0 && failingLines != QSet<int>{line}) {
                // The compiler may have stopped before the line: judge it alone.
                const Isolated alone = isolate(buildIndex, line);
                if (!alone.ok)
                    return Judged{std::nullopt,
                                  QStringLiteral("the code fails with %1, and line %2 cannot be judged alone: %3")
                                      .arg(errorList(b))
                                      .arg(line)
                                      .arg(alone.why),
                                  QString()};
                if (alone.errors.isEmpty())
                    return {false, QString(), QStringLiteral("alone, line %1 compiles").arg(line)};
                const QStringList codes = codesOf(alone.errors);
                if (!codes.contains(code))
                    return {
                        false, QString(),
                        QStringLiteral("alone, line %1 fails with %2").arg(line).arg(codes.join(QStringLiteral(", ")))};
                return {true, QString(), QStringLiteral("alone, line %1 fails with %2").arg(line).arg(code)};
            } else if (line == 0 && failingLines.size() > 1) {
                return Judged{
                    std::nullopt,
                    QStringLiteral("the code fails on several lines (%1): name the line ('line: N') so that %2 "
                                   "is proved where it is the only error")
                        .arg(errorList(b), code),
                    QString()};
            }
            // One failing line; the compiler may follow an error there with another one.
            const QStringList codes = codesOf(errors);
            if (codes.contains(code))
                return Judged{true, QString(), QString()};
            if (line > 0)
                return Judged{false, QString(), QString()};   // the named line fails, and with another error
            return Judged{std::nullopt,
                          QStringLiteral("the code fails with %1, not with %2; name the line that the option is "
                                         "about ('line: N'), so that another error there proves it wrong")
                              .arg(codes.join(QStringLiteral(", ")), code),
                          QString()};
        };
        switch (ch.kind) {
        case OptionCheck::Kind::None:
            break;
        // Wraps the option's text as statements of a method in a class using System and
        // System.Collections.Generic, and compiles it as a library against .NET 2.0. If that fails
        // but the newer library accepts it, the API is missing in 2.0 and truth is false. If both
        // fail, there is no truth.
        case OptionCheck::Kind::Net20: {
            o.observation = QStringLiteral("'.NET Framework 2.0 has what %1 uses'").arg(ch.text);
            const QString unit =
                QStringLiteral("using System;\nusing System.Collections.Generic;\nclass Net20Probe\n{\n    void M()\n"
                               "    {\n%1\n    }\n}\n")
                    .arg(ch.text);
            const QString name = QStringLiteral("Net20Option%1").arg(i + 1);
            const Compiled net20 = compileText(name, unit, false);
            if (!net20.failure.isEmpty()) {
                o.fact = net20.failure;
            } else if (net20.compiled) {
                o.truth = true;
                o.fact = QStringLiteral("it compiles against .NET 2.0's reference assemblies");
            } else {
                const Compiled full = compileText(name + QStringLiteral("Full"), unit, false, false);
                if (full.compiled) {
                    o.truth = false;
                    // net20.errors has at least one entry here, because compileText adds CS0000 to
                    // a failing compile that gave no parsed error.
                    o.fact = QStringLiteral("against .NET 2.0's reference assemblies it fails with %1: %2")
                                 .arg(net20.errors.first().code, net20.errors.first().message);
                } else {
                    o.fact = QStringLiteral("it does not compile against any library: %1: %2")
                                 .arg(full.errors.value(0).code, full.errors.value(0).message);
                }
            }
            break;
        }
        case OptionCheck::Kind::Warns: {
            o.observation = QStringLiteral("'the code compiles with warning %1'").arg(ch.text);
            if (!b.compiled) {
                o.truth = false;
                o.fact = QStringLiteral("the compiler reported %1").arg(errorList(b));
                o.notProof = QStringLiteral("the code does not compile (%1)").arg(errorList(b));
                break;
            }
            QStringList warned;
            bool found = false;
            for (int w = 0; w < b.warnings.size(); ++w) {
                warned << QStringLiteral("%1 at line %2").arg(b.warnings.at(w).code).arg(b.warningLines.at(w));
                found = found || (b.warnings.at(w).code == ch.text && b.warningLines.at(w) > 0);
            }
            o.truth = found;
            o.fact = warned.isEmpty() ? QStringLiteral("it compiles without a warning")
                                      : QStringLiteral("it compiles with %1").arg(warned.join(QStringLiteral(", ")));
            break;
        }
        case OptionCheck::Kind::Compiles:
            // With a line, truth is whether no error lies on it. Errors elsewhere may have stopped
            // the compiler before the line, so it is isolated. A line that fails alone proves the
            // tie only when its single code equals the option's expected error.
            if (ch.line > 0) {
                o.observation = QStringLiteral("'line %1 of the code compiles'").arg(ch.line);
                bool onLine = false, elsewhere = false;
                for (int e = 0; e < b.errors.size(); ++e) {
                    onLine = onLine || b.errorLines.at(e) == ch.line;
                    elsewhere = elsewhere || b.errorLines.at(e) != ch.line;
                }
                o.truth = !onLine;
                o.fact = b.compiled ? QStringLiteral("it compiles")
                                    : QStringLiteral("the compiler reported %1").arg(errorList(b));
                if (elsewhere) {
                    // The compiler may have stopped before the line: look at it alone.
                    const Isolated alone = isolate(buildIndex, ch.line);
                    if (!alone.ok) {
                        o.notProof = QStringLiteral("line %1 cannot be compiled alone: %2").arg(ch.line).arg(alone.why);
                        break;
                    }
                    o.truth = alone.errors.isEmpty();
                    o.fact = alone.errors.isEmpty()
                        ? QStringLiteral("with the other failing lines removed, it compiles")
                        : QStringLiteral("with the other failing lines removed, it fails with %1")
                              .arg(codesOf(alone.errors).join(QStringLiteral(", ")));
                    if (!alone.errors.isEmpty()) {
                        const QStringList codes = codesOf(alone.errors);
                        if (ch.expectError.isEmpty() || codes != QStringList{ch.expectError})
                            o.notProof =
                                QStringLiteral("line %1 fails alone with %2; name that error ('error: %3' beside "
                                               "'compiles: true')")
                                    .arg(ch.line)
                                    .arg(codes.join(QStringLiteral(", ")), codes.first());
                    }
                } else if (onLine) {
                    // Only this line fails, so it is judged with the option's expected error.
                    // Without a proof, the tie is left unproved.
                    const Judged j = judgeFailure(ch.expectError, ch.line);
                    o.notProof = j.truth.value_or(false) ? QString()
                        : j.why.isEmpty()
                        ? QStringLiteral("line %1 does not fail with %2").arg(ch.line).arg(ch.expectError)
                        : j.why;
                }
                break;
            }
            // A `compiles:` tie without a line falls through to the whole-code judgement below.
            Q_FALLTHROUGH();
        case OptionCheck::Kind::Fails:
            o.observation = ch.kind == OptionCheck::Kind::Compiles ? QStringLiteral("'the code compiles'")
                                                                   : QStringLiteral("'the code does not compile'");
            // Example: compiles: true on code that fails gives truth false; fails: on the same
            // code gives true, though only weakly.
            o.truth = (ch.kind == OptionCheck::Kind::Compiles) == b.compiled;
            o.weak = ch.kind == OptionCheck::Kind::Fails;
            o.fact = b.compiled ? QStringLiteral("it compiles")
                                : QStringLiteral("the compiler reported %1").arg(errorList(b));
            // A failing compile backs an unmarked "compiles" option only when it fails with the
            // named error, as judgeFailure decides.
            if (!b.compiled && ch.kind == OptionCheck::Kind::Compiles) {
                const Judged j = judgeFailure(ch.expectError, 0);
                o.notProof = j.truth.value_or(false) ? QString()
                    : j.why.isEmpty() ? QStringLiteral("the code does not fail with %1").arg(ch.expectError)
                                      : j.why;
            }
            break;
        case OptionCheck::Kind::Error: {
            o.observation = ch.line > 0
                ? QStringLiteral("'the code fails with %1 on line %2'").arg(ch.text).arg(ch.line)
                : QStringLiteral("'the code fails with %1'").arg(ch.text);
            // The named error must lie on a shown line, and on the named one when given;
            // judgeFailure may then replace this truth with one from an isolated compile.
            bool found = false;
            for (int e = 0; e < b.errors.size(); ++e)
                if (b.errors.at(e).code == ch.text && b.errorLines.at(e) > 0
                    && (ch.line == 0 || b.errorLines.at(e) == ch.line))
                    found = true;
            o.truth = !b.compiled && found;
            o.fact = b.compiled ? QStringLiteral("it compiles")
                                : QStringLiteral("the compiler reported %1").arg(errorList(b));
            if (!b.compiled) {
                const Judged j = judgeFailure(ch.text, ch.line);
                if (j.truth)
                    o.truth = j.truth;
                o.notProof = j.why;
                if (!j.fact.isEmpty())
                    o.fact = j.fact;
            }
            break;
        }
        case OptionCheck::Kind::Output:
        case OptionCheck::Kind::Prints:
        case OptionCheck::Kind::Contains: {
            // An output tie compares the caption; prints: and contains: compare the tie's own
            // text. Contains looks for a whole token in the raw output, so "7" is not found in
            // "17".
            const QString expected = ch.kind == OptionCheck::Kind::Output ? opts.at(i).caption : ch.text;
            o.observation = ch.kind == OptionCheck::Kind::Contains
                ? QStringLiteral("'the output holds %1'").arg(shortQuote(expected))
                : QStringLiteral("'the output is %1'").arg(shortQuote(comparableText(expected)));
            if (needsRun()) {
                o.truth = ch.kind == OptionCheck::Kind::Contains ? TieRules::containsToken(b.out, expected)
                                                                 : comparableText(b.out) == comparableText(expected);
                o.fact = QStringLiteral("the program printed %1").arg(shortQuote(b.out));
            }
            break;
        }
        case OptionCheck::Kind::Throws:
            o.observation = QStringLiteral("'the program ends with %1'").arg(ch.text);
            if (needsRun()) {
                o.truth = sameException(b.thrown, ch.text);
                o.fact = b.thrown.isEmpty() ? QStringLiteral("no exception ended it")
                                            : QStringLiteral("%1 ended it").arg(b.thrown);
            }
            break;
        case OptionCheck::Kind::Runs:
            o.observation = QStringLiteral("'the program runs to its end'");
            if (needsRun()) {
                // Running to the end means no exception, no crash and exit status 0.
                o.truth = b.thrown.isEmpty() && !b.crashed && b.exitCode == 0;
                o.fact = o.truth.value() ? QStringLiteral("it ended normally")
                    : b.thrown.isEmpty() ? QStringLiteral("it exited with status %1").arg(b.exitCode)
                                         : QStringLiteral("%1 ended it").arg(b.thrown);
            }
            break;
        case OptionCheck::Kind::Is:
            o.observation = QStringLiteral("'%1'").arg(ch.text);
            if (!probesPossible) {
                o.fact = QStringLiteral("an expression needs 'wrap: main', or 'wrap: class' with 'main:'");
            } else if (b.probeErrors.contains(i + 1)) {
                o.fact = QStringLiteral("the expression does not compile: %1").arg(b.probeErrors.value(i + 1));
            } else if (needsRun()) {
                if (b.isProbes.contains(i + 1)) {
                    o.truth = b.isProbes.value(i + 1) == QLatin1String("true");
                    o.fact = QStringLiteral("it is %1 after the code has run").arg(b.isProbes.value(i + 1));
                } else {
                    o.fact = b.thrown.isEmpty() ? QStringLiteral("the code did not run to its end")
                                                : QStringLiteral("%1 ended the program first").arg(b.thrown);
                }
            }
            // A result is not proof when the expression is not about the shown code.
            if (o.notProof.isEmpty())
                o.notProof = TieRules::unrelatedExpression(ch.text, c.code, c.mainStatements);
            break;
        }
        // Runs only when nothing else already made the tie unproved. A tie with no truth is passed
        // as false.
        if (o.notProof.isEmpty() && !o.observation.isEmpty())
            o.notProof = TieRules::captionMismatch(opts.at(i).caption, ch, o.truth.value_or(false));
        if (o.notProof.isEmpty() && !ch.append.isEmpty())
            o.notProof = TieRules::appendReplaces(ch.append, c.code, c.wrap == CSharpWrapper::Wrap::Main);
        // The number of the option's box.
        if (!ch.value.isEmpty()) {
            o.numberSource = QStringLiteral("the value of %1").arg(ch.value);
            const QString unrelated = TieRules::unrelatedExpression(ch.value, c.code, c.mainStatements);
            if (!probesPossible)
                o.numberWhy = QStringLiteral("an expression needs 'wrap: main', or 'wrap: class' with 'main:'");
            else if (b.probeErrors.contains(i + 1))
                o.numberWhy =
                    QStringLiteral("the expression %1 does not compile: %2").arg(ch.value, b.probeErrors.value(i + 1));
            else if (!unrelated.isEmpty())
                o.numberWhy = unrelated;
            else if (!b.valueProbes.contains(i + 1))
                o.numberWhy = QStringLiteral("the expression %1 was not reached").arg(ch.value);
            else {
                bool ok = false;
                const qint64 v = b.valueProbes.value(i + 1).toLongLong(&ok);
                if (!ok)
                    o.numberWhy = QStringLiteral("%1 is %2, not a whole number")
                                      .arg(ch.value, shortQuote(b.valueProbes.value(i + 1)));
                else if ((TieRules::asksOutput(c.text) || TieRules::asksOutput(opts.at(i).caption))
                         && !TieRules::containsToken(b.out, QString::number(v)))
                    o.numberWhy =
                        QStringLiteral("the question asks what the code prints, and the value of %1 (%2) is not in the "
                                       "output %3")
                            .arg(ch.value)
                            .arg(v)
                            .arg(shortQuote(b.out));
                else
                    o.number = v;
            }
        } else if (b.ran && !b.timedOut && !b.tooMuchOutput) {
            o.numberSource = QStringLiteral("the output");
            bool ok = false;
            const qint64 v = b.out.trimmed().toLongLong(&ok);
            if (ok)
                o.number = v;
            else
                o.numberWhy =
                    QStringLiteral("the output %1 is not one number; tie the box with 'value:'").arg(shortQuote(b.out));
        } else {
            o.numberWhy = QStringLiteral("no program ran; tie the box with 'value:'");
        }
        // A probe that does not compile is a finding at the option's tie, besides leaving the
        // option unproved.
        if (!ch.text.isEmpty() && ch.kind == OptionCheck::Kind::Is && b.probeErrors.contains(i + 1))
            report(QStringLiteral("option %1: the expression %2 does not compile: %3")
                       .arg(i + 1)
                       .arg(ch.text, b.probeErrors.value(i + 1)),
                   ch.mark);
        else if (!ch.value.isEmpty() && b.probeErrors.contains(i + 1))
            report(QStringLiteral("option %1: %2").arg(i + 1).arg(o.numberWhy), ch.mark);
        outcome.observed << o;
    }
    outcome.judged = true;
    outcome.proof = prove(outcome.key, outcome.observed);
    for (const QString &message : outcome.proof.contradictions)
        reportHere(message);
    // holds is decided before unproved messages and the final "proves none" finding are added, so
    // neither changes it even in strict mode.
    outcome.holds = findings.empty();
    // What is not proved: a finding with --strict, a warning without.
    for (const QString &message : outcome.proof.unproved)
        findings.push_back(Finding{strict ? Finding::Error : Finding::Warning, subject, message, c.verifyMark});
    // Reported only when no contradiction came up, the key has marks, and not a single mark or
    // number was proved.
    if (outcome.proof.contradictions.empty() && outcome.proof.provedMarks == 0 && outcome.proof.provedNumbers == 0
        && outcome.proof.marks > 0)
        reportHere(
            QStringLiteral("the verify block proves none of the question's %1 mark(s): tie the options to what the "
                           "code does (options:, or prints: with options that quote the output)")
                .arg(outcome.proof.marks));
    return outcome;
}
