#pragma once

#include <QString>

// Turns a question's code into one C# compilation unit:
//  - None: the code is a whole unit already (a program, or type declarations);
//  - Class: the code is members, placed in `class Program { ... }`;
//  - Main: the code is statements, placed in `static void Main()` of `class Program`.
// `using` directives at the top of the code stay at the top of the unit, and
// `using System;` and `using System.Collections.Generic;` are added before them unless the
// code has them. Extra statements given for Class become its `static void Main()`. The
// code's lines keep their order and count, so a line of the unit maps back to a line of
// the code.
class CSharpWrapper
{
public:
    enum class Wrap { None, Class, Main };

    CSharpWrapper(Wrap wrap, const QString &code, const QString &mainStatements = QString());

    QString unit() const { return m_unit; }
    // The 1-based line of the code for a 1-based line of the unit, or 0 outside the code.
    int codeLine(int unitLine) const;
    // Whether the unit has a Main method, so that it builds into a program that can run.
    bool hasMain() const;

    static bool parseWrap(const QString &name, Wrap &wrap);

private:
    QString m_unit;
    int m_firstCodeLine = 1;   // the unit line of the code's first line
    int m_codeLines = 0;
};
