/*
 * Static text checks over C# code for what a run on Mono cannot settle about .NET 2.0 on Windows.
 * Each check first blanks comments and literals with CSharpText::codeOnly and then searches that
 * text with regular expressions, so the reported positions are offsets into the blanked text.
 * platformDependent tries each kMembers pattern. capturedForeachVariables matches a foreach
 * header, finds its body with bodyEnd and looks inside for anonymous methods that name the loop
 * variable. withoutCSharp3Inference finds spans in the blanked copy and rewrites them in the
 * original.
 */
#include "PlatformRules.h"

#include "CSharpText.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

struct Member
{
    // Searched without anchors; the first match anywhere gives the reported position.
    const char *pattern;   // a regular expression over the code without comments and literals
    // The report's wording; each entry is reported at most once.
    const char *what;
};

// Members whose result differs between Mono on Linux and .NET 2.0 on Windows, or from run
// to run. Dictionary<K, V> is not among them: both keep entries in one array and enumerate
// it in order, so its order is the same on both.
const Member kMembers[] = {
    // Ordered by hash codes, and string hash codes differ between the runtimes.
    {"\\bHashtable\\b", "Hashtable's enumeration order"},
    {"\\.\\s*GetHashCode\\s*\\(", "GetHashCode's values"},
    // '/' on Linux, '\\' on Windows; file names are case-sensitive on Linux only.
    {"\\bPath\\s*\\.\\s*(?:Combine|DirectorySeparatorChar|AltDirectorySeparatorChar|PathSeparator|VolumeSeparatorChar|"
     "GetFullPath|GetTempPath|GetTempFileName|GetInvalidPathChars|GetInvalidFileNameChars)\\b",
     "the path separator and rules of the file system"},
    {"\\b(?:File|Directory)\\s*\\.\\s*Exists\\b", "whether file names differ in case"},
    {"\\bEnvironment\\s*\\.\\s*(?:NewLine|OSVersion|MachineName|ProcessorCount|CurrentDirectory|SystemDirectory|"
     "GetFolderPath|UserName)\\b",
     "the machine (Environment's line break, system and folders)"},
    {"\\b(?:IntPtr|UIntPtr)\\s*\\.\\s*Size\\b|sizeof\\s*\\(\\s*(?:IntPtr|UIntPtr)\\s*\\)", "the size of a pointer"},
    {"\\bDateTime\\s*\\.\\s*(?:Now|UtcNow|Today)\\b|\\bEnvironment\\s*\\.\\s*TickCount\\b|\\bStopwatch\\b",
     "the clock"},
    {"\\bnew\\s+(?:System\\s*\\.\\s*)?Random\\s*\\(\\s*\\)", "a Random without a seed"},
    {"\\bnew\\s+(?:System\\s*\\.\\s*Threading\\s*\\.\\s*)?Thread\\s*\\(|\\bThreadPool\\s*\\.|\\.\\s*BeginInvoke\\s*\\(|"
     "\\bnew\\s+(?:System\\s*\\.\\s*Threading\\s*\\.\\s*)?Timer\\s*\\(",
     "how threads interleave"},
    {"~\\s*[A-Za-z_]\\w*\\s*\\(\\s*\\)|\\bGC\\s*\\.\\s*(?:Collect|WaitForPendingFinalizers)\\b", "when finalizers run"},
};

// The end of the statement or block that starts at `from` (after a foreach's parentheses).
qsizetype bodyEnd(const QString &text, qsizetype from)
{
    // Skips blanks. A '{' then means a block ended by its matching '}', and anything else means
    // one statement ended by the next ';'.
    qsizetype i = from;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && text.at(i) == u'{') {
        // Counts braces from the opening one, so nested blocks are stepped over: "{ a { b } c }"
        // ends after the last brace.
        int depth = 0;
        for (; i < text.size(); ++i) {
            if (text.at(i) == u'{')
                ++depth;
            else if (text.at(i) == u'}' && --depth == 0)
                return i + 1;
        }
        // An unclosed block runs to the end of the text.
        return text.size();
    }
    // Without a brace the body ends just after the first ';', as in "Use(x);"; with no ';' at all
    // it runs to the end.
    const qsizetype semicolon = text.indexOf(u';', i);
    return semicolon < 0 ? text.size() : semicolon + 1;
}

}   // namespace

QList<PlatformRules::Use> PlatformRules::platformDependent(const QString &code)
{
    const QString text = CSharpText::codeOnly(code);
    QList<Use> uses;
    for (const Member &m : kMembers) {
        // Compiled on each call from the table; the table's order sets the order of the result.
        const QRegularExpression re(QString::fromLatin1(m.pattern));
        const QRegularExpressionMatch match = re.match(text);
        // Only the first match of each pattern is reported.
        if (match.hasMatch())
            uses << Use{QString::fromLatin1(m.what), match.capturedStart()};
    }
    return uses;
}

