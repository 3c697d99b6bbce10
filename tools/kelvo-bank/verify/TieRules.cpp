/*
 * Checks the questions' ties (OptionCheck) against their captions and code: quoted strings,
 * numbers, exception names, CS codes and line numbers that a caption names must agree with what
 * the tie observes. It also tests whether an expression uses a name of the shown code, whether an
 * append reassigns or redeclares something the code shows, and whether a text asks for output. It
 * hints at YAML white space when expected and printed output differ only there. The helpers in the
 * anonymous namespace pull tokens out with regular expressions. Each check returns an empty string
 * when nothing disagrees, else a message.
 */
#include "TieRules.h"

#include "CSharpText.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Keeps each distinct capture once, in order of first appearance: "7, 3 and 7" gives 7 and 3.
QStringList matches(const QRegularExpression &re, const QString &text, int group = 0)
{
    QStringList found;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QString m = it.next().captured(group);
        if (!found.contains(m))
            found << m;
    }
    return found;
}

QStringList numbersIn(const QString &caption)
{
    // 7, -3, 3.5; not the digits of a name such as CS0029, Int32 or C#'s version.
    static const QRegularExpression number(QStringLiteral("(?<![\\w.#])-?\\d+(?:\\.\\d+)?(?![\\w]|\\.\\d)"));
    // A label such as (1) points at a line of the code; it is no number of the output.
    static const QRegularExpression label(QStringLiteral("\\(\\d+\\)"));
    // Without the replacement, "(1)" would pass the lookbehind, because '(' is not excluded. With
    // it, "line (2) prints 5." gives only 5, and the trailing period does not block the match,
    // since no digit follows it.
    return matches(number, QString(caption).replace(label, QStringLiteral("( )")));
}

QStringList quotedIn(const QString &caption)
{
    // Needs at least one character between the quotes and stays on one line, so "" is never taken.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"\\n]+)\""));
    return matches(quoted, caption, 1);
}

QStringList exceptionsIn(const QString &text)
{
    // \w cannot cross a dot, so System.FormatException yields only FormatException.
    static const QRegularExpression exception(QStringLiteral("\\b([A-Z]\\w*Exception)\\b"));
    return matches(exception, text, 1);
}

QStringList codesIn(const QString &text)
{
    static const QRegularExpression code(QStringLiteral("\\bCS\\d{4}\\b"));
    return matches(code, text);
}

QString simpleName(const QString &type)
{
    // Keeps the part after the last dot; a name without a dot comes back whole.
    return type.section(u'.', -1);
}

// Names too common in any C# code to tie an expression to the question.
const QSet<QString> &frameworkNames()
{
    static const QSet<QString> names = {
        QStringLiteral("System"), QStringLiteral("Console"),  QStringLiteral("Math"),    QStringLiteral("Convert"),
        QStringLiteral("String"), QStringLiteral("Object"),   QStringLiteral("Int32"),   QStringLiteral("Environment"),
        QStringLiteral("Equals"), QStringLiteral("ToString"), QStringLiteral("GetType"), QStringLiteral("Collections"),
        QStringLiteral("Generic")};
    return names;
}

}   // namespace

// Finds needle as a whole token, trying every occurrence and moving on by one character. When the
// needle starts with a word character, the unit before it must not be a word character, nor a dot
// after a digit. When it ends with one, the next unit must not be a word character, nor a dot or
// comma before a digit. For "5" in "x5 3.5 5,": x5 fails, 3.5 fails, and "5," is accepted.
bool TieRules::containsToken(const QString &text, const QString &needle)
{
    if (needle.isEmpty())
        return false;
    const bool wordStart = needle.front().isLetterOrNumber() || needle.front() == u'_';
    const bool wordEnd = needle.back().isLetterOrNumber() || needle.back() == u'_';
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
        const qsizetype end = at + needle.size();
        auto wordChar = [&](qsizetype i) {
            return i >= 0 && i < text.size() && (text.at(i).isLetterOrNumber() || text.at(i) == u'_');
        };
        auto digit = [&](qsizetype i) { return i >= 0 && i < text.size() && text.at(i).isDigit(); };
        auto charAt = [&](qsizetype i) { return i >= 0 && i < text.size() ? text.at(i) : QChar(); };
        if (wordStart && (wordChar(at - 1) || (charAt(at - 1) == u'.' && digit(at - 2))))
            continue;
        if (wordEnd && (wordChar(end) || ((charAt(end) == u'.' || charAt(end) == u',') && digit(end + 1))))
            continue;
        return true;
    }
    return false;
}

