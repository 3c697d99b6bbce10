/*
 * Colours C# source block by block with the tokens of tokenizeCSharpLine(), passing an open block
 * comment to the next block through the block state. Blocks numbered below the eager count are
 * coloured whenever Qt highlights them. Later blocks are tokenized only for their state and marked
 * uncoloured in m_formatted until formatBlock() forces that one block through highlightBlock()
 * again. One format per token kind is built once in the constructor.
 */
#include "CSharpHighlighter.h"

#include "WinColor.h"

#include <QTextBlock>

namespace {

QTextCharFormat makeFormat(CSharpTokenKind kind)
{
    QTextCharFormat f;
    f.setBackground(Qt::white);
    switch (kind) {
    case CSharpTokenKind::Plain:
        f.setForeground(Qt::black);
        break;
    case CSharpTokenKind::Comment:
        f.setForeground(winColor(0x800000));   // navy
        f.setFontItalic(true);
        break;
    case CSharpTokenKind::Keyword:
        f.setForeground(winColor(0x008000));   // green
        f.setFontWeight(QFont::Bold);
        break;
    case CSharpTokenKind::Region:
        f.setForeground(winColor(0xFF0000));   // blue
        f.setFontWeight(QFont::Bold);
        break;
    case CSharpTokenKind::ConditionalDefine:
        f.setForeground(winColor(0x800000));   // navy
        f.setFontWeight(QFont::Bold);
        break;
    case CSharpTokenKind::Quote:
        f.setForeground(winColor(0xFF0000));   // blue
        break;
    case CSharpTokenKind::Symbol:
        f.setForeground(winColor(0x0000FF));   // red
        break;
    case CSharpTokenKind::Number:
        f.setForeground(winColor(0xFF00FF));   // fuchsia
        f.setFontWeight(QFont::Bold);
        break;
    case CSharpTokenKind::Url:
        f.setForeground(winColor(0xFF0000));   // blue
        f.setFontUnderline(true);
        break;
    }
    return f;
}

}   // namespace

CSharpHighlighter::CSharpHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    // Url is taken as the last kind: the table has Url + 1 entries and each kind from 0 up to it
    // gets its format here.
    for (int kind = 0; kind <= int(CSharpTokenKind::Url); ++kind)
        m_formats[kind] = makeFormat(CSharpTokenKind(kind));
}

QTextCharFormat CSharpHighlighter::formatFor(CSharpTokenKind kind) const
{
    return m_formats[int(kind)];
}

bool CSharpHighlighter::isFormatted(const QTextBlock &block) const
{
    const int number = block.blockNumber();
    // An invalid block's negative number, or a block never highlighted yet, counts as not
    // formatted.
    return number >= 0 && size_t(number) < m_formatted.size() && m_formatted[size_t(number)];
}

void CSharpHighlighter::formatBlock(const QTextBlock &block)
{
    // Blocks of another document, and blocks already coloured, are left alone.
    if (!block.isValid() || block.document() != document() || isFormatted(block))
        return;
    // The block's state is already right, so the rehighlight stops after this block.
    m_forcing = true;
    rehighlightBlock(block);
    m_forcing = false;
}

void CSharpHighlighter::highlightBlock(const QString &text)
{
    // Every other previous state, including −1 before the first block, starts the line as normal
    // code.
    CSharpLineState state = previousBlockState() == int(CSharpLineState::InBlockComment)
        ? CSharpLineState::InBlockComment
        : CSharpLineState::Normal;
    const std::vector<CSharpToken> tokens = tokenizeCSharpLine(text, state);
    const int number = currentBlock().blockNumber();
    // With an eager count of 200, block 199 is coloured at once and block 200 only through
    // formatBlock().
    const bool colour = m_forcing || number < m_eagerBlocks;
    if (colour)
        for (const CSharpToken &token : tokens)
            setFormat(token.start, token.length, m_formats[int(token.kind)]);
    // Growing fills the new entries with false, so skipped block numbers read as uncoloured.
    if (size_t(number) >= m_formatted.size())
        m_formatted.resize(size_t(number) + 1);
    // Stored false too, so a block rehighlighted after an edit beyond the eager count can be
    // coloured again on request.
    m_formatted[size_t(number)] = colour;
    setCurrentBlockState(int(state));
}
