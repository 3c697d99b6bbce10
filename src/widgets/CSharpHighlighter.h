#pragma once

#include <core/CSharpTokenizer.h>

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <limits>
#include <vector>

// Paints what tokenizeCSharpLine() returns; the open block comment is carried in the
// block state. Colours and styles only; the typeface and size stay the viewer's.
//
// Colouring is what costs, not tokenizing: blocks numbered from `eagerBlockCount` on are
// only tokenized for the state they pass on, and coloured when formatBlock() is called for
// them (the code viewer does so for the lines it shows). By default every block is coloured.
class CSharpHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit CSharpHighlighter(QTextDocument *document);

    QTextCharFormat formatFor(CSharpTokenKind kind) const;

    void setEagerBlockCount(int count) { m_eagerBlocks = count; }
    bool isFormatted(const QTextBlock &block) const;
    void formatBlock(const QTextBlock &block);   // colours a block that is not yet

protected:
    void highlightBlock(const QString &text) override;

private:
    int m_eagerBlocks = std::numeric_limits<int>::max();
    bool m_forcing = false;
    std::vector<bool> m_formatted;   // by block number

    // One format per token kind, made once: a question of 1,000 lines has tens of thousands
    // of tokens, and building a format for each was most of the colouring's cost.
    QTextCharFormat m_formats[int(CSharpTokenKind::Url) + 1];
};
