/*
 * Finds names in C# source that .NET Framework 2.0 lacks. laterNamesUsed first blanks comments and
 * literals with codeOnly. It then collects the type and delegate names the code declares itself,
 * and searches the blanked text for each entry of kLaterNames as a whole word, skipping any the
 * code declares. Action is handled apart: its one-argument generic form exists in 2.0, so
 * typeArgumentCount counts the type arguments after each Action, and only another count is
 * reported. Each name is reported at most once, at its first match.
 */
#include "Net20Api.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The namespaces and types added to the .NET Framework after version 2.0, with the version
// that brought them, from Microsoft's ".NET Framework versions and dependencies" pages and
// the "Version Information" section of each type's reference page. A C# 2005 exam knows
// none of them. Kept to names a learner is likely to reach for; extend it here.
struct LaterName
{
    // Searched as a whole word, dots included: "System.Linq" also matches inside
    // "System.Linq.Enumerable", since only a word character may not follow it.
    const char *name;      // a namespace (dotted) or a simple type name
    // Used only in the report's wording, as in "(a type of .NET 4)".
    const char *version;
    // Picks the word "namespace" or "type" for the report; the search is the same for both.
    bool isNamespace;
};

// Read in order, so hits are reported in this table's order, not in the order they appear in the
// code.
const LaterName kLaterNames[] = {
    // Namespaces.
    {"System.Linq", "3.5", true},
    {"System.Xml.Linq", "3.5", true},
    {"System.Data.Linq", "3.5", true},
    {"System.Collections.Concurrent", "4", true},
    {"System.Threading.Tasks", "4", true},
    {"System.Numerics", "4", true},
    {"System.Dynamic", "4", true},
    {"System.Runtime.Caching", "4", true},
    {"System.Net.Http", "4.5", true},
    // Types.
    {"HashSet", "3.5", false},
    {"SortedSet", "4", false},
    {"ISet", "4", false},
    {"Func", "3.5", false},
    {"Tuple", "4", false},
    {"Lazy", "4", false},
    {"TimeZoneInfo", "3.5", false},
    {"DateTimeOffset", "3.5", false},
    {"ReaderWriterLockSlim", "3.5", false},
    {"ObservableCollection", "3.0", false},
    {"IReadOnlyList", "4.5", false},
    {"IReadOnlyCollection", "4.5", false},
    {"IReadOnlyDictionary", "4.5", false},
    {"BigInteger", "4", false},
    {"Complex", "4", false},
    {"CancellationToken", "4", false},
    {"CancellationTokenSource", "4", false},
    {"IObservable", "4", false},
    {"IObserver", "4", false},
    {"ExtensionAttribute", "3.5", false},
    {"Expression", "3.5", false},
    {"Task", "4", false},
    {"Parallel", "4", false},
    {"ConcurrentDictionary", "4", false},
    {"ConcurrentQueue", "4", false},
    {"ExpandoObject", "4", false},
    {"Enumerable", "3.5", false},
    {"IGrouping", "3.5", false},
    {"ILookup", "3.5", false},
    {"IQueryable", "3.5", false},
};

// Action: .NET 2.0 has only Action<T>. The parameterless Action and Action<T1, T2> and
// longer came with 3.5.
const char *const kActionVersion = "3.5";

// The number of type arguments in the angle brackets that open at `open`, or -1.
int typeArgumentCount(const QString &code, qsizetype open)
{
    // Nesting of angle brackets; the result comes at the '>' that brings it back to zero.
    int depth = 0;
    // Starts at one, since no comma means one argument: "Action<int>" gives 1.
    int count = 1;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'<') {
            ++depth;
        } else if (c == u'>') {
            if (--depth == 0)
                return count;
        } else if (c == u',' && depth == 1) {
            // A comma inside a nested argument (depth 2 or more) does not count: "<int, List<int,
            // string>>" gives 2.
            ++count;
        } else if (c == u';' || c == u'{' || c == u'}' || c == u'(' || c == u')') {
            // Reaching a statement, block or parenthesis boundary first means the '<' opened no
            // type argument list.
            return -1;
        }
    }
    // The text ended before the brackets closed.
    return -1;
}

// Names the code declares as a class, struct, interface, enum or delegate, so a learner's own
// class Task is not reported as the library's.
QSet<QString> declaredNames(const QString &code)
{
    static const QRegularExpression typeDecl(
        QStringLiteral("\\b(?:class|struct|interface|enum)\\s+([A-Za-z_]\\w*)"));
    // A delegate declaration: the keyword, a return type, then the name captured before its '(' or
    // '<'. An anonymous method such as "delegate(int x)" has no return type and name, so it is not
    // taken as a declaration.
    static const QRegularExpression delegateDecl(
        QStringLiteral("\\bdelegate\\s+[\\w.<>\\[\\], ]+?\\s+([A-Za-z_]\\w*)\\s*[<(]"));
    QSet<QString> names;
    for (const QRegularExpression *re : {&typeDecl, &delegateDecl}) {
        auto it = re->globalMatch(code);
        while (it.hasNext())
            names.insert(it.next().captured(1));
    }
    return names;
}

} // namespace

