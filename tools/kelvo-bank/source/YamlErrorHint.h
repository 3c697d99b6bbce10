#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What a YAML parser's complaint about a source most likely means, said as the fix. The
// parser names the place where it gave up, which is often lines after the mistake: an
// unclosed quote is reported where the text it swallowed ends, a bad indentation where the
// next key no longer fits.

// A quoted text ("..." or '...') that does not close on the line it opens. YAML lets such a
// text run on over the following lines, so a forgotten closing quote swallows them.
// Columns count bytes of UTF-8, as the parser's do.
struct YamlOpenQuote
{
    int line = 0;   // 1-based, where the quote opens
    int column = 0;
    char quote = '"';
    bool closed = false;
    int closeLine = 0;   // where it closes, when it does
    int closeColumn = 0;
};

class YamlErrorHint
{
public:
    explicit YamlErrorHint(const QStringList &lines);

    // The quoted texts that do not close on their own line, in source order.
    const std::vector<YamlOpenQuote> &openQuotes() const { return m_quotes; }

    // "LINE:COLUMN: not valid YAML: ..." for the parser's complaint `what` at line and
    // column (1-based), the place moved to the likely mistake and the fix said.
    QString explain(int line, int column, const QString &what) const;

private:
    enum class LineKind { Blank, Structure, Text };   // Text: inside a block or a quoted text

    void scan();
    QString quoteHint(int line, int column, const QString &what) const;
    QString colonHint(int line, int column, const QString &what) const;
    QString indentHint(int line, int column, const QString &what) const;

    QStringList m_lines;
    std::vector<LineKind> m_kinds;
    std::vector<YamlOpenQuote> m_quotes;
};
