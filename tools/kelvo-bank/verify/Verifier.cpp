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

#include <core/AnswersText.h>
#include "CompileServer.h"
#include "Sandbox.h"
#include "TerminalText.h"

#include <algorithm>
#include <atomic>

namespace {

const int kCompileLimitMs = 120000;
std::atomic<int> g_programsRun{0};

struct CompilerError
{
    int line = 0;
    int column = 0;
    QString code;      // CS0266
    QString message;
};

QList<CompilerError> compilerErrors(const QString &output)
{
    // Question.cs(12,5): error CS0266: Cannot implicitly convert ...
    static const QRegularExpression re(QStringLiteral("^[^\\n(]*\\((\\d+),(\\d+)\\): error (CS\\d+): ([^\\n]*)$"),
                                       QRegularExpression::MultilineOption);
    QList<CompilerError> errors;
    auto it = re.globalMatch(output);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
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

QString quoted(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    shown.replace(QLatin1String("\""), QLatin1String("\\\""));
    return u'"' + TerminalText::escaped(shown) + u'"';
}

QString optionList(const QList<int> &options)
{
    if (options.isEmpty())
        return QStringLiteral("none");
    QStringList items;
    for (int o : options)
        items << QString::number(o);
    return items.join(QStringLiteral(", "));
}

} // namespace

int Verifier::programsRun()
{
    return g_programsRun.load();
}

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


namespace {

const QString kProbeTag = QStringLiteral("kelvo-probe");
// The culture beside the invariant one: a decimal comma, a dot between thousands.
const QString kSecondLang = QStringLiteral("de_DE.UTF-8");

QString shortQuote(const QString &text)
{
    // Messages quote at most a few hundred characters of what a program printed.
    const int limit = 300;
    return text.size() <= limit ? quoted(text) : quoted(text.left(limit)) + QStringLiteral(" (%1 characters in all)").arg(text.size());
}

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
    QString failure;                // the tools did not run to their end
    bool compiled = false;
    QList<CompilerError> errors;    // of the code without probes
    QList<int> errorLines;          // the code line of each error, 0 outside the shown lines
    QMap<int, QString> probeErrors; // option -> why its expression does not compile
    bool program = false;
    bool ran = false;
    bool timedOut = false;
    bool tooMuchOutput = false;
    bool interrupted = false;
    int exitCode = 0;
    bool crashed = false;
    QString out;
    QString err;
    QString thrown;                 // the type of the exception that ended the program
    QMap<int, QString> isProbes;    // option -> "true" / "false"
    QMap<int, QString> valueProbes; // option -> value
    QString secondOut;              // the output under the second culture, when run
    bool secondRan = false;
};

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
    // "[ERROR] FATAL UNHANDLED EXCEPTION: System.X: message" as its last report; what the
    // program printed itself comes before it.
    if (exitCode == 0)
        return QString();
    static const QRegularExpression fatal(QStringLiteral("\\[ERROR\\] FATAL UNHANDLED EXCEPTION: ([\\w.`]+)"));
    static const QRegularExpression unhandled(QStringLiteral("Unhandled Exception:\\s*\\n?\\s*([\\w.`]+)"));
    QString type;
    for (const QRegularExpression *re : {&fatal, &unhandled}) {
        auto it = re->globalMatch(err);
        while (it.hasNext())
            type = it.next().captured(1);
        if (!type.isEmpty())
            return type;
    }
    return type;
}

bool sameException(const QString &thrown, const QString &expected)
{
    return !thrown.isEmpty() && (thrown == expected || thrown.endsWith(u'.' + expected));
}

} // namespace

QString Verifier::comparable(const QString &text)
{
    return comparableText(text);
}

QList<Verifier::Option> Verifier::options(const QString &answers)
{
    QList<Option> result;
    const ParsedAnswers parsed = parseAnswersText(answers);
    for (const AnswerOption &o : parsed.options)
        result << Option{comparableText(o.captionLines.join(u'\n')), o.right};
    return result;
}

QList<Verifier::Key> Verifier::keyOf(const QString &answers)
{
    QList<Key> key;
    const ParsedAnswers parsed = parseAnswersText(answers);
    for (const AnswerOption &o : parsed.options)
        key << Key{o.right, o.expected};
    return key;
}

