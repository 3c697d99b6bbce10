#pragma once

#include "CSharpWrapper.h"

#include <source/BankContent.h>

#include <QList>
#include <QString>

#include <optional>

// What one option of a question is tied to: an observation of the code whose truth its
// `<%RA%>` mark must equal, and the value its `<%ENL=n%>` number box must equal.
struct OptionCheck
{
    enum class Kind {
        None,       // only a number is tied (`value:`), or nothing
        Output,     // the whole output is the option's caption (the short form of `prints:`)
        Prints,     // the whole output is `text`
        Contains,   // the output holds `text`
        Throws,     // the program ends with the exception `text`, uncaught
        Runs,       // the program compiles, runs and ends normally
        Compiles,   // the code compiles (with `line`: that line of it has no error)
        Fails,      // the code does not compile (any error)
        Error,      // the code fails with error `text` on the shown lines (on `line`, when set)
        Is,         // the C# boolean expression `text` is true after the shown code has run
        Net20,      // the code `text` compiles against .NET Framework 2.0's reference assemblies
        Warns       // the code compiles, and the compiler warns `text` on a shown line
    };
    Kind kind = Kind::None;
    QString text;
    int line = 0;
    QString value;         // `value:`: a C# expression whose value the number box must hold
    QString append;        // `append:`: code added after the shown code, for this option alone
    QString expectError;   // with Compiles: the error that must be the only one when the code fails
    SourceMark mark;
};

// A question of a YAML source with its `verify:` block: what its code must do.
struct VerifyCase
{
    QString title;
    QString type;   // single or multiple
    QString text;   // the question's text, as the learner reads it
    QString code;
    QString answers;
    SourceMark verifyMark;   // the `verify:` key
    SourceMark codeMark;     // the first line of the code in the source, when known

    CSharpWrapper::Wrap wrap = CSharpWrapper::Wrap::None;
    QString mainStatements;   // `main:`: statements run by a `wrap: class` program
    bool compiles = true;
    bool compilesGiven = false;                       // the block says `compiles:`
    QString error;                                    // `error: CS0266`, with compiles false
    std::optional<QString> prints;                    // the exact standard output
    std::optional<QString> throws;                    // the exception type that ends the program
    std::optional<QList<int>> right;                  // the options the author names right (must equal the marks)
    std::optional<QList<OptionCheck>> optionChecks;   // `options:`, one per option in order

    // What a finding about the question is about: `question "TITLE"`.
    static QString subjectFor(const QString &title)
    {
        return title.isEmpty() ? QStringLiteral("question without a title")
                               : QStringLiteral("question \"%1\"").arg(title);
    }
};
