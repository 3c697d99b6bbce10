#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "CSharpTokenizer.h"

// Paints what tokenizeCSharpLine() returns; the open block comment is carried in the
// block state. Colours and styles only; the typeface and size stay the viewer's.
class CSharpHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit CSharpHighlighter(QTextDocument *document);

    QTextCharFormat formatFor(CSharpTokenKind kind) const;

protected:
    void highlightBlock(const QString &text) override;
};