Verifier::Proof Verifier::prove(const QList<Key> &key, const QList<Observed> &observed)
{
    Proof proof;
    for (int i = 0; i < key.size(); ++i) {
        const Key &k = key.at(i);
        const Observed o = i < observed.size() ? observed.at(i) : Observed{};
        const int n = i + 1;
        ++proof.marks;
        if (o.observation.isEmpty()) {
            proof.unproved.push_back(QStringLiteral("the mark of option %1 is not proved: nothing ties the option to the code").arg(n));
        } else if (!o.truth) {
            proof.unproved.push_back(QStringLiteral("the mark of option %1 is not proved: %2 could not be observed (%3)")
                                         .arg(n).arg(o.observation, o.fact));
        } else if (*o.truth != k.right) {
            proof.contradictions.push_back(QStringLiteral("option %1 is %2, but %3 is %4: %5")
                                               .arg(n)
                                               .arg(k.right ? QStringLiteral("marked right") : QStringLiteral("not marked right"),
                                                    o.observation,
                                                    *o.truth ? QStringLiteral("true") : QStringLiteral("false"), o.fact));
        } else if (k.right && o.weak) {
            proof.contradictions.push_back(QStringLiteral("option %1 is proved right only by 'compiles: false'; name the error "
                                                          "the code fails with ('error: CS....')").arg(n));
        } else {
            ++proof.provedMarks;
        }
        if (!k.expected)
            continue;
        ++proof.numbers;
        if (!o.number) {
            proof.unproved.push_back(QStringLiteral("the number %1 of option %2 is not proved: %3")
                                         .arg(*k.expected).arg(n)
                                         .arg(o.numberWhy.isEmpty() ? QStringLiteral("nothing ties it to the code") : o.numberWhy));
        } else if (*o.number != *k.expected) {
            proof.contradictions.push_back(QStringLiteral("the number box of option %1 expects %2, but %3 is %4")
                                               .arg(n).arg(*k.expected).arg(o.numberSource).arg(*o.number));
        } else {
            ++proof.provedNumbers;
        }
    }
    return proof;
}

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
        for (int delta : {1, -1}) {
            Mutant m{key, QStringLiteral("the number %1 of option %2 changed to %3")
                              .arg(*key.at(i).expected).arg(i + 1).arg(*key.at(i).expected + delta)};
            m.key[i].expected = *key.at(i).expected + delta;
            result << m;
        }
    }
    return result;
}

namespace {

QStringList mcsArguments(bool program, const QString &name)
{
    return {QStringLiteral("-langversion:ISO-2"), QStringLiteral("-nologo"),
            program ? QStringLiteral("-target:exe") : QStringLiteral("-target:library"),
            QStringLiteral("-out:%1.%2").arg(name, program ? QStringLiteral("exe") : QStringLiteral("dll")),
            name + QStringLiteral(".cs")};
}

} // namespace

QString Verifier::sanityCheck() const
{
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("kelvo-verify-XXXXXX")));
    if (!folder.isValid())
        return QStringLiteral("cannot create a temporary folder: %1").arg(folder.errorString());
    QFile source(folder.filePath(QStringLiteral("Known.cs")));
    if (!source.open(QIODevice::WriteOnly)
        || source.write("using System;\nclass Known\n{\n    static void Main()\n    {\n"
                        "        int? a = null;\n        Console.WriteLine(a ?? 42);\n    }\n}\n") < 0)
        return QStringLiteral("cannot write %1").arg(source.fileName());
    source.close();
    const Sandbox::Result compile = Sandbox::run(QStringLiteral("mcs"), mcsArguments(true, QStringLiteral("Known")),
                                                 folder.path(), kCompileLimitMs);
    if (!compile.started || compile.exitCode != 0 || compile.crashed || compile.timedOut)
        return QStringLiteral("the C# compiler mcs cannot compile a known-good C# 2.0 program: %1")
            .arg(shortQuote(QString::fromUtf8(compile.out + compile.err + compile.error.toUtf8()).trimmed()));
    const Sandbox::Result run = Sandbox::run(QStringLiteral("mono"), {folder.filePath(QStringLiteral("Known.exe"))}, folder.path(),
                                             m_runLimitMs * 2, QStringLiteral("C.UTF-8"), Sandbox::Folder::ReadOnly);
    if (!run.started || run.exitCode != 0 || run.crashed || QString::fromUtf8(run.out).trimmed() != QLatin1String("42"))
        return QStringLiteral("mono cannot run a known-good program: %1")
            .arg(shortQuote(QString::fromUtf8(run.out + run.err + run.error.toUtf8()).trimmed()));
    return QString();
}

