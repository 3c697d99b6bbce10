/*
 * Explains a YAML parse error in terms of the source's own lines. The constructor strips CR line
 * ends, then scan() walks the lines once. It marks each line as structure, text inside a block
 * scalar or a multi-line quote, or blank/comment, and it records every quote that stays open past
 * its line. explain() asks quoteHint, colonHint and indentHint in that order and returns the first
 * message that applies; otherwise it returns a plain one. Lines are 1-based, and quote and colon
 * columns are UTF-8 byte columns, as the parser counts them.
 */
#include "YamlErrorHint.h"

namespace {

// Counts spaces only; a tab ends the count, which is how indentHint detects a tab at the start of
// a line.
int indentOf(const QString &line)
{
    int i = 0;
    while (i < line.size() && line.at(i) == u' ')
        ++i;
    return i;
}

bool spaceOrEnd(const QString &line, int at)
{
    // Being past the end counts as space, so a '-' or ':' that ends a line still acts as an
    // indicator.
    return at >= line.size() || line.at(at) == u' ' || line.at(at) == u'\t';
}

// The index of the quote that closes a text opened before `from`, or -1 when the line holds none.
int closingQuote(const QString &line, int from, QChar quote)
{
    for (int i = from; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // In double-quoted text a backslash skips the next character, so in "a\"b" the closing
        // quote is the last one.
        if (quote == u'"' && c == u'\\') {
            ++i;
        } else if (c == quote) {
            if (quote == u'\'' && i + 1 < line.size() && line.at(i + 1) == u'\'')
                ++i;   // '' is a quote inside a single-quoted text
            else
                return i;
        }
    }
    return -1;
}

// The column (0-based) where a line's own content starts after its "- " item marks.
int keyColumn(const QString &line)
{
    // For example, "  - - key: v" skips two "- " marks and gives 6. "-5" is not an item mark,
    // because the '-' is not followed by a space.
    int at = indentOf(line);
    while (at < line.size() && line.at(at) == u'-' && spaceOrEnd(line, at + 1)) {
        ++at;
        while (at < line.size() && line.at(at) == u' ')
            ++at;
    }
    return at;
}

// The 1-based column, in bytes of UTF-8 as the parser counts, of the character at `index`.
int byteColumn(const QString &line, int index)
{
    // For example, with "é: x" and index 3 the prefix is 4 bytes long, which gives column 5.
    return int(QStringView(line).left(index).toUtf8().size()) + 1;
}

// A line without its comment and trailing white space.
QString withoutComment(const QString &line)
{
    QString text = line;
    // A '#' starts a comment only at the line start or after a space or tab, so in "a#b" it stays
    // part of the text.
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i) == u'#' && (i == 0 || text.at(i - 1) == u' ' || text.at(i - 1) == u'\t')) {
            text.truncate(i);
            break;
        }
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

}   // namespace

YamlErrorHint::YamlErrorHint(const QStringList &lines)
    : m_lines(lines)
{
    // Stripping CR keeps the trailing-character checks (':' and '-') and the quote scan the same
    // for CR LF and LF files.
    for (QString &line : m_lines)
        if (line.endsWith(u'\r'))
            line.chop(1);   // a CR LF line end
    scan();
}

