/*
 * Reads one YAML source with yaml-cpp and turns each question that has a `verify:` block into a
 * VerifyCase, reporting what it cannot understand as findings. loadFile first takes the findings
 * of SourceLoader, then parses the same bytes and walks the top-level questions and then each
 * test's questions. readQuestion counts the question, copies its fields and finds where its code
 * starts. It then calls readVerify, which goes through the block's keys and hands `options:` to
 * readOptions. All three record problems through error(), which appends to the shared m_result,
 * and a question becomes a case only when its own block added no error.
 */
#include "VerifySource.h"

#include <core/KelvoError.h>

#include <source/SourceLoader.h>

#include <QFile>
#include <QRegularExpression>

#include <yaml-cpp/yaml.h>

namespace {

SourceMark markOf(const YAML::Node &node)
{
    const YAML::Mark m = node.Mark();
    return m.is_null() ? SourceMark{} : SourceMark{m.line + 1, m.column + 1};
}

// Missing and non-scalar nodes both read as empty text, so callers cannot tell an absent key from
// an empty one or from a list given where a word was expected.
QString text(const YAML::Node &node)
{
    return node && node.IsScalar() ? QString::fromStdString(node.Scalar()) : QString();
}

// The keys a verify block accepts; error messages list them in this order.
const QStringList kVerifyKeys = {QStringLiteral("wrap"),  QStringLiteral("main"),   QStringLiteral("compiles"),
                                 QStringLiteral("error"), QStringLiteral("prints"), QStringLiteral("throws"),
                                 QStringLiteral("right"), QStringLiteral("options")};

// The keys an option mapping accepts: line, value and append qualify an option, and every other
// key is an observation, of which an option may have one.
const QStringList kOptionKeys = {QStringLiteral("prints"),   QStringLiteral("contains"), QStringLiteral("throws"),
                                 QStringLiteral("compiles"), QStringLiteral("runs"),     QStringLiteral("error"),
                                 QStringLiteral("line"),     QStringLiteral("is"),       QStringLiteral("value"),
                                 QStringLiteral("append"),   QStringLiteral("net20"),    QStringLiteral("warns")};

}   // namespace

VerifySource::Result VerifySource::loadFile(const QString &path)
{
    // The source is read through the same checks as build and check: their errors come
    // first among the findings (in source order with the rest).
    const SourceLoader::Result loaded = SourceLoader::loadFile(path);

    // The file is read a second time here for its raw bytes, which feed both the YAML parser and
    // the line table used to place code blocks.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KelvoError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();

    // A fresh reader per call, so m_lines and m_result never carry over from another file.
    VerifySource reader;
    reader.m_result.errors = loaded.errors;
    // Lines are split on LF alone; a trailing CR stays in the line, which the trimmed() checks
    // below tolerate.
    reader.m_lines = QString::fromUtf8(bytes).split(u'\n');
    const YAML::Node root = YAML::Load(bytes.toStdString());
    // A root that is not a mapping returns only the loader's findings, with no question counted.
    if (!root.IsMap())
        return reader.m_result;
    const YAML::Node questions = root["questions"];
    if (questions && questions.IsSequence())
        for (const YAML::Node &q : questions)
            reader.readQuestion(q);
    const YAML::Node tests = root["tests"];
    if (tests && tests.IsSequence())
        for (const YAML::Node &t : tests) {
            // Test entries that are not mappings, or that have no questions list, are passed over
            // without a finding here.
            const YAML::Node items = t.IsMap() ? t["questions"] : YAML::Node();
            if (items && items.IsSequence())
                for (const YAML::Node &item : items)
                    if (item.IsMap())
                        reader.readQuestion(item);
        }
    return reader.m_result;
}

void VerifySource::error(const YAML::Node &node, const QString &subject, const QString &message)
{
    // Every finding made while reading a verify block is an error, placed at the given node's
    // position.
    m_result.errors.push_back(Finding{Finding::Error, subject, message, markOf(node)});
}