Verifier::Outcome Verifier::verify(const VerifyCase &c, bool strict) const
{
    Outcome outcome;
    std::vector<Finding> &findings = outcome.findings;
    const QString subject = VerifyCase::subjectFor(c.title);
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
    if (c.right) {
        QList<int> named = *c.right;
        std::sort(named.begin(), named.end());
        for (int o : named)
            if (o > opts.size())
                reportHere(QStringLiteral("verify names option %1 right, but the question has %2 option(s)").arg(o).arg(opts.size()));
        if (named != marked)
            reportHere(QStringLiteral("verify makes option(s) %1 right, but the answers mark option(s) %2 with <%RA%>")
                           .arg(optionList(named), optionList(marked)));
    }

    // What each option is tied to: `options:`, or with `prints:` its caption as the output.
    QList<OptionCheck> checks;
    if (c.optionChecks) {
        checks = *c.optionChecks;
        if (checks.size() != opts.size())
            reportHere(QStringLiteral("verify: options has %1 entr%2, but the question has %3 option(s)")
                           .arg(checks.size()).arg(checks.size() == 1 ? QStringLiteral("y") : QStringLiteral("ies")).arg(opts.size()));
    } else if (c.prints) {
        for (int i = 0; i < opts.size(); ++i)
            checks << OptionCheck{OptionCheck::Kind::Output, QString(), 0, QString(), QString(), SourceMark{}};
    }
    while (checks.size() < opts.size())
        checks << OptionCheck{};

    if (c.compiles) {
        QString allCode = c.code + u'\n' + c.mainStatements;
        for (const OptionCheck &ch : checks)
            if (ch.kind != OptionCheck::Kind::Net20)
                allCode += u'\n' + ch.append + u'\n' + ch.text + u'\n' + ch.value;
        for (const Net20Api::Use &use : Net20Api::laterNamesUsed(allCode)) {
            SourceMark at;   // the use in the code; one elsewhere goes to the block
            if (use.position < c.code.size() && c.codeMark.isValid()) {
                // (lastIndexOf counts a negative start from the end, so position 0 is its own case)
                const qsizetype lineStart = use.position == 0 ? 0 : c.code.lastIndexOf(u'\n', use.position - 1) + 1;
                at = SourceMark{c.codeMark.line + int(c.code.left(use.position).count(u'\n')),
                                c.codeMark.column + int(use.position - lineStart)};
            }
            report(QStringLiteral("the code uses %1, which .NET Framework 2.0 does not have").arg(use.name), at);
        }
    }

    QTemporaryDir folder((m_server ? QDir(m_server->root()) : QDir::temp()).filePath(QStringLiteral("kelvo-verify-XXXXXX")));
    if (!folder.isValid()) {
        reportHere(QStringLiteral("cannot create a temporary folder: %1").arg(folder.errorString()));
        return outcome;
    }

    // Which builds are needed: the shown code, and one per distinct `append:`.
    QStringList appends{QString()};
    for (const OptionCheck &ch : checks)
        if (!ch.append.isEmpty() && !appends.contains(ch.append))
            appends << ch.append;

    const bool probesPossible = c.wrap == CSharpWrapper::Wrap::Main
                                || (c.wrap == CSharpWrapper::Wrap::Class && !c.mainStatements.isEmpty());
    auto makeUnit = [&](const QString &append, bool withProbes) {
        QStringList probes;
        if (withProbes && probesPossible)
            for (int i = 0; i < checks.size(); ++i) {
                const OptionCheck &ch = checks.at(i);
                if (ch.append != append)
                    continue;
                if (ch.kind == OptionCheck::Kind::Is)
                    probes << QStringLiteral("System.Console.Error.WriteLine(\"\\u001E%1 is %2 \" + ((%3) ? \"true\" : \"false\"));")
                                  .arg(kProbeTag).arg(i + 1).arg(ch.text);
                if (!ch.value.isEmpty())
                    probes << QStringLiteral("System.Console.Error.WriteLine(\"\\u001E%1 value %2 \" + System.Convert.ToString((%3), "
                                             "System.Globalization.CultureInfo.InvariantCulture));")
                                  .arg(kProbeTag).arg(i + 1).arg(ch.value);
            }
        QString shown = c.code;
        if (!append.isEmpty()) {
            if (!shown.endsWith(u'\n'))
                shown += u'\n';
            shown += append;
        }
        const QString tail = probes.isEmpty() ? QString() : u'\n' + probes.join(u'\n') + u'\n';
        if (c.wrap == CSharpWrapper::Wrap::Main) {
            QString body = shown;
            if (!body.endsWith(u'\n'))
                body += u'\n';
            return std::make_pair(CSharpWrapper(c.wrap, body + tail), !probes.isEmpty());
        }
        return std::make_pair(CSharpWrapper(c.wrap, shown, c.mainStatements.isEmpty() ? QString() : c.mainStatements + tail),
                              !probes.isEmpty());
    };

    auto writeFile = [&](const QString &name, const QString &text) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    };

    auto build = [&](int index) {
        Build b;
        const QString append = appends.at(index);
        const int shownLines = lineCount(c.code) + (append.isEmpty() ? 0 : lineCount(append));
        const QString name = QStringLiteral("Question%1").arg(index);
        auto [wrapper, hasProbes] = makeUnit(append, true);
        b.program = wrapper.hasMain();
        auto compile = [&](const CSharpWrapper &unit) {
            if (!writeFile(name + QStringLiteral(".cs"), unit.unit())) {
                b.failure = QStringLiteral("cannot write %1 in %2").arg(name + QStringLiteral(".cs"), folder.path());
                return false;
            }
            const Sandbox::Result r = m_server ? m_server->compile(folder.path(), mcsArguments(b.program, name), kCompileLimitMs)
                                               : CompileServer::compileAlone(folder.path(), mcsArguments(b.program, name),
                                                                             kCompileLimitMs);
            b.interrupted = r.interrupted;
            if (!r.started || r.timedOut || r.crashed) {
                b.failure = QStringLiteral("the compiler mcs did not run to its end: %1")
                                .arg(r.timedOut ? QStringLiteral("stopped after %1 seconds").arg(kCompileLimitMs / 1000)
                                                : shortQuote((r.error + QString::fromUtf8(r.err)).trimmed()));
                return false;
            }
            b.errors = compilerErrors(QString::fromUtf8(r.out) + u'\n' + QString::fromUtf8(r.err));
            b.compiled = r.exitCode == 0;
            if (!b.compiled && b.errors.isEmpty())
                b.errors << CompilerError{0, 0, QStringLiteral("CS0000"), shortQuote(QString::fromUtf8(r.out + r.err).trimmed())};
            return true;
        };
        if (!compile(wrapper))
            return b;
        if (!b.compiled && hasProbes) {
            // Which errors are the expressions' own: the code alone tells.
            const QStringList unitLines = wrapper.unit().split(u'\n');
            QList<CompilerError> withProbes = b.errors;
            for (const CompilerError &e : withProbes) {
                const QString line = e.line >= 1 && e.line <= unitLines.size() ? unitLines.at(e.line - 1) : QString();
                static const QRegularExpression probe(QStringLiteral("%1 (?:is|value) (\\d+) ").arg(kProbeTag));
                const QRegularExpressionMatch m = probe.match(line);
                if (m.hasMatch() && !b.probeErrors.contains(m.captured(1).toInt()))
                    b.probeErrors.insert(m.captured(1).toInt(), QStringLiteral("%1: %2").arg(e.code, e.message));
            }
            auto plain = makeUnit(append, false);
            wrapper = plain.first;
            if (!compile(wrapper))
                return b;
        }
        for (const CompilerError &e : b.errors) {
            const int line = wrapper.codeLine(e.line);
            b.errorLines << (line >= 1 && line <= shownLines ? line : 0);
        }
        if (!b.compiled || !b.program)
            return b;
        const QString exe = folder.filePath(name + QStringLiteral(".exe"));
        const Sandbox::Result r = Sandbox::run(QStringLiteral("mono"), {exe}, folder.path(), m_runLimitMs, QStringLiteral("C.UTF-8"),
                                               Sandbox::Folder::ReadOnly);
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
        b.out = QString::fromUtf8(r.out);
        b.out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QStringList errLines;
        static const QRegularExpression probeLine(QStringLiteral("^\\x{1E}%1 (is|value) (\\d+) (.*)$").arg(kProbeTag));
        for (const QString &line : QString::fromUtf8(r.err).split(u'\n')) {
            const QRegularExpressionMatch m = probeLine.match(line);
            if (!m.hasMatch()) {
                errLines << line;
                continue;
            }
            (m.captured(1) == QLatin1String("is") ? b.isProbes : b.valueProbes).insert(m.captured(2).toInt(), m.captured(3));
        }
        b.err = errLines.join(u'\n');
        b.thrown = r.crashed ? QString() : thrownType(b.err, r.exitCode);
        if (index == 0 && !b.timedOut && !b.tooMuchOutput) {
            // Output that depends on the culture teaches one machine's answer.
            const Sandbox::Result second = Sandbox::run(QStringLiteral("mono"), {exe}, folder.path(), m_runLimitMs, kSecondLang,
                                                        Sandbox::Folder::ReadOnly);
            if (second.started && !second.timedOut && !second.tooMuchOutput) {
                b.secondRan = true;
                b.secondOut = QString::fromUtf8(second.out);
                b.secondOut.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            }
        }
        return b;
    };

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
        if (e.code != QLatin1String("CS1644") || c.error == QLatin1String("CS1644"))
            continue;
        laterFeature = true;
        const QRegularExpressionMatch m = feature.match(e.message);
        report(QStringLiteral("the code uses a feature that C# 2.0 does not have: %1 (CS1644)")
                   .arg(m.hasMatch() ? m.captured(1) : e.message),
               markOfError(base, i));
    }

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
                reportHere(QStringLiteral("the code should fail with %1, but the compiler reported %2")
                               .arg(c.error, others.isEmpty() ? QStringLiteral("no error code") : others.join(QStringLiteral("; "))));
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
            for (int i = 0; i < base.errors.size(); ++i) {
                const CompilerError &e = base.errors.at(i);
                if (e.code != QLatin1String("CS1644"))
                    report(QStringLiteral("the code does not compile: %1 at %2: %3").arg(e.code, where(base, i), e.message),
                           markOfError(base, i));
            }
        }
    }

    const bool asksRun = c.prints || c.throws;
    if (c.compiles && base.compiled && (asksRun || (!c.optionChecks && c.prints)) && !base.program) {
        reportHere(QStringLiteral("verify asks what the program does, but the code has no Main method "
                                  "(use wrap: main, or main: with wrap: class)"));
        codeAsSaid = false;
    }
    if (base.ran) {
        if (base.timedOut) {
            reportHere(QStringLiteral("the program did not end within the time limit of %1 seconds").arg(m_runLimitMs / 1000.0));
            codeAsSaid = false;
        } else if (base.tooMuchOutput) {
            reportHere(QStringLiteral("the program printed more than 1 MB and was stopped: %1").arg(shortQuote(base.out.left(200))));
            codeAsSaid = false;
        } else {
            if (c.throws) {
                const QString expected = *c.throws;
                if (base.thrown.isEmpty()) {
                    reportHere(QStringLiteral("the program should end with %1, but it %2")
                                   .arg(expected, base.exitCode == 0 ? QStringLiteral("ended normally")
                                                                     : QStringLiteral("exited with status %1").arg(base.exitCode)));
                    codeAsSaid = false;
                } else if (!sameException(base.thrown, expected)) {
                    reportHere(QStringLiteral("the program should end with %1, but it ended with %2").arg(expected, base.thrown));
                    codeAsSaid = false;
                }
            } else if (!base.thrown.isEmpty() && !c.optionChecks) {
                reportHere(QStringLiteral("the program ended with an exception nobody caught: %1").arg(base.thrown));
                codeAsSaid = false;
            } else if (base.thrown.isEmpty() && (base.crashed || base.exitCode != 0)) {
                reportHere(QStringLiteral("the program failed (exit status %1): %2").arg(base.exitCode).arg(shortQuote(base.err.trimmed())));
                codeAsSaid = false;
            }
            if (c.prints && base.out != *c.prints) {
                reportHere(QStringLiteral("expected output %1 but the program printed %2").arg(shortQuote(*c.prints), shortQuote(base.out)));
                codeAsSaid = false;
            }
            if (base.secondRan && base.secondOut != base.out)
                reportHere(QStringLiteral("the output depends on the culture (or on chance): under %1 the program printed %2 instead of %3")
                               .arg(kSecondLang.section(u'.', 0, 0), shortQuote(base.secondOut), shortQuote(base.out)));
        }
    }
    if (!codeAsSaid)
        return outcome;

    // What each option is tied to, observed.
    for (int i = 0; i < checks.size() && i < opts.size(); ++i) {
        const OptionCheck &ch = checks.at(i);
        const Build &b = builds.at(size_t(appends.indexOf(ch.append)));
        Observed o;
        auto needsRun = [&]() -> bool {
            if (!b.compiled) {
                o.truth = false;
                o.fact = QStringLiteral("the code does not compile (%1)").arg(errorList(b));
                return false;
            }
            if (!b.program) {
                o.fact = QStringLiteral("the code has no Main method to run");
                return false;
            }
            if (b.timedOut || b.tooMuchOutput) {
                o.fact = b.timedOut ? QStringLiteral("the program did not end in time") : QStringLiteral("the program printed more than 1 MB");
                return false;
            }
            return true;
        };
        switch (ch.kind) {
        case OptionCheck::Kind::None:
            break;
        case OptionCheck::Kind::Net20: {
            o.observation = QStringLiteral("'.NET Framework 2.0 has what %1 uses'").arg(ch.text);
            const QList<Net20Api::Use> later = Net20Api::laterNamesUsed(ch.text);
            o.truth = later.isEmpty();
            o.fact = later.isEmpty() ? QStringLiteral("no later name in it") : QStringLiteral("it uses %1").arg(later.first().name);
            break;
        }
        case OptionCheck::Kind::Compiles:
            if (ch.line > 0) {
                o.observation = QStringLiteral("'line %1 of the code compiles'").arg(ch.line);
                bool onLine = false;
                for (int e = 0; e < b.errors.size(); ++e)
                    onLine = onLine || b.errorLines.at(e) == ch.line;
                o.truth = !onLine;
                o.fact = b.compiled ? QStringLiteral("it compiles") : QStringLiteral("the compiler reported %1").arg(errorList(b));
                break;
            }
            Q_FALLTHROUGH();
        case OptionCheck::Kind::Fails:
            o.observation = ch.kind == OptionCheck::Kind::Compiles ? QStringLiteral("'the code compiles'")
                                                                   : QStringLiteral("'the code does not compile'");
            o.truth = (ch.kind == OptionCheck::Kind::Compiles) == b.compiled;
            o.weak = ch.kind == OptionCheck::Kind::Fails;
            o.fact = b.compiled ? QStringLiteral("it compiles") : QStringLiteral("the compiler reported %1").arg(errorList(b));
            break;
        case OptionCheck::Kind::Error: {
            o.observation = ch.line > 0 ? QStringLiteral("'the code fails with %1 on line %2'").arg(ch.text).arg(ch.line)
                                        : QStringLiteral("'the code fails with %1'").arg(ch.text);
            bool found = false;
            for (int e = 0; e < b.errors.size(); ++e)
                if (b.errors.at(e).code == ch.text && b.errorLines.at(e) > 0 && (ch.line == 0 || b.errorLines.at(e) == ch.line))
                    found = true;
            o.truth = !b.compiled && found;
            o.fact = b.compiled ? QStringLiteral("it compiles") : QStringLiteral("the compiler reported %1").arg(errorList(b));
            break;
        }
        case OptionCheck::Kind::Output:
        case OptionCheck::Kind::Prints:
        case OptionCheck::Kind::Contains: {
            const QString expected = ch.kind == OptionCheck::Kind::Output ? opts.at(i).caption : ch.text;
            o.observation = ch.kind == OptionCheck::Kind::Contains
                                ? QStringLiteral("'the output holds %1'").arg(shortQuote(expected))
                                : QStringLiteral("'the output is %1'").arg(shortQuote(comparableText(expected)));
            if (needsRun()) {
                o.truth = ch.kind == OptionCheck::Kind::Contains ? b.out.contains(expected)
                                                                 : comparableText(b.out) == comparableText(expected);
                o.fact = QStringLiteral("the program printed %1").arg(shortQuote(b.out));
            }
            break;
        }
        case OptionCheck::Kind::Throws:
            o.observation = QStringLiteral("'the program ends with %1'").arg(ch.text);
            if (needsRun()) {
                o.truth = sameException(b.thrown, ch.text);
                o.fact = b.thrown.isEmpty() ? QStringLiteral("no exception ended it") : QStringLiteral("%1 ended it").arg(b.thrown);
            }
            break;
        case OptionCheck::Kind::Runs:
            o.observation = QStringLiteral("'the program runs to its end'");
            if (needsRun()) {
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
            break;
        }
        // The number of the option's box.
        if (!ch.value.isEmpty()) {
            o.numberSource = QStringLiteral("the value of %1").arg(ch.value);
            if (!probesPossible)
                o.numberWhy = QStringLiteral("an expression needs 'wrap: main', or 'wrap: class' with 'main:'");
            else if (b.probeErrors.contains(i + 1))
                o.numberWhy = QStringLiteral("the expression %1 does not compile: %2").arg(ch.value, b.probeErrors.value(i + 1));
            else if (!b.valueProbes.contains(i + 1))
                o.numberWhy = QStringLiteral("the expression %1 was not reached").arg(ch.value);
            else {
                bool ok = false;
                const qint64 v = b.valueProbes.value(i + 1).toLongLong(&ok);
                if (ok)
                    o.number = v;
                else
                    o.numberWhy = QStringLiteral("%1 is %2, not a whole number").arg(ch.value, shortQuote(b.valueProbes.value(i + 1)));
            }
        } else if (b.ran && !b.timedOut && !b.tooMuchOutput) {
            o.numberSource = QStringLiteral("the output");
            bool ok = false;
            const qint64 v = b.out.trimmed().toLongLong(&ok);
            if (ok)
                o.number = v;
            else
                o.numberWhy = QStringLiteral("the output %1 is not one number; tie the box with 'value:'").arg(shortQuote(b.out));
        } else {
            o.numberWhy = QStringLiteral("no program ran; tie the box with 'value:'");
        }
        if (!ch.text.isEmpty() && ch.kind == OptionCheck::Kind::Is && b.probeErrors.contains(i + 1))
            report(QStringLiteral("option %1: the expression %2 does not compile: %3").arg(i + 1).arg(ch.text, b.probeErrors.value(i + 1)),
                   ch.mark);
        else if (!ch.value.isEmpty() && b.probeErrors.contains(i + 1))
            report(QStringLiteral("option %1: %2").arg(i + 1).arg(o.numberWhy), ch.mark);
        outcome.observed << o;
    }
    outcome.judged = true;
    outcome.proof = prove(outcome.key, outcome.observed);
    for (const QString &message : outcome.proof.contradictions)
        reportHere(message);
    outcome.holds = findings.empty();
    if (strict)
        for (const QString &message : outcome.proof.unproved)
            reportHere(message);
    if (outcome.proof.contradictions.empty() && outcome.proof.provedMarks == 0 && outcome.proof.provedNumbers == 0
        && outcome.proof.marks > 0)
        reportHere(QStringLiteral("the verify block proves none of the question's %1 mark(s): tie the options to what the "
                                  "code does (options:, or prints: with options that quote the output)")
                       .arg(outcome.proof.marks));
    return outcome;
}