// Follows quotes, block texts and flow brackets line by line, as far as telling the
// structure's lines from text and finding quotes that stay open needs.
void YamlErrorHint::scan()
{
    // Lines left Blank are empty lines and comment lines; indentHint skips them together with Text
    // lines.
    m_kinds.assign(size_t(m_lines.size()), LineKind::Blank);
    int blockParent = -1;   // the column a block text's lines must go beyond; -1 outside one
    bool inQuote = false;
    QChar quote;
    int flow = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        const bool blank = line.trimmed().isEmpty();
        if (blockParent >= 0) {
            // A block text goes on while lines are blank or indented beyond blockParent. The first
            // other line ends it and is then scanned normally.
            if (blank || indentOf(line) > blockParent) {
                m_kinds[size_t(i)] = blank ? LineKind::Blank : LineKind::Text;
                continue;
            }
            blockParent = -1;
        }
        int p = 0;
        bool valueStart = true;
        // The whole line belongs to the open quote. Once the quote closes, scanning resumes after
        // it, with the position no longer at a value start.
        if (inQuote) {
            m_kinds[size_t(i)] = LineKind::Text;
            const int close = closingQuote(line, 0, quote);
            if (close < 0)
                continue;
            // back() is the quote recorded when inQuote was set.
            m_quotes.back().closed = true;
            m_quotes.back().closeLine = i + 1;
            m_quotes.back().closeColumn = byteColumn(line, close);
            inQuote = false;
            p = close + 1;
            valueStart = false;
        } else if (blank || line.trimmed().startsWith(u'#')) {
            continue;
        } else {
            m_kinds[size_t(i)] = LineKind::Structure;
        }
        while (p < line.size()) {
            const QChar c = line.at(p);
            if (c == u' ' || c == u'\t') {
                ++p;
                continue;
            }
            if (c == u'#' && (p == 0 || line.at(p - 1) == u' ' || line.at(p - 1) == u'\t'))
                break;
            // A value starts at the line start, after an item or key mark, after a ':' separator,
            // after an opening bracket, or after a comma. Only there do quotes, block indicators
            // and brackets count, so the apostrophe in "it's" opens nothing.
            if (valueStart) {
                if (c == u'"' || c == u'\'') {
                    const int close = closingQuote(line, p + 1, c);
                    if (close < 0) {
                        m_quotes.push_back(YamlOpenQuote{i + 1, byteColumn(line, p), char(c.unicode())});
                        inQuote = true;
                        quote = c;
                        break;
                    }
                    p = close + 1;
                    valueStart = false;
                    continue;
                }
                if ((c == u'|' || c == u'>') && flow == 0) {
                    // For "  - |" the indicator follows the item mark directly, so its lines must
                    // go beyond indent 2. For "  - key: |" they must go beyond the key's column,
                    // 4.
                    blockParent = keyColumn(line) == p ? indentOf(line) : keyColumn(line);
                    break;
                }
                if ((c == u'-' || c == u'?') && spaceOrEnd(line, p + 1)) {
                    ++p;
                    continue;
                }
                if (c == u'[' || c == u'{') {
                    ++flow;
                    ++p;
                    continue;
                }
            }
            // Closing brackets and commas count anywhere inside a flow, not only at a value start.
            if (flow > 0 && (c == u']' || c == u'}')) {
                --flow;
                ++p;
                valueStart = false;
                continue;
            }
            if (flow > 0 && c == u',') {
                ++p;
                valueStart = true;
                continue;
            }
            // A ':' separates a key when a space, a tab or the line end follows it. Inside a flow,
            // ',' ']' or '}' after it also count. line.at(p + 1) is reached only when spaceOrEnd
            // has already found that position inside the line.
            if (c == u':'
                && (spaceOrEnd(line, p + 1)
                    || (flow > 0 && (line.at(p + 1) == u',' || line.at(p + 1) == u']' || line.at(p + 1) == u'}')))) {
                ++p;
                valueStart = true;
                continue;
            }
            ++p;
            valueStart = false;
        }
    }
}

QString YamlErrorHint::explain(int line, int column, const QString &what) const
{
    // The order decides which hint wins: an unclosed quote is blamed before a colon or an
    // indentation problem on the same error.
    for (const QString &hint :
         {quoteHint(line, column, what), colonHint(line, column, what), indentHint(line, column, what)})
        if (!hint.isEmpty())
            return hint;
    return QStringLiteral("%1:%2: not valid YAML: %3").arg(line).arg(column).arg(what);
}

QString YamlErrorHint::quoteHint(int line, int column, const QString &what) const
{
    const YamlOpenQuote *blamed = nullptr;
    for (const YamlOpenQuote &q : m_quotes) {
        const bool before = q.line < line || (q.line == line && q.column < column);
        if (before && (!q.closed || q.closeLine >= line - 1))
            blamed = &q;
    }
    if (!blamed)
        return QString();
    const QString runsTo = blamed->closed ? QStringLiteral("runs on to the next %1 on line %2, column %3")
                                                .arg(QLatin1Char(blamed->quote))
                                                .arg(blamed->closeLine)
                                                .arg(blamed->closeColumn)
                                          : QStringLiteral("runs on to the end of the file");
    return QStringLiteral("%1:%2: not valid YAML: the quote opened here is not closed on its line, so the text %3, "
                          "where the parser gives up (%4 at line %5, column %6); close the quote on line %1, or write "
                          "a text of several lines as a '|' block")
        .arg(blamed->line)
        .arg(blamed->column)
        .arg(runsTo, what)
        .arg(line)
        .arg(column);
}