// Returns the first disagreement between caption and tie, or an empty string.
QString TieRules::captionMismatch(const QString &caption, const OptionCheck &check, bool observedTrue)
{
    using Kind = OptionCheck::Kind;
    // Reports the first quoted value that is not a token of `in`; an empty list reports nothing.
    auto missing = [&](const QStringList &quoted, const QString &in, const QString &observation) {
        for (const QString &q : quoted)
            if (!containsToken(in, q))
                return QStringLiteral("the caption quotes %1, which %2 does not hold").arg(q, observation);
        return QString();
    };
    switch (check.kind) {
    case Kind::Prints:
    case Kind::Contains: {
        const QString observation = QStringLiteral("the tie's text \"%1\"").arg(check.text);
        QString why = missing(quotedIn(caption), check.text, observation);
        // Numbers count only when observedTrue is set, while quoted strings always count.
        if (why.isEmpty() && observedTrue)
            why = missing(numbersIn(caption), check.text, observation);
        return why;
    }
    case Kind::Runs: {
        if (!observedTrue)
            return QString();
        // Quoted strings come before numbers, so the message names the first quoted string if
        // there is one, else the first number.
        const QStringList quoted = quotedIn(caption) + numbersIn(caption);
        if (!quoted.isEmpty())
            return QStringLiteral(
                       "the caption quotes %1, and 'runs' observes no output: tie it with prints or contains")
                .arg(quoted.first());
        return QString();
    }
    case Kind::Throws:
        for (const QString &e : exceptionsIn(caption))
            if (simpleName(e) != simpleName(check.text))
                return QStringLiteral("the caption names %1, and the tie observes %2").arg(e, check.text);
        return QString();
    case Kind::Error:
    case Kind::Warns:
    case Kind::Compiles: {
        // For compiles, the code in question is expectError, and when that is empty any CS code in
        // the caption disagrees.
        const QString named = check.kind == Kind::Compiles ? check.expectError : check.text;
        for (const QString &code : codesIn(caption))
            if (code != named)
                return named.isEmpty()
                    ? QStringLiteral("the caption names %1, and the tie names no error").arg(code)
                    : QStringLiteral("the caption names %1, and the tie observes %2").arg(code, named);
        static const QRegularExpression line(QStringLiteral("\\bline\\s+(\\d+)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        // The line is compared only when the tie has one (above zero). Every "line N" in the
        // caption must then equal it, with any case of "line".
        if (check.line > 0)
            for (const QString &n : matches(line, caption, 1))
                if (n.toInt() != check.line)
                    return QStringLiteral("the caption names line %1, and the tie observes line %2")
                        .arg(n)
                        .arg(check.line);
        return QString();
    }
    case Kind::Is: {
        if (!observedTrue)
            return QString();
        const QString observation = QStringLiteral("the expression %1").arg(check.text);
        QString why = missing(quotedIn(caption), check.text, observation);
        if (why.isEmpty())
            why = missing(numbersIn(caption), check.text, observation);
        return why;
    }
    case Kind::None:
    case Kind::Output:
    case Kind::Fails:
    case Kind::Net20:
        break;
    }
    return QString();
}

// Takes the shown code's identifiers, minus framework names, as the names that tie an expression
// to the question. The expression is related if it uses one of them, or if it repeats a string
// literal of the code that is longer than its two quotes, so "" never counts.
QString TieRules::unrelatedExpression(const QString &expression, const QString &code, const QString &mainStatements)
{
    QStringList names;
    for (const QString &name : CSharpText::identifiers(code))
        if (!frameworkNames().contains(name))
            names << name;
    auto usesAny = [&](const QString &text) {
        for (const QString &name : CSharpText::identifiers(text))
            if (names.contains(name))
                return true;
        return false;
    };
    // main: that works with the shown code lends its own names (a writer that caught the output).
    if (!mainStatements.isEmpty() && usesAny(mainStatements))
        names += CSharpText::identifiers(mainStatements);
    if (usesAny(expression))
        return QString();
    // A string of the shown code, restated: @"C:\new" == "C:\\new".
    static const QRegularExpression literal(QStringLiteral("@?\"(?:[^\"\\\\\\n]|\\\\.|\"\")*\""));
    const QStringList shownLiterals = matches(literal, code);
    for (const QString &l : matches(literal, expression))
        if (l.size() > 2 && shownLiterals.contains(l))
            return QString();
    return QStringLiteral("the expression %1 uses no name of the shown code, so it ties the option to nothing the "
                          "question shows")
        .arg(expression);
}

// Flags an append that assigns to, increments or redeclares something the shown code declares; the
// assignment scan runs only when statements is set.
QString TieRules::appendReplaces(const QString &append, const QString &code, bool statements)
{
    const QString text = CSharpText::codeOnly(append);
    const QStringList shown = CSharpText::identifiers(code);
    // x = ..., x += ..., x++, ++x after the code's statements: unless a type comes before
    // the name (a declaration of its own) or a dot (a member of something else).
    static const QRegularExpression assignment(QStringLiteral(
        "(?:(?<![\\w.])([A-Za-z_]\\w*)\\s*(?:[-+*/%&|^]?=(?!=)|\\+\\+|--))|(?:(?:\\+\\+|--)\\s*([A-Za-z_]\\w*))"));
    auto it = statements ? assignment.globalMatch(text) : QRegularExpressionMatchIterator();
    while (statements && it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        if (!shown.contains(name))
            continue;
        const QString before = text.left(m.capturedStart()).trimmed();
        // Only for the name-first form, text ending in a word character, '>' or ']' marks a
        // declaration such as int x, List<int> x or int[] x. A prior statement ends in ';' and is
        // no declaration.
        if (!m.captured(1).isEmpty() && !before.isEmpty()
            && (before.back().isLetterOrNumber() || before.back() == u'_' || before.back() == u'>'
                || before.back() == u']'))
            continue;   // int x = 1: a declaration of its own
        return QStringLiteral(
                   "its append: changes %1, which the shown code declares; an append may add to the code, not "
                   "change what the question shows")
            .arg(name);
    }
    // A method beside one of the shown code's, of the same name, changes which one a call
    // picks. (In a type of the append's own, or as an override, it is an addition.)
    static const QRegularExpression ownType(QStringLiteral("\\b(?:class|struct|interface|override)\\b"));
    // One class, struct, interface or override anywhere in the append skips the method check
    // entirely.
    if (ownType.match(text).hasMatch())
        return QString();
    // Needs a word character, '>' or ']' before the name and a '{' after flat parentheses, so a
    // call such as Show(1); never matches, and "void Show(int n) {" does.
    static const QRegularExpression method(QStringLiteral("[\\w>\\]]\\s+([A-Za-z_]\\w*)\\s*\\([^;{}()]*\\)\\s*\\{"));
    const QStringList declared = matches(method, CSharpText::codeOnly(code), 1);
    for (const QString &name : matches(method, text, 1))
        if (declared.contains(name))
            return QStringLiteral(
                       "its append: declares %1 again, beside the shown code's own; an append may add to the code, "
                       "not change which method a call of it picks")
                .arg(name);
    return QString();
}

bool TieRules::asksOutput(const QString &text)
{
    static const QRegularExpression words(QStringLiteral("\\b(print|prints|printed|output|outputs|display|displays|"
                                                         "displayed|write|writes|written)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Whole words only, in any case: "Prints" matches, "WriteLine" and "rewritten" do not.
    return words.match(text).hasMatch();
}

// Returns an explanation that begins with "; ", for appending to a mismatch message, or an empty
// string when no white-space cause is found.
QString TieRules::yamlHint(const QString &expected, const QString &printed)
{
    auto rtrim = [](QString t) {
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return t;
    };
    if (expected == printed)
        return QString();
    // Equal after trimming the end of the whole text means only trailing white space differs. For
    // example, expected "a\nb\n" and printed "a\nb" give the 'prints: |-' hint.
    if (rtrim(expected) == rtrim(printed)) {
        if (expected.endsWith(u'\n') && !printed.endsWith(u'\n'))
            return QStringLiteral("; only the last line break differs: 'prints: |' keeps one at the end, so write "
                                  "'prints: |-' or a quoted string without \\n");
        if (printed.endsWith(u'\n') && !expected.endsWith(u'\n'))
            return QStringLiteral(
                "; only the last line break differs: write 'prints: |' (a block keeps one line break at "
                "the end), or end the quoted string with \\n");
        return QStringLiteral(
            "; only white space at the end differs: a block drops trailing empty lines unless written "
            "'prints: |+'; write the output as a quoted string with \\n and the spaces");
    }
    // split keeps the empty piece after a final LF, so "a\n" counts two lines. Expected "a \nb"
    // and printed "a\nb" reach here, as the whole texts differ even after trimming, and they get
    // the line-ends hint.
    QStringList e = expected.split(u'\n'), p = printed.split(u'\n');
    if (e.size() == p.size()) {
        bool onlyEnds = true;
        for (int i = 0; i < e.size() && onlyEnds; ++i)
            onlyEnds = rtrim(e.at(i)) == rtrim(p.at(i));
        if (onlyEnds)
            return QStringLiteral(
                "; only spaces at the ends of lines differ: a block scalar keeps them as written, and "
                "editors often drop them; write a quoted string such as \"a \\nb\" to show them");
    }
    return QString();
}
