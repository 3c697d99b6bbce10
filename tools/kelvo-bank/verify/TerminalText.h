#pragma once

#include <QString>

// Text that a program or a bank chose, made safe to print on a terminal: control
// characters (C0, DEL, C1) and the bidirectional overrides become visible escapes (\e, \a, \x7f, \u202e), so that no
// output of a question's program can move the cursor, recolour or rewrite verify's own lines.
class TerminalText
{
public:
    static QString escaped(const QString &text);
};
