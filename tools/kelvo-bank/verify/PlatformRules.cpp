#include "PlatformRules.h"

#include "CSharpText.h"

#include <QRegularExpression>

namespace {

struct Member
{
    const char *pattern;   // a regular expression over the code without comments and literals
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
    {"\\bDateTime\\s*\\.\\s*(?:Now|UtcNow|Today)\\b|\\bEnvironment\\s*\\.\\s*TickCount\\b|\\bStopwatch\\b", "the clock"},
    {"\\bnew\\s+(?:System\\s*\\.\\s*)?Random\\s*\\(\\s*\\)", "a Random without a seed"},
    {"\\bnew\\s+(?:System\\s*\\.\\s*Threading\\s*\\.\\s*)?Thread\\s*\\(|\\bThreadPool\\s*\\.|\\.\\s*BeginInvoke\\s*\\(|"
     "\\bnew\\s+(?:System\\s*\\.\\s*Threading\\s*\\.\\s*)?Timer\\s*\\(",
     "how threads interleave"},
    {"~\\s*[A-Za-z_]\\w*\\s*\\(\\s*\\)|\\bGC\\s*\\.\\s*(?:Collect|WaitForPendingFinalizers)\\b", "when finalizers run"},
};

// The end of the statement or block that starts at `from` (after a foreach's parentheses).
qsizetype bodyEnd(const QString &text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && text.at(i) == u'{') {
        int depth = 0;
        for (; i < text.size(); ++i) {
            if (text.at(i) == u'{')
                ++depth;
            else if (text.at(i) == u'}' && --depth == 0)
                return i + 1;
        }
        return text.size();
    }
    const qsizetype semicolon = text.indexOf(u';', i);
    return semicolon < 0 ? text.size() : semicolon + 1;
}

} // namespace

QList<PlatformRules::Use> PlatformRules::platformDependent(const QString &code)
{
    const QString text = CSharpText::codeOnly(code);
    QList<Use> uses;
    for (const Member &m : kMembers) {
        const QRegularExpression re(QString::fromLatin1(m.pattern));
        const QRegularExpressionMatch match = re.match(text);
        if (match.hasMatch())
            uses << Use{QString::fromLatin1(m.what), match.capturedStart()};
    }
    return uses;
}

QList<PlatformRules::Use> PlatformRules::capturedForeachVariables(const QString &code)
{
    const QString text = CSharpText::codeOnly(code);
    QList<Use> uses;
    static const QRegularExpression loop(QStringLiteral("\\bforeach\\s*\\(\\s*[\\w.<>\\[\\], ]+?\\s+([A-Za-z_]\\w*)\\s+in\\b"));
    static const QRegularExpression anonymous(QStringLiteral("\\bdelegate\\s*(?:\\([^)]*\\))?\\s*\\{"));
    auto it = loop.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString variable = m.captured(1);
        // The foreach's own parentheses end the header.
        qsizetype i = text.indexOf(u'(', m.capturedStart());
        int depth = 0;
        for (; i < text.size(); ++i) {
            if (text.at(i) == u'(')
                ++depth;
            else if (text.at(i) == u')' && --depth == 0)
                break;
        }
        const qsizetype end = bodyEnd(text, i + 1);
        const QString body = text.mid(i + 1, end - i - 1);
        auto a = anonymous.globalMatch(body);
        while (a.hasNext()) {
            const QRegularExpressionMatch d = a.next();
            const qsizetype blockEnd = bodyEnd(body, d.capturedEnd() - 1);
            const QString block = body.mid(d.capturedEnd(), blockEnd - d.capturedEnd());
            const QRegularExpression use(QStringLiteral("(?<![\\w.])%1(?!\\w)").arg(QRegularExpression::escape(variable)));
            if (use.match(block).hasMatch()) {
                uses << Use{QStringLiteral("an anonymous method captures the foreach variable %1").arg(variable),
                            i + 1 + d.capturedStart()};
                break;
            }
        }
    }
    return uses;
}

bool PlatformRules::textNamesPlatform(const QString &text)
{
    static const QRegularExpression mono(QStringLiteral("\\bMono\\b"));
    return mono.match(text).hasMatch();
}