void VerifySource::readQuestion(const YAML::Node &question)
{
    // Non-mapping entries are neither counted nor reported.
    if (!question.IsMap())
        return;
    ++m_result.questions;
    const YAML::Node verify = question["verify"];
    if (!verify) {
        // A missing block goes to the unverified list rather than errors, so it does not count as
        // a block that cannot be understood.
        m_result.unverified.push_back(Finding{Finding::Error, VerifyCase::subjectFor(text(question["title"])),
                                              QStringLiteral("the question has no verify block"), markOf(question)});
        return;
    }
    VerifyCase c;
    c.title = text(question["title"]);
    c.type = text(question["type"]);
    c.text = text(question["text"]);
    c.code = text(question["code"]);
    c.answers = text(question["answers"]);
    // Findings about the block point at its key.
    for (auto it = question.begin(); it != question.end(); ++it)
        if (text(it->first) == QLatin1String("verify"))
            c.verifyMark = markOf(it->first);
    const YAML::Node code = question["code"];
    if (code) {
        // A block scalar ("code: |") starts on the line after its indicator.
        const SourceMark m = markOf(code);
        // The line lookup is bounds-checked, so a mark outside the file gives an empty line and
        // the plain-scalar position is kept.
        const QString line = m.line >= 1 && m.line <= m_lines.size() ? m_lines.at(m.line - 1) : QString();
        const QString rest = line.mid(m.column - 1).trimmed();
        c.codeMark = m;
        // Example: `  code: |` with the value at column 9 gives rest "|"; if the next line is `
        // int x;`, spaces is 4 and codeMark becomes {that line + 1, 5}. The line is always the one
        // right after the indicator, while the indentation comes from the first non-empty line.
        if (rest.startsWith(u'|')) {
            // Its lines are indented as its first non-empty line is.
            int line = m.line + 1;
            while (line <= m_lines.size() && m_lines.at(line - 1).trimmed().isEmpty())
                ++line;
            const QString first = line <= m_lines.size() ? m_lines.at(line - 1) : QString();
            int spaces = 0;
            while (spaces < first.size() && first.at(spaces) == u' ')
                ++spaces;
            c.codeMark = SourceMark{m.line + 1, spaces + 1};
        }
    }
    // Only errors added by this question's block decide whether it is kept; findings from the
    // loader or from earlier questions do not.
    const size_t before = m_result.errors.size();
    readVerify(verify, c);
    if (m_result.errors.size() == before)
        m_result.cases.push_back(c);
}

void VerifySource::readVerify(const YAML::Node &verify, VerifyCase &c)
{
    const QString subject = VerifyCase::subjectFor(c.title);
    // A block that is not a mapping, or a question without code, gets one error and no key is
    // read.
    if (!verify.IsMap()) {
        error(
            verify, subject,
            QStringLiteral("'verify' must be a mapping with the keys %1").arg(kVerifyKeys.join(QStringLiteral(", "))));
        return;
    }
    if (c.code.isEmpty()) {
        error(verify, subject, QStringLiteral("'verify' needs code to compile, and the question has none"));
        return;
    }
    QStringList seen;
    for (auto it = verify.begin(); it != verify.end(); ++it) {
        const QString key = text(it->first);
        const YAML::Node value = it->second;
        // A repeated key is reported and its value skipped, so the first occurrence stands;
        // unknown keys are also recorded in seen, so an unknown key given twice gets both
        // messages.
        if (seen.contains(key)) {
            error(it->first, subject, QStringLiteral("verify: the key '%1' is given twice").arg(key));
            continue;
        }
        seen << key;
        if (!kVerifyKeys.contains(key)) {
            error(it->first, subject,
                  QStringLiteral("unknown key '%1' in verify (expected %2)")
                      .arg(key, kVerifyKeys.join(QStringLiteral(", "))));
        } else if (key == QLatin1String("options")) {
            readOptions(value, c);
        } else if (!value.IsScalar() && key != QLatin1String("right")) {
            error(value, subject, QStringLiteral("verify: '%1' must be a single value").arg(key));
        } else if (key == QLatin1String("wrap")) {
            if (!CSharpWrapper::parseWrap(text(value), c.wrap))
                error(value, subject,
                      QStringLiteral("verify: wrap must be none, class or main, not '%1'").arg(text(value)));
        } else if (key == QLatin1String("main")) {
            c.mainStatements = text(value);
        } else if (key == QLatin1String("compiles")) {
            const QString v = text(value);
            // compilesGiven is set even when the value is neither true nor false; the error then
            // keeps the case out.
            c.compilesGiven = true;
            if (v == QLatin1String("true"))
                c.compiles = true;
            else if (v == QLatin1String("false"))
                c.compiles = false;
            else
                error(value, subject, QStringLiteral("verify: compiles must be true or false, not '%1'").arg(v));
        } else if (key == QLatin1String("error")) {
            // The code must be `CS` and exactly four digits: CS0266 passes, while cs0266 and CS266
            // do not.
            static const QRegularExpression code(QStringLiteral("^CS[0-9]{4}$"));
            c.error = text(value);
            if (!code.match(c.error).hasMatch())
                error(value, subject,
                      QStringLiteral("verify: error must be a compiler error code such as CS0266, not '%1'")
                          .arg(c.error));
        } else if (key == QLatin1String("prints")) {
            c.prints = text(value);
        } else if (key == QLatin1String("throws")) {
            c.throws = text(value);

        } else {
            // Only `right` reaches this branch. Every entry is collected even after a bad one, and
            // c.right is set either way; [2, x] fails, a scalar 2 fails, and [] passes as an empty
            // list.
            QList<int> options;
            bool ok = value.IsSequence();
            if (ok)
                for (const YAML::Node &n : value) {
                    bool isNumber = false;
                    const int option = text(n).toInt(&isNumber);
                    ok = ok && n.IsScalar() && isNumber && option >= 1;
                    options << option;
                }
            if (!ok)
                error(value, subject, QStringLiteral("verify: right must be a list of option numbers such as [2]"));
            c.right = options;
        }
    }
    // These checks run after all keys are read, so their order in the block does not matter here;
    // since compiles defaults to true, `error:` without `compiles: false` is flagged.
    if (!c.error.isEmpty() && c.compiles)
        error(verify, subject, QStringLiteral("verify: 'error' goes with 'compiles: false'"));
    if (!c.compiles && (c.prints || c.throws))
        error(verify, subject, QStringLiteral("verify: code that does not compile cannot print or throw"));
    if (!c.compiles && c.error.isEmpty())
        error(verify, subject,
              QStringLiteral("verify: 'compiles: false' needs the error the code must fail with, "
                             "such as 'error: CS0266'"));
    if (!c.mainStatements.isEmpty() && c.wrap != CSharpWrapper::Wrap::Class)
        error(verify, subject, QStringLiteral("verify: 'main' goes with 'wrap: class'"));
}