QString YamlErrorHint::colonHint(int line, int column, const QString &what) const
{
    // Applies only to a plain value after a "key: " that starts at or before the error column and
    // itself holds ": " or ends with ':'. For example, "title: Note: read" suggests title: "Note:
    // read".
    if (line < 1 || line > m_lines.size())
        return QString();
    const QString text = withoutComment(m_lines.at(line - 1));
    const int keyAt = keyColumn(text);
    // The search starts at the key, so the first ": " after it is taken as the key's own
    // separator.
    const int colon = text.indexOf(QStringLiteral(": "), keyAt);
    if (colon < 0)
        return QString();
    int valueAt = colon + 2;
    while (valueAt < text.size() && text.at(valueAt) == u' ')
        ++valueAt;
    const QString value = text.mid(valueAt);
    // Quoted, block, flow, anchor, alias and tag values are left to the other hints.
    if (value.isEmpty() || column < byteColumn(text, valueAt) || QStringLiteral("\"'|>[{&*!").contains(value.at(0)))
        return QString();
    if (!value.contains(QStringLiteral(": ")) && !value.endsWith(u':'))
        return QString();
    const QString key = text.mid(keyAt, colon - keyAt);
    QString escaped = value;
    // Backslashes are escaped before quotes, so the quotes' own escapes are not doubled and the
    // suggestion is a valid double-quoted text.
    escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
    return QStringLiteral("%1:%2: not valid YAML (%3): the text of '%4' holds ': ', which YAML reads as the start of "
                          "another key; quote a text that holds ': ', as in %4: \"%5\"")
        .arg(line)
        .arg(column)
        .arg(what, key, escaped);
}

QString YamlErrorHint::indentHint(int line, int column, const QString &what) const
{
    Q_UNUSED(column);
    if (line < 1 || line > m_lines.size())
        return QString();
    const QString &text = m_lines.at(line - 1);
    const int indent = indentOf(text);
    // A tab at the start of the line is reported at the tab's own column, before any comparison
    // with lines above.
    if (indent < text.size() && text.at(indent) == u'\t')
        return QStringLiteral(
                   "%1:%2: not valid YAML (%3): line %1 is indented with a tab; YAML indents with spaces only")
            .arg(line)
            .arg(indent + 1)
            .arg(what);
    // The comparison is with the nearest Structure line above; blank, comment and block or quote
    // text lines are passed over.
    int above = line - 2;
    while (above >= 0 && m_kinds[size_t(above)] != LineKind::Structure)
        --above;
    if (above < 0)
        return QString();
    const QString &upper = m_lines.at(above);
    const int upperIndent = indentOf(upper);
    if (indent == upperIndent)
        return QString();
    if (indent > upperIndent) {
        // Deeper under a key that opens a mapping or a list is how YAML nests.
        const QString open = withoutComment(upper);
        // A deeper line is accepted only under a line ending in ':' or '-'; any other deeper line
        // gets the message.
        if (open.endsWith(u':') || open.endsWith(u'-'))
            return QString();
    } else {
        // Back to the column of an enclosing key or item is how a mapping or a list ends.
        const bool item = text.mid(indent).startsWith(QStringLiteral("- ")) || text.mid(indent) == QStringLiteral("-");
        // The walk climbs to lines with strictly smaller indents. The limit starts one past the
        // upper line's indent, so the upper line itself is checked. For example, "  - name: x"
        // after "      text: y" under "  - id: 1" finds the item at dash column 2 and is accepted.
        int limit = upperIndent + 1;
        for (int k = above; k >= 0; --k) {
            if (m_kinds[size_t(k)] != LineKind::Structure)
                continue;
            const QString &enclosing = m_lines.at(k);
            const int dash = indentOf(enclosing);
            if (dash >= limit)
                continue;   // a sibling of a line already passed, not one that encloses it
            limit = dash;
            // A bare "-" or a "- " mark makes the line an item; "-5" does not, since keyColumn
            // then stays at the dash.
            const bool enclosingItem = enclosing.mid(dash).startsWith(u'-') && keyColumn(enclosing) != dash;
            if (item ? (enclosingItem && dash == indent) : keyColumn(enclosing) == indent)
                return QString();
        }
    }
    // The column given is indent + 1; leading spaces are one byte each, so it matches the byte
    // column.
    return QStringLiteral("%1:%2: not valid YAML (%3): line %1 is indented %4 spaces and line %5 above it %6; "
                          "indent the keys of one question or test alike (as line %5, if it belongs with it)")
        .arg(line)
        .arg(indent + 1)
        .arg(what)
        .arg(indent)
        .arg(above + 1)
        .arg(upperIndent);
}
