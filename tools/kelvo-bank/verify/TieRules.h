#pragma once

#include "VerifyCase.h"

#include <QString>

// The rules that make a tie say what its option's caption says. Each returns why an
// observation that agrees with a mark still proves nothing, or an empty text.
class TieRules
{
public:
    // A caption that quotes an output (a "quoted" text), a number, an exception or a
    // compiler message must be tied to an observation that holds exactly that.
    // Numbers, and any quote of a `runs` or `is:` tie, count where the tie proves the caption
    // true (`observedTrue`); where it proves it false, only quoted text and named exceptions
    // and errors must match.
    static QString captionMismatch(const QString &caption, const OptionCheck &check, bool observedTrue);
    // An expression (is:, value:) must use a name or a string of the shown code, or a name
    // that `main:` declares beside a use of the shown code, so that it is about the code.
    static QString unrelatedExpression(const QString &expression, const QString &code, const QString &mainStatements);
    // An append may add to the shown code, not change a variable of its statements
    // (`statements`: the code is a Main's body) nor add a method beside one of its own.
    static QString appendReplaces(const QString &append, const QString &code, bool statements);

    // Whether a question's text or a caption asks what the code prints.
    static bool asksOutput(const QString &text);
    // Whether `needle` occurs in `text` as a whole: "7" is not in "17" nor in "7.5".
    static bool containsToken(const QString &text, const QString &needle);
    // For an expected output that differs from the printed one only in white space at the
    // ends of lines or in the last line break: how to write it in YAML (with a leading "; ").
    static QString yamlHint(const QString &expected, const QString &printed);
};
