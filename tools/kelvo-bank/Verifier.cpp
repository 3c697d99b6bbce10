/*
 * Checks one question's verify block against the real C# 2.0 toolchain. It first compares the
 * right options the block names with the <%RA%> marks in the answers and looks for .NET names
 * later than 2.0. It then wraps the code into one C# unit, compiles it with mcs held to ISO-2 in a
 * fresh temporary folder and, when the block asks what the program prints, throws or makes right,
 * runs the executable with mono under the Verifier's time limit. Compiler output is parsed into
 * positioned errors, and their positions are mapped back to lines of the question's source. Each
 * step that cannot go on returns the findings gathered so far, so later steps only see a program
 * that compiled and, for the run, one that has a Main.
 */
#include "Verifier.h"

#include "CSharpWrapper.h"
#include "Net20Api.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Two minutes for mcs. This is separate from the run limit, which the Verifier is constructed
// with.
const int kCompileLimitMs = 120000;

// One diagnostic of mcs. line and column are positions in the wrapped unit Question.cs, not in the
// question's code, and both are 0 when the compiler gave no position.
struct CompilerError
{
    int line = 0;
    int column = 0;
    QString code;      // CS0266
    QString message;
};

// Collects every positioned "error CSnnnn" line from the merged compiler output. Warnings never
// match, since the pattern requires the word error. Only when no positioned error exists does it
// fall back to the first bare one, so "error CS2001: Source file ..." still gives {0, 0, "CS2001",
// "Source file ..."} instead of an empty list.
QList<CompilerError> compilerErrors(const QString &output)
{
    // Question.cs(12,5): error CS0266: Cannot implicitly convert ...
    static const QRegularExpression re(QStringLiteral("^[^\\n(]*\\((\\d+),(\\d+)\\): error (CS\\d+): ([^\\n]*)$"),
                                       QRegularExpression::MultilineOption);
    QList<CompilerError> errors;
    auto it = re.globalMatch(output);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The message is trimmed because [^\n]* keeps a trailing \r from CRLF output.
        errors << CompilerError{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), m.captured(4).trimmed()};
    }
    if (errors.isEmpty()) {
        // error CS2001: Source file ... (no position)
        static const QRegularExpression bare(QStringLiteral("error (CS\\d+): ([^\\n]*)"));
        const QRegularExpressionMatch m = bare.match(output);
        if (m.hasMatch())
            errors << CompilerError{0, 0, m.captured(1), m.captured(2).trimmed()};
    }
    return errors;
}

// Makes text fit on one finding line with visible quotes. Backslashes are escaped first so that
// the backslashes added by the later replacements are not doubled. The two lines a and b" become
// "a\nb\"".
QString quoted(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    shown.replace(QLatin1String("\n"), QLatin1String("\\n"));
    shown.replace(QLatin1String("\r"), QLatin1String("\\r"));
    shown.replace(QLatin1String("\""), QLatin1String("\\\""));
    return u'"' + shown + u'"';
}

// Writes 1-based option numbers as "1, 3", or "none" for an empty list, so a message can show that
// no option is marked or matched.
QString optionList(const QList<int> &options)
{
    if (options.isEmpty())
        return QStringLiteral("none");
    QStringList items;
    for (int o : options)
        items << QString::number(o);
    return items.join(QStringLiteral(", "));
}

// What one process did. When started is false, only err is set, and it holds QProcess's start
// error text. timedOut means the process was killed at the limit.
struct Run
{
    bool started = false;
    bool timedOut = false;
    bool crashed = false;
    int exitCode = 0;
    QString out;
    QString err;
};