// Walks the text once with a small state machine and blanks in place, so every offset in the
// result matches the input's.
QString Net20Api::codeOnly(const QString &code)
{
    QString out = code;
    enum State { Code, LineComment, BlockComment, String, Verbatim, Char } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        // Line breaks survive, so line numbers and offsets found in the blanked text still point
        // into the original.
        auto blank = [&](qsizetype at) {
            if (out.at(at) != u'\n')
                out[at] = u' ';
        };
        switch (state) {
        case Code:
            // Only the first slash is blanked here; the second is blanked as the first character
            // seen in the LineComment state.
            if (c == u'/' && next == u'/') {
                state = LineComment;
                blank(i);
            } else if (c == u'/' && next == u'*') {
                state = BlockComment;
                blank(i);
                blank(++i);
            } else if (c == u'@' && next == u'"') {
                state = Verbatim;
                ++i;
            } else if (c == u'"') {
                state = String;
            } else if (c == u'\'') {
                state = Char;
            }
            break;
        case LineComment:
            // The newline ends the comment and is kept.
            if (c == u'\n')
                state = Code;
            else
                blank(i);
            break;
        case BlockComment:
            if (c == u'*' && next == u'/') {
                blank(i);
                blank(++i);
                state = Code;
            } else {
                blank(i);
            }
            break;
        case String:
        case Char:
            // An escape blanks both characters, so an escaped quote never ends the literal: "a\"b"
            // becomes a quote, four spaces and a quote.
            if (c == u'\\') {
                blank(i);
                if (i + 1 < out.size())
                    blank(++i);
            } else if ((state == String && c == u'"') || (state == Char && c == u'\'') || c == u'\n') {
                state = Code;
            } else {
                blank(i);
            }
            break;
        case Verbatim:
            // A doubled quote is a verbatim string's escape for one quote and does not end it.
            if (c == u'"' && next == u'"') {
                blank(i);
                blank(++i);
            } else if (c == u'"') {
                state = Code;
            } else {
                blank(i);
            }
            break;
        }
    }
    return out;
}

QList<Net20Api::Use> Net20Api::laterNamesUsed(const QString &code)
{
    const QString text = codeOnly(code);
    // Declared names come from the blanked text, so a class named only in a comment or string
    // suppresses nothing.
    const QSet<QString> own = declaredNames(text);
    QList<Use> found;
    for (const LaterName &later : kLaterNames) {
        const QString name = QString::fromLatin1(later.name);
        if (own.contains(name))
            continue;
        // Boundaries are checked with lookarounds, since a name may contain dots: "MyFunc" or
        // "HashSetX" do not match.
        const QRegularExpression re(QStringLiteral("(?<![\\w])%1(?![\\w])").arg(QRegularExpression::escape(name)));
        // Only the first match is used; it gives the reported position.
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch())
            continue;
        found << Use{QStringLiteral("%1 (a %2 of .NET %3)")
                         .arg(name, later.isNamespace ? QStringLiteral("namespace") : QStringLiteral("type"),
                              QString::fromLatin1(later.version)),
                     m.capturedStart()};
    }
    // A code-declared Action replaces the library one, so then no Action is reported.
    if (!own.contains(QStringLiteral("Action"))) {
        // Matches Action or System.Action but not Other.Action, and takes trailing blanks so
        // capturedEnd lands on a following '<'.
        static const QRegularExpression action(QStringLiteral("(?<![\\w.])(?:System\\.)?Action(?![\\w])\\s*"));
        auto it = action.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype after = m.capturedEnd();
            // Zero when no '<' follows, as for a bare Action; -1 when the '<' opens no argument
            // list.
            const int arguments = after < text.size() && text.at(after) == u'<' ? typeArgumentCount(text, after) : 0;
            // Only Action<T> exists in 2.0, so any other count is reported, and only the first
            // such use.
            if (arguments != 1) {
                // Writes the arity into the label: two type arguments give one comma, "Action<,>";
                // zero gives plain "Action".
                found << Use{QStringLiteral("Action%1 (a delegate of .NET %2; .NET 2.0 has only Action<T>)")
                                 .arg(arguments == 0 ? QString() : QStringLiteral("<%1>").arg(QString(arguments - 1, u',')),
                                      QString::fromLatin1(kActionVersion)),
                             m.capturedStart()};
                break;
            }
        }
    }
    return found;
}