QList<PlatformRules::Use> PlatformRules::capturedForeachVariables(const QString &code)
{
    const QString text = CSharpText::codeOnly(code);
    QList<Use> uses;
    // Captures the loop variable. The type part matches lazily, so "foreach (List<int> row in
    // rows)" captures row.
    static const QRegularExpression loop(
        QStringLiteral("\\bforeach\\s*\\(\\s*[\\w.<>\\[\\], ]+?\\s+([A-Za-z_]\\w*)\\s+in\\b"));
    // An anonymous method, with or without a parameter list, up to its opening brace.
    static const QRegularExpression anonymous(QStringLiteral("\\bdelegate\\s*(?:\\([^)]*\\))?\\s*\\{"));
    auto it = loop.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString variable = m.captured(1);
        // The foreach's own parentheses end the header.
        qsizetype i = text.indexOf(u'(', m.capturedStart());
        // Counting parentheses lets a call inside the collection expression pass; i stops on the
        // ')' that closes the header.
        int depth = 0;
        for (; i < text.size(); ++i) {
            if (text.at(i) == u'(')
                ++depth;
            else if (text.at(i) == u')' && --depth == 0)
                break;
        }
        // The body begins after that ')'. With no matching ')' i is past the end and the body is
        // empty.
        const qsizetype end = bodyEnd(text, i + 1);
        const QString body = text.mid(i + 1, end - i - 1);
        auto a = anonymous.globalMatch(body);
        while (a.hasNext()) {
            const QRegularExpressionMatch d = a.next();
            // d.capturedEnd() - 1 is the anonymous method's '{', so bodyEnd gives the end of its
            // block, and block is its contents.
            const qsizetype blockEnd = bodyEnd(body, d.capturedEnd() - 1);
            const QString block = body.mid(d.capturedEnd(), blockEnd - d.capturedEnd());
            const QRegularExpression use(
                QStringLiteral("(?<![\\w.])%1(?!\\w)").arg(QRegularExpression::escape(variable)));
            if (use.match(block).hasMatch()) {
                uses << Use{QStringLiteral("an anonymous method captures the foreach variable %1").arg(variable),
                            i + 1 + d.capturedStart()};
                // One report per loop is enough.
                break;
            }
        }
    }
    return uses;
}

QString PlatformRules::withoutCSharp3Inference(const QString &code)
{
    const QString text = CSharpText::codeOnly(code);
    QStringList methods;
    static const QRegularExpression methodDecl(
        QStringLiteral("[\\w>\\]]\\s+([A-Za-z_]\\w*)\\s*(?:<[\\w\\s,]+>)?\\s*\\([^;{}()]*\\)\\s*\\{"));
    for (auto it = methodDecl.globalMatch(text); it.hasNext();)
        methods << it.next().captured(1);
    struct Span
    {
        qsizetype start, length;
    };
    QList<Span> replace;
    // Every call: a library's generic method (Array.ConvertAll) infers as the code's own do.
    static const QRegularExpression call(QStringLiteral("(?<![\\w])([A-Za-z_]\\w*)\\s*\\("));
    // Keywords followed by '(' that are not calls, so their parentheses are not split into
    // arguments.
    static const QStringList notCalls = {
        QStringLiteral("if"),      QStringLiteral("while"),   QStringLiteral("for"),      QStringLiteral("foreach"),
        QStringLiteral("switch"),  QStringLiteral("catch"),   QStringLiteral("using"),    QStringLiteral("lock"),
        QStringLiteral("return"),  QStringLiteral("typeof"),  QStringLiteral("sizeof"),   QStringLiteral("delegate"),
        QStringLiteral("default"), QStringLiteral("checked"), QStringLiteral("unchecked")};
    for (auto it = call.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (notCalls.contains(m.captured(1)))
            continue;
        // Its arguments, split at the commas outside brackets.
        qsizetype i = m.capturedEnd();
        qsizetype argStart = i;
        int depth = 0;
        QList<Span> args;
        for (; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            // Any bracket kind nests, so a comma inside (), [] or an anonymous method's {} does
            // not split; '<' is not counted.
            if (ch == u'(' || ch == u'[' || ch == u'{') {
                ++depth;
            } else if (ch == u')' || ch == u']' || ch == u'}') {
                // The ')' that closes the call ends the last argument. An empty call yields one
                // empty span, which matches neither test below.
                if (depth == 0) {
                    args << Span{argStart, i - argStart};
                    break;
                }
                --depth;
            } else if (ch == u',' && depth == 0) {
                args << Span{argStart, i - argStart};
                argStart = i + 1;
            }
        }
        for (const Span &a : args) {
            // Trimmed only for the tests; the replaced span keeps its surrounding blanks.
            const QString arg = text.mid(a.start, a.length).trimmed();
            static const QRegularExpression anonymous(QStringLiteral("^delegate\\b"));
            static const QRegularExpression name(QStringLiteral("^[A-Za-z_]\\w*$"));
            // An anonymous method, or a bare name of one of the code's own methods (a method
            // group), is replaced. In "Array.ConvertAll(a, delegate(int x) { return x; })" the
            // second argument becomes " null", so ConvertAll can then infer nothing from it, as
            // under C# 2.0.
            if (anonymous.match(arg).hasMatch() || (name.match(arg).hasMatch() && methods.contains(arg)))
                replace << a;
        }
    }
    if (replace.isEmpty())
        return QString();
    // An anonymous method inside another one goes with it.
    std::sort(replace.begin(), replace.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    // With spans sorted by start, a span that begins inside the last one kept is nested in it and
    // dropped, since replacing the outer one removes it anyway.
    QList<Span> outer;
    for (const Span &r : replace)
        if (outer.isEmpty() || r.start >= outer.last().start + outer.last().length)
            outer << r;
    // Offsets come from the blanked copy but are applied to the original, so they line up only
    // while the blanking keeps every character's position.
    QString result = code;
    // Replaces from the last span back, so each replacement leaves the offsets of the earlier ones
    // valid.
    std::reverse(outer.begin(), outer.end());
    for (const Span &r : outer) {
        // Keep the line count: the line breaks inside an anonymous method stay.
        const QString old = result.mid(r.start, r.length);
        result.replace(r.start, r.length, QStringLiteral(" null") + QString(old.count(u'\n'), u'\n'));
    }
    return result;
}

bool PlatformRules::textNamesPlatform(const QString &text)
{
    // A case-sensitive whole word: "Mono" and "Mono's" match, "mono" and "Monospace" do not.
    static const QRegularExpression mono(QStringLiteral("\\bMono\\b"));
    return mono.match(text).hasMatch();
}