// Runs program synchronously in folder with standard input from the null device, so a program that
// reads input gets end of file instead of waiting until the limit. limitMs bounds the start and,
// separately, the finish. After a timeout the process is killed and given 5 more seconds, so that
// its status and the output written so far can still be read.
Run runProcess(const QString &program, const QStringList &arguments, const QString &folder, int limitMs)
{
    Run run;
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));   // the same messages and formats everywhere
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("HOME"), folder);                      // anything mono keeps, it keeps there
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForStarted(limitMs)) {
        run.err = process.errorString();
        return run;
    }
    run.started = true;
    if (!process.waitForFinished(limitMs)) {
        run.timedOut = true;
        process.kill();
        process.waitForFinished(5000);
    }
    // A process killed after a timeout does not exit normally, so a timed-out run also has crashed
    // set.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

// Looks both programs up on PATH and names the Debian package of each missing one, in the plural
// when both are missing: "install Debian's packages mono-mcs and mono-runtime (apt-get install
// mono-mcs mono-runtime)".
QString Verifier::missingTools()
{
    QStringList missing;
    if (QStandardPaths::findExecutable(QStringLiteral("mcs")).isEmpty())
        missing << QStringLiteral("mono-mcs");
    if (QStandardPaths::findExecutable(QStringLiteral("mono")).isEmpty())
        missing << QStringLiteral("mono-runtime");
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("the C# 2.0 compiler and runtime are needed: install Debian's package%1 %2 "
                          "(apt-get install %3)")
        .arg(missing.size() > 1 ? QStringLiteral("s") : QString(), missing.join(QStringLiteral(" and ")),
             missing.join(u' '));
}

// Both sides of a caption-to-output comparison go through here, so " 1\n 2\n" and "1 2" compare
// equal.
QString Verifier::comparable(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString t = text;
    t.replace(space, QStringLiteral(" "));
    return t.trimmed();
}

// Splits the answers on any kind of line break. A line starting with # begins an option, whose
// caption is the text after its first two characters. The first <%RA%> is removed and sets right,
// and every <%ENL=...%> marker is removed. A line not starting with # continues the last option's
// caption on a new line, and lines before the first option are dropped. "# <%RA%>  42" gives
// caption "42" with right true.
QList<Verifier::Option> Verifier::options(const QString &answers)
{
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
    static const QRegularExpression number(QStringLiteral("<%ENL=[^%]*%>"));
    QList<Option> result;
    for (const QString &line : answers.split(breaks)) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'#')) {
            QString caption = line.mid(2);
            Option o;
            const qsizetype ra = caption.indexOf(QLatin1String("<%RA%>"));
            if (ra >= 0) {
                o.right = true;
                // 6 is the length of "<%RA%>"; a second marker in the same caption stays in the
                // text.
                caption.remove(ra, 6);
            }
            caption.remove(number);
            o.caption = caption;
            result << o;
        } else if (!result.isEmpty()) {
            result.last().caption += u'\n' + line;
        }
    }
    for (Option &o : result)
        o.caption = comparable(o.caption);
    return result;
}

