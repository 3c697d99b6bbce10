/*
 * Builds one compilable C# unit from a snippet and remembers where the snippet sits in it. The
 * constructor collects the leading using directives and builds head lines: default usings, the
 * collected directives, and the openings of the class and Main. It also builds tail lines that
 * close them, then joins head, code and tail. codeLine maps compiler line numbers back by the
 * head's length, and hasMain searches the finished unit.
 */
#include "CSharpWrapper.h"

#include "CSharpText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QRegularExpression &usingDirective()
{
    // using N; using N.M; using Alias = N.T; (a using statement has parentheses instead)
    static const QRegularExpression re(QStringLiteral("^\\s*using\\s+[A-Za-z_][\\w.]*\\s*(=\\s*[^;()]+)?;\\s*$"));
    return re;
}

bool isBlankOrComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1String("//"));
}

bool hasUsing(const QStringList &directives, const QString &ns)
{
    // Matches only "using NS;" for exactly this namespace. "using System.Text;" or an alias does
    // not count as "using System;".
    const QRegularExpression re(QStringLiteral("^\\s*using\\s+%1\\s*;").arg(QRegularExpression::escape(ns)));
    for (const QString &d : directives)
        if (re.match(d).hasMatch())
            return true;
    return false;
}

}   // namespace

// On an unknown name, wrap is left unchanged and false is returned.
bool CSharpWrapper::parseWrap(const QString &name, Wrap &wrap)
{
    if (name == QLatin1String("none"))
        wrap = Wrap::None;
    else if (name == QLatin1String("class"))
        wrap = Wrap::Class;
    else if (name == QLatin1String("main"))
        wrap = Wrap::Main;
    else
        return false;
    return true;
}

CSharpWrapper::CSharpWrapper(Wrap wrap, const QString &code, const QString &mainStatements)
{
    QString body = code;
    // Dropping one final newline stops split from adding an empty last line: "a\nb\n" counts 2
    // code lines, not 3.
    if (body.endsWith(u'\n'))
        body.chop(1);
    QStringList lines = body.split(u'\n');
    m_codeLines = int(lines.size());

    // The directives at the top of the code (blank and // lines may come between them).
    QStringList directives;
    // Only the top of the code is scanned. The loop stops at the first line that is neither a
    // directive, a blank line nor a // comment, so later lines are left untouched.
    for (QString &line : lines) {
        if (usingDirective().match(line).hasMatch()) {
            directives << line.trimmed();
            // With None, the directives stay where they are and serve only to decide which default
            // usings to add.
            if (wrap != Wrap::None)
                line.clear();   // moved out of the class; the empty line keeps the numbering
        } else if (!isBlankOrComment(line)) {
            break;
        }
    }

    QStringList head;
    // Default usings come before the code's own directives. With None they are the unit's first
    // lines, ahead of all the code.
    if (!hasUsing(directives, QStringLiteral("System")))
        head << QStringLiteral("using System;");
    if (!hasUsing(directives, QStringLiteral("System.Collections.Generic")))
        head << QStringLiteral("using System.Collections.Generic;");
    if (wrap != Wrap::None)
        head += directives;
    if (wrap == Wrap::Class)
        head << QStringLiteral("class Program") << QStringLiteral("{");
    else if (wrap == Wrap::Main)
        head << QStringLiteral("class Program") << QStringLiteral("{") << QStringLiteral("    static void Main()")
             << QStringLiteral("    {");

    QStringList tail;
    if (wrap == Wrap::Main) {
        tail << QStringLiteral("    }") << QStringLiteral("}");
    } else if (wrap == Wrap::Class) {
        if (!mainStatements.isEmpty()) {
            QString statements = mainStatements;
            if (statements.endsWith(u'\n'))
                statements.chop(1);
            tail << QStringLiteral("    static void Main()") << QStringLiteral("    {") << statements
                 << QStringLiteral("    }");
        }
        tail << QStringLiteral("}");
    }

    m_firstCodeLine = int(head.size()) + 1;
    m_unit = (head + lines + tail).join(u'\n') + u'\n';
}

int CSharpWrapper::codeLine(int unitLine) const
{
    const int line = unitLine - m_firstCodeLine + 1;
    return line >= 1 && line <= m_codeLines ? line : 0;
}

bool CSharpWrapper::hasMain() const
{
    // The search runs over codeOnly of the whole unit, so a Main inside a comment or string does
    // not count. The Main the wrapper itself adds for Main, or for Class with statements, does
    // count.
    static const QRegularExpression main(QStringLiteral("\\bstatic\\b[^;{}()=]*\\b(?:void|int)\\s+Main\\s*\\("));
    return main.match(CSharpText::codeOnly(m_unit)).hasMatch();
}
