#pragma once

#include "BankContent.h"
#include "CSharpWrapper.h"

#include <QList>
#include <QString>
#include <optional>

// A question of a YAML source with its `verify:` block: what its code must do.
struct VerifyCase
{
    QString title;
    QString code;
    QString answers;
    SourceMark verifyMark;            // the `verify:` key
    SourceMark codeMark;              // the first line of the code in the source, when known

    CSharpWrapper::Wrap wrap = CSharpWrapper::Wrap::None;
    QString mainStatements;           // `main:`: statements run by a `wrap: class` program
    bool compiles = true;
    QString error;                    // `error: CS0266`, with compiles false
    std::optional<QString> prints;    // the exact standard output
    std::optional<QString> throws;    // the exception type that ends the program
    std::optional<QList<int>> right;  // the options the output makes right

    // What a finding about the question is about: `question "TITLE"`.
    static QString subjectFor(const QString &title)
    {
        return title.isEmpty() ? QStringLiteral("question without a title") : QStringLiteral("question \"%1\"").arg(title);
    }
};