std::vector<Finding> Verifier::verify(const VerifyCase &c) const
{
    std::vector<Finding> findings;
    const QString subject = VerifyCase::subjectFor(c.title);
    // Every finding is an error. An invalid mark falls back to the verify key's mark, so each
    // finding still points at a place in the source.
    auto report = [&](const QString &message, const SourceMark &mark) {
        findings.push_back(Finding{Finding::Error, subject, message, mark.isValid() ? mark : c.verifyMark});
    };
    auto reportHere = [&](const QString &message) { report(message, c.verifyMark); };

    // The right options the author names must be the ones marked in the answers.
    const QList<Option> opts = options(c.answers);
    // Holds the 1-based numbers of the marked options. Since i only grows, the list is ascending
    // and can be compared directly with the sorted named list.
    QList<int> marked;
    for (int i = 0; i < opts.size(); ++i)
        if (opts.at(i).right)
            marked << i + 1;
    if (c.right) {
        // The names are sorted so that naming 3, 1 equals marks on options 1 and 3. Duplicates are
        // kept, so naming 1, 1 differs from a single mark on option 1.
        QList<int> named = *c.right;
        std::sort(named.begin(), named.end());
        for (int o : named)
            if (o > opts.size())
                reportHere(QStringLiteral("verify names option %1 right, but the question has %2 option(s)").arg(o).arg(opts.size()));
        if (named != marked)
            reportHere(QStringLiteral("verify makes option(s) %1 right, but the answers mark option(s) %2 with <%RA%>")
                           .arg(optionList(named), optionList(marked)));
    }

    // The scan runs only for code that must compile. Code and main statements are joined with one
    // newline, so any position below c.code.size() lies inside the code.
    if (c.compiles) {
        for (const Net20Api::Use &use : Net20Api::laterNamesUsed(c.code + u'\n' + c.mainStatements)) {
            SourceMark at;   // the use in the code; one in the main statements goes to the block
            // A position past the code lies in the main statements, which have no mark of their
            // own, so at stays invalid and report uses the verify mark.
            if (use.position < c.code.size() && c.codeMark.isValid()) {
                // (lastIndexOf counts a negative start from the end, so position 0 is its own case)
                const qsizetype lineStart = use.position == 0 ? 0 : c.code.lastIndexOf(u'\n', use.position - 1) + 1;
                // The line is the code mark's line plus the newlines before the use. The column is
                // the offset from that line's start added to the code mark's column. In "int
                // a;\nvar b = X", a use at position 15 has one newline before it and a line start
                // of 7, giving codeMark.line + 1 and codeMark.column + 8.
                at = SourceMark{c.codeMark.line + int(c.code.left(use.position).count(u'\n')),
                                c.codeMark.column + int(use.position - lineStart)};
            }
            report(QStringLiteral("the code uses %1, which .NET Framework 2.0 does not have").arg(use.name), at);
        }
    }

    // The XXXXXX part is made unique, so verifies running at the same time never share a folder.
    // QTemporaryDir removes the folder and everything in it when it goes out of scope, on each
    // return below.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("kelvo-verify-XXXXXX")));
    if (!folder.isValid()) {
        reportHere(QStringLiteral("cannot create a temporary folder: %1").arg(folder.errorString()));
        return findings;
    }
    const CSharpWrapper wrapper(c.wrap, c.code, c.mainStatements);
    // c.right needs a run too, because the right options are checked against what the program
    // prints.
    const bool needsRun = c.prints || c.throws || c.right;
    // Without an entry point nothing can run, so the compile is skipped as well rather than
    // reporting compile results alone.
    if (needsRun && !wrapper.hasMain()) {
        reportHere(QStringLiteral("verify asks what the program does, but the code has no Main method "
                                  "(use wrap: main, or main: with wrap: class)"));
        return findings;
    }
    QFile source(folder.filePath(QStringLiteral("Question.cs")));
    // A failed open or write stops here, before mcs could compile a missing or partial file.
    if (!source.open(QIODevice::WriteOnly) || source.write(wrapper.unit().toUtf8()) < 0) {
        reportHere(QStringLiteral("cannot write %1: %2").arg(source.fileName(), source.errorString()));
        return findings;
    }
    // Closing flushes every byte before mcs opens the file.
    source.close();

    // With a Main the unit is built as Question.exe, which the run step starts. Without one it is
    // built as a library, which only shows whether it compiles.
    const bool program = wrapper.hasMain();
    const Run compile = runProcess(
        QStringLiteral("mcs"),
        {QStringLiteral("-langversion:ISO-2"), QStringLiteral("-nologo"),
         program ? QStringLiteral("-target:exe") : QStringLiteral("-target:library"),
         program ? QStringLiteral("-out:Question.exe") : QStringLiteral("-out:Question.dll"), QStringLiteral("Question.cs")},
        folder.path(), kCompileLimitMs);
    // A compiler that did not finish says nothing about the code, so no compile findings follow.
    // err holds the start error when mcs did not start, or what mcs wrote to stderr when it
    // crashed.
    if (!compile.started || compile.timedOut || compile.crashed) {
        reportHere(QStringLiteral("the compiler mcs did not run to its end: %1")
                       .arg(compile.timedOut ? QStringLiteral("stopped after %1 seconds").arg(kCompileLimitMs / 1000)
                                             : compile.err.trimmed()));
        return findings;
    }
    // Both streams are parsed, and the newline keeps the last line of stdout from running into the
    // first line of stderr.
    const QList<CompilerError> errors = compilerErrors(compile.out + u'\n' + compile.err);
    // Success is judged by the exit status, not by the error list, so a failure with no parsed
    // errors still counts as not compiled.
    const bool compiled = compile.exitCode == 0;

    auto markOfError = [&](const CompilerError &e) {
        const int line = wrapper.codeLine(e.line);
        if (line == 0 || !c.codeMark.isValid())
            return c.verifyMark;
        return SourceMark{c.codeMark.line + line - 1, c.codeMark.column + std::max(e.column, 1) - 1};
    };
    // In messages, names the code line, or "the wrapping" for errors that codeLine places outside
    // the code.
    auto codeLineText = [&](const CompilerError &e) {
        const int line = wrapper.codeLine(e.line);
        return line > 0 ? QStringLiteral("line %1 of the code").arg(line) : QStringLiteral("the wrapping");
    };

    // A feature of a later C# is reported as such, unless the author says the code must fail with it.
    bool laterFeature = false;
    // Captures the feature name from mcs's "Feature `name' ..." text. Without a match, the whole
    // message is shown.
    static const QRegularExpression feature(QStringLiteral("Feature `([^']*)'"));
    for (const CompilerError &e : errors) {
        // When the block itself names CS1644, the error is the expected one and is judged below
        // instead.
        if (e.code != QLatin1String("CS1644") || c.error == QLatin1String("CS1644"))
            continue;
        laterFeature = true;
        const QRegularExpressionMatch m = feature.match(e.message);
        report(QStringLiteral("the code uses a feature that C# 2.0 does not have: %1 (CS1644)")
                   .arg(m.hasMatch() ? m.captured(1) : e.message),
               markOfError(e));
    }

    // For code that must not compile, no run follows whatever the result: either it compiled,
    // which is the finding, or the named error is checked.
    if (!c.compiles) {
        if (compiled) {
            reportHere(c.error.isEmpty() ? QStringLiteral("the code should not compile, but it does")
                                         : QStringLiteral("the code should fail with %1, but it compiles").arg(c.error));
        } else if (!c.error.isEmpty()) {
            // Errors on other lines than the named one mean that more of the code fails,
            // and a question about the line that does not compile would mislead. (The
            // compiler may follow an error with others on the same line.)
            QSet<int> namedLines;
            // Collects the unit lines where the named code appears. Other errors on those lines
            // count as its followers and are not reported.
            for (const CompilerError &e : errors)
                if (e.code == c.error)
                    namedLines.insert(e.line);
            QStringList others;
            // CS1644 is left out because it was already reported above, unless it is the named
            // code, in which case the first condition drops it.
            for (const CompilerError &e : errors)
                if (e.code != c.error && e.code != QLatin1String("CS1644") && !namedLines.contains(e.line))
                    others << QStringLiteral("%1 at %2 (%3)").arg(e.code, codeLineText(e), e.message);
            // The named code never appeared. The message lists what did appear, or says that no
            // error code was parsed.
            if (namedLines.isEmpty())
                reportHere(QStringLiteral("the code should fail with %1, but the compiler reported %2")
                               .arg(c.error, others.isEmpty() ? QStringLiteral("no error code") : others.join(QStringLiteral("; "))));
            else if (!others.isEmpty())
                reportHere(QStringLiteral("the code should fail with %1 only, but the compiler also reported %2")
                               .arg(c.error, others.join(QStringLiteral("; "))));
        }
        return findings;
    }
    if (!compiled) {
        // When a CS1644 finding was already reported, the other compile errors are not. Otherwise
        // each non-CS1644 error is reported at its mapped place, and a failure with no parsed
        // error shows the raw compiler output.
        if (!laterFeature || errors.isEmpty()) {
            for (const CompilerError &e : errors)
                if (e.code != QLatin1String("CS1644"))
                    report(QStringLiteral("the code does not compile: %1 at %2: %3").arg(e.code, codeLineText(e), e.message),
                           markOfError(e));
            if (errors.isEmpty())
                reportHere(QStringLiteral("the code does not compile: %1").arg((compile.out + compile.err).trimmed()));
        }
        return findings;
    }
    // Only compiling was asked for, so mono is not started.
    if (!needsRun)
        return findings;

    // The program runs in the folder where Question.exe was written, with the limit the Verifier
    // was constructed with.
    const Run run = runProcess(QStringLiteral("mono"), {QStringLiteral("Question.exe")}, folder.path(), m_runLimitMs);
    if (!run.started) {
        reportHere(QStringLiteral("mono cannot start the program: %1").arg(run.err));
        return findings;
    }
    if (run.timedOut) {
        // The limit is divided by 1000.0, so a limit of 2500 ms shows as 2.5 seconds.
        reportHere(QStringLiteral("the program did not end within the time limit of %1 seconds").arg(m_runLimitMs / 1000.0));
        return findings;
    }
    QString out = run.out;
    // Normalised so that output written with CRLF equals an expected text written with \n.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));

    // Mono reports an exception nobody caught as "Unhandled Exception:\nSystem.X: message".
    static const QRegularExpression unhandled(QStringLiteral("Unhandled Exception:\\s*\\n?\\s*([\\w.]+)"));
    // Only stderr is searched. thrownType is the full type name, such as
    // System.InvalidOperationException.
    const QRegularExpressionMatch thrown = unhandled.match(run.err);
    const QString thrownType = thrown.hasMatch() ? thrown.captured(1) : QString();
    // When an exception is expected, the program's non-zero exit is part of it, so the exit-status
    // checks below are skipped and the output is still compared.
    if (c.throws) {
        const QString expected = *c.throws;
        // The expected type may omit its namespace. "InvalidOperationException" matches
        // "System.InvalidOperationException" through the dot-prefixed suffix, while
        // "OperationException" does not.
        const bool same = thrownType == expected || thrownType.endsWith(u'.' + expected);
        if (thrownType.isEmpty())
            reportHere(QStringLiteral("the program should end with %1, but it %2")
                           .arg(expected, run.exitCode == 0 ? QStringLiteral("ended normally")
                                                            : QStringLiteral("exited with status %1").arg(run.exitCode)));
        else if (!same)
            reportHere(QStringLiteral("the program should end with %1, but it ended with %2").arg(expected, thrownType));
    } else if (!thrownType.isEmpty()) {
        // The exception explains any wrong output, so the comparisons below are skipped.
        reportHere(QStringLiteral("the program ended with an exception nobody caught: %1").arg(thrownType));
        return findings;
    } else if (run.crashed || run.exitCode != 0) {
        reportHere(QStringLiteral("the program failed (exit status %1): %2").arg(run.exitCode).arg(run.err.trimmed().left(200)));
        return findings;
    }

    // The comparison is exact apart from CRLF, so a trailing newline counts:
    // Console.WriteLine("1") prints "1\n", and prints must end with a newline to match.
    if (c.prints && out != *c.prints) {
        reportHere(QStringLiteral("expected output %1 but the program printed %2").arg(quoted(*c.prints), quoted(out)));
        return findings;
    }
    if (c.right) {
        // For "what does this print": the options whose caption is the output are the right ones.
        const QString printed = comparable(out);
        QList<int> matching;
        for (int i = 0; i < opts.size(); ++i)
            if (opts.at(i).caption == printed)
                matching << i + 1;
        QList<int> named = *c.right;
        std::sort(named.begin(), named.end());
        // Both lists are ascending. Every option whose caption equals the output must be named,
        // and only those, so two options with the same matching caption must both be named.
        if (matching != named)
            reportHere(QStringLiteral("the program printed %1, which is the caption of option(s) %2, but verify makes option(s) %3 right")
                           .arg(quoted(out), optionList(matching), optionList(named)));
    }
    return findings;
}