void VerifySource::readOptions(const YAML::Node &list, VerifyCase &c)
{
    const QString subject = VerifyCase::subjectFor(c.title);
    // Option numbers in messages count every entry from 1, rejected ones included, so they match
    // the option's position in the list.
    if (!list.IsSequence()) {
        error(list, subject, QStringLiteral("verify: options must be a list with one entry per option"));
        return;
    }
    QList<OptionCheck> checks;
    int index = 0;
    for (const YAML::Node &entry : list) {
        ++index;
        OptionCheck check;
        check.mark = markOf(entry);
        const QString where = QStringLiteral("verify: option %1").arg(index);
        if (entry.IsScalar()) {
            // The short forms: the block's own error or exception, or a word.
            const QString word = text(entry);
            if (word == QLatin1String("compiles")) {
                check.kind = OptionCheck::Kind::Compiles;
            } else if (word == QLatin1String("error")) {
                check.kind = OptionCheck::Kind::Error;
                check.text = c.error;
            } else if (word == QLatin1String("throws")) {
                check.kind = OptionCheck::Kind::Throws;
                check.text = c.throws.value_or(QString());
            } else if (word == QLatin1String("runs")) {
                check.kind = OptionCheck::Kind::Runs;
            } else if (word == QLatin1String("output")) {
                check.kind = OptionCheck::Kind::Output;
            } else {
                error(entry, subject,
                      QStringLiteral("%1: '%2' is not an observation (write compiles, error, throws, "
                                     "runs, output, or a mapping with one of %3)")
                          .arg(where, word, kOptionKeys.join(QStringLiteral(", "))));
                // A rejected entry adds no check, so checks would be shorter than the list; the
                // error already keeps the case out.
                continue;
            }
            if ((check.kind == OptionCheck::Kind::Error || check.kind == OptionCheck::Kind::Throws)
                && check.text.isEmpty())
                error(entry, subject,
                      QStringLiteral("%1: '%2' names the block's %2, and the block has none").arg(where, word));
            checks << check;
            continue;
        }
        if (!entry.IsMap()) {
            error(entry, subject, QStringLiteral("%1 must be a word or a mapping").arg(where));
            continue;
        }
        // Counts observation keys only; line, value and append do not count, so an entry with just
        // `value:` keeps Kind::None.
        int observations = 0;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const QString key = text(it->first);
            const YAML::Node value = it->second;
            if (!kOptionKeys.contains(key)) {
                error(it->first, subject,
                      QStringLiteral("%1: unknown key '%2' (expected %3)")
                          .arg(where, key, kOptionKeys.join(QStringLiteral(", "))));
                continue;
            }
            if (!value.IsScalar()) {
                error(value, subject, QStringLiteral("%1: '%2' must be a single value").arg(where, key));
                continue;
            }
            const QString v = text(value);
            if (key == QLatin1String("value")) {
                check.value = v;
            } else if (key == QLatin1String("append")) {
                check.append = v;
            } else if (key == QLatin1String("line")) {
                bool ok = false;
                check.line = v.toInt(&ok);
                if (!ok || check.line < 1)
                    error(value, subject,
                          QStringLiteral("%1: line must be a line number of the code, not '%2'").arg(where, v));
            } else {
                ++observations;
                if (key == QLatin1String("prints")) {
                    check.kind = OptionCheck::Kind::Prints;
                } else if (key == QLatin1String("contains")) {
                    check.kind = OptionCheck::Kind::Contains;
                    if (v.isEmpty())
                        error(value, subject, QStringLiteral("%1: contains needs a text").arg(where));
                } else if (key == QLatin1String("throws")) {
                    check.kind = OptionCheck::Kind::Throws;
                } else if (key == QLatin1String("net20")) {
                    check.kind = OptionCheck::Kind::Net20;
                } else if (key == QLatin1String("is")) {
                    check.kind = OptionCheck::Kind::Is;
                } else if (key == QLatin1String("error") || key == QLatin1String("warns")) {
                    static const QRegularExpression code(QStringLiteral("^CS[0-9]{4}$"));
                    check.kind = key == QLatin1String("error") ? OptionCheck::Kind::Error : OptionCheck::Kind::Warns;
                    if (!code.match(v).hasMatch())
                        error(value, subject,
                              QStringLiteral("%1: %2 must be a compiler message code such as CS0266, not '%3'")
                                  .arg(where, key, v));
                } else if (key == QLatin1String("runs")) {
                    check.kind = OptionCheck::Kind::Runs;
                    if (v != QLatin1String("true"))
                        error(value, subject,
                              QStringLiteral("%1: runs can only be true (tie a failing run with throws)").arg(where));
                } else {   // compiles
                    if (v == QLatin1String("true")) {
                        check.kind = OptionCheck::Kind::Compiles;
                    } else if (v == QLatin1String("false")) {
                        check.kind = OptionCheck::Kind::Fails;
                    } else {
                        error(value, subject,
                              QStringLiteral("%1: compiles must be true or false, not '%2'").arg(where, v));
                    }
                }
                // text holds the raw value for every observation: `true`/`false` for compiles,
                // `true` for runs, the code for error or warns. With several observations, the
                // last one read sets kind and text.
                check.text = v;
            }
        }
        // Since kind reflects the last observation read, the pair is recognised only when `error`
        // follows `compiles: true` in the mapping; in the other order, kind is Compiles and the
        // entry is rejected as having two observations.
        if (observations == 2 && check.kind == OptionCheck::Kind::Error && entry["compiles"]
            && text(entry["compiles"]) == QLatin1String("true")) {
            // `compiles: true` with `error:`: the error the code must fail with, alone, when it does not compile.
            check.kind = OptionCheck::Kind::Compiles;
            check.expectError = text(entry["error"]);
            check.text = QStringLiteral("true");
            observations = 1;
        }
        if (observations > 1)
            error(entry, subject,
                  QStringLiteral("%1: one observation per option (one of prints, contains, throws, "
                                 "runs, compiles, error, warns, is, net20; 'error' may name the error "
                                 "of 'compiles: true')")
                      .arg(where));
        // `line` is allowed only with Error or Compiles, so `{compiles: false, line: 3}` (kind
        // Fails) is rejected.
        if (check.line > 0 && check.kind != OptionCheck::Kind::Error && check.kind != OptionCheck::Kind::Compiles)
            error(entry, subject, QStringLiteral("%1: 'line' goes with 'error' or 'compiles: true'").arg(where));
        // Entries with errors are still added; the errors alone decide whether readQuestion keeps
        // the case.
        checks << check;
    }
    c.optionChecks = checks;
}
