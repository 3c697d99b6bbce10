#pragma once

#include <QString>
#include <QStringList>

// Plain-text views of C# code, for the checks that read it rather than compile it.
class CSharpText
{
public:
    // The code with comments, string and character literals blanked out (same length, line
    // breaks kept), so that a search for names finds only code.
    static QString codeOnly(const QString &code);
    // The names the code uses (keywords, comments and literals left out), each once, in order.
    static QStringList identifiers(const QString &code);
    // Whether the code uses `name` as a whole word outside comments and literals.
    static bool usesName(const QString &code, const QString &name);
};
