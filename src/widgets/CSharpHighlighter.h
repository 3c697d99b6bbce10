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

private:
    // One format per token kind, made once: a question of 1,000 lines has tens of thousands
    // of tokens, and building a format for each was most of the colouring's cost.
    QTextCharFormat m_formats[int(CSharpTokenKind::Url) + 1];
};
