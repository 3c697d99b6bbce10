/*
 * Splits one line of C# source into coloured tokens for the code viewer. tokenizeCSharpLine()
 * builds a Tokenizer over the line's UTF-16 data. The Tokenizer walks the line left to right,
 * trying in turn comment openers, quotes, spaces, symbol characters, web addresses and finally
 * words, and pushes each token into the caller's vector. Two static tables, built on first use,
 * support it: CharTable classifies ASCII characters by bit flags, and KeywordTable maps
 * lower-cased words to Keyword, Region or ConditionalDefine. The only state crossing lines is
 * whether a block comment is still open, passed in and handed back through CSharpLineState.
 */
#include "CSharpTokenizer.h"

#include <QStringList>

#include <array>
#include <cstring>

// Spaces and tabs are emitted as Plain: the space is one of the symbol characters,
// but it draws nothing, so keeping it Plain lets it merge with the words around it
// and keeps the token list short.

const QStringList &csharpStandardKeywords()
{
    // A function-local static, built on the first call and shared afterwards. The order matters
    // only for the duplicate rule in KeywordTable::addGroup, where the first entry of a word wins.
    static const QStringList words = {
        QStringLiteral("abstract"), QStringLiteral("base"),      QStringLiteral("bool"),
        QStringLiteral("break"),    QStringLiteral("case"),      QStringLiteral("catch"),
        QStringLiteral("char"),     QStringLiteral("checked"),   QStringLiteral("class"),
        QStringLiteral("const"),    QStringLiteral("continue"),  QStringLiteral("decimal"),
        QStringLiteral("default"),  QStringLiteral("default"),   QStringLiteral("delegate"),
        QStringLiteral("do"),       QStringLiteral("double"),    QStringLiteral("else"),
        QStringLiteral("enum"),     QStringLiteral("event"),     QStringLiteral("explicit"),
        QStringLiteral("extern"),   QStringLiteral("false"),     QStringLiteral("finally"),
        QStringLiteral("fixed"),    QStringLiteral("float"),     QStringLiteral("for"),
        QStringLiteral("foreach"),  QStringLiteral("function"),  QStringLiteral("get"),
        QStringLiteral("goto"),     QStringLiteral("if"),        QStringLiteral("implementation"),
        QStringLiteral("implicit"), QStringLiteral("int"),       QStringLiteral("interface"),
        QStringLiteral("internal"), QStringLiteral("is"),        QStringLiteral("lock"),
        QStringLiteral("long"),     QStringLiteral("namespace"), QStringLiteral("not"),
        QStringLiteral("null"),     QStringLiteral("object"),    QStringLiteral("operator"),
        QStringLiteral("override"), QStringLiteral("params"),    QStringLiteral("private"),
        QStringLiteral("program"),  QStringLiteral("property"),  QStringLiteral("protected"),
        QStringLiteral("public"),   QStringLiteral("published"), QStringLiteral("readonly"),
        QStringLiteral("ref"),      QStringLiteral("return"),    QStringLiteral("sbyte"),
        QStringLiteral("sealed"),   QStringLiteral("set"),       QStringLiteral("short"),
        QStringLiteral("static"),   QStringLiteral("string"),    QStringLiteral("struct"),
        QStringLiteral("switch"),   QStringLiteral("this"),      QStringLiteral("throw"),
        QStringLiteral("to"),       QStringLiteral("true"),      QStringLiteral("try"),
        QStringLiteral("type"),     QStringLiteral("typeof"),    QStringLiteral("ubyte"),
        QStringLiteral("uint"),     QStringLiteral("ulong"),     QStringLiteral("unchecked"),
        QStringLiteral("unsafe"),   QStringLiteral("ushort"),    QStringLiteral("using"),
        QStringLiteral("value"),    QStringLiteral("virtual"),   QStringLiteral("void"),
        QStringLiteral("while"),
    };
    return words;
}

const QStringList &csharpRegionKeywords()
{
    static const QStringList words = {QStringLiteral("#endregion"), QStringLiteral("#region")};
    return words;
}

const QStringList &csharpConditionalDefines()
{
    static const QStringList words = {
        QStringLiteral("#define"), QStringLiteral("#else"), QStringLiteral("#endif"), QStringLiteral("#error"),
        QStringLiteral("#if"),     QStringLiteral("#line"), QStringLiteral("#undef"), QStringLiteral("#warning"),
    };
    return words;
}

const QString &csharpSymbolCharacters()
{
    // Each character here gets the Symbol class in CharTable, CR and LF included; CharTable then
    // reclassifies the space.
    static const QString symbols = QStringLiteral(" ,;:.()[]=-*/^%&^<>|!~\r\n");
    return symbols;
}

namespace {

using Kind = CSharpTokenKind;

// Character classes of the ASCII range, looked up once per character.
enum CharClass : unsigned char {
    Symbol = 1,   // a symbol character other than the space
    Space = 2,    // space or tab: ends a word, emitted as Plain
    Quote = 4,    // ' or "
    Digit = 8,
    // Only a-f and A-F; word() combines it with Digit when reading a hexadecimal number.
    HexLetter = 16,
    AlnumUnderscore = 32,   // a character that glues a web address to the text before it
};

struct CharTable
{
    // Zero-initialised, so characters not set below, such as '#', '{' or '@', have no class and
    // are read as part of a word.
    std::array<unsigned char, 128> classes{};

    CharTable()
    {
        for (QChar c : csharpSymbolCharacters())
            classes[c.unicode()] |= Symbol;
        // This is a plain assignment rather than |=, so the Symbol bit set from the list is
        // dropped. The tab gets Space without ever being a symbol.
        classes[u' '] = Space;   // the space ends a word like a symbol, but draws as Plain
        classes[u'\t'] = Space;
        classes[u'\''] |= Quote;
        classes[u'"'] |= Quote;
        for (char16_t c = u'0'; c <= u'9'; ++c)
            classes[c] |= Digit | AlnumUnderscore;
        for (char16_t c = u'a'; c <= u'z'; ++c)
            classes[c] |= AlnumUnderscore;
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            classes[c] |= AlnumUnderscore;
        for (char16_t c = u'a'; c <= u'f'; ++c)
            classes[c] |= HexLetter;
        for (char16_t c = u'A'; c <= u'F'; ++c)
            classes[c] |= HexLetter;
        classes[u'_'] |= AlnumUnderscore;
    }

    // Characters from 128 up have no class, so any non-ASCII character continues a word and does
    // not count as glue before a web address.
    unsigned char of(char16_t c) const { return c < 128 ? classes[c] : 0; }
};

const CharTable &charTable()
{
    // Built once on first use; C++ makes the initialisation of a function-local static
    // thread-safe.
    static const CharTable table;
    return table;
}

// Keywords bucketed by length and first character, compared against a lower-cased
// copy of the word in a stack buffer: no allocation per word.
class KeywordTable
{
public:
    // The longest word looked up. Longer words are Plain without any scan, and longer list entries
    // are skipped when the table is built.
    static constexpr int kMaxLength = 16;

    KeywordTable()
    {
        addGroup(csharpStandardKeywords(), Kind::Keyword);
        addGroup(csharpRegionKeywords(), Kind::Region);
        addGroup(csharpConditionalDefines(), Kind::ConditionalDefine);
    }

    // Plain when the word is no keyword.
    Kind lookup(const char16_t *word, int length) const
    {
        // One-character words are never keywords, so a lone "#" is Plain.
        if (length < 2 || length > kMaxLength)
            return Kind::Plain;
        // The copy fits because length is at most kMaxLength once past the check above.
        char16_t lower[kMaxLength];
        for (int i = 0; i < length; ++i) {
            char16_t c = word[i];
            // A non-ASCII character gives Plain at once; only the ASCII letters A-Z are folded to
            // lower case.
            if (c >= 128)
                return Kind::Plain;
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + (u'a' - u'A'));
            lower[i] = c;
        }
        // Buckets are chosen by length, then by first character. For "Class" (length 5, slot 2),
        // only the length-5 entries starting with 'c' are compared.
        const int slot = slotOf(lower[0]);
        if (slot < 0)
            return Kind::Plain;
        for (const Entry &e : m_buckets[length][slot]) {
            // Every entry in the bucket has the word's length, so comparing exactly length code
            // units is a full equality test.
            if (std::memcmp(e.text.utf16(), lower, sizeof(char16_t) * size_t(length)) == 0)
                return e.kind;
        }
        return Kind::Plain;
    }

private:
    struct Entry
    {
        QString text;
        Kind kind;
    };

    // There are 27 slots: the 26 lower-case letters plus '#' for the directive lists. Any other
    // first character has no bucket.
    static int slotOf(char16_t c)
    {
        if (c >= u'a' && c <= u'z')
            return c - u'a';
        if (c == u'#')
            return 26;
        return -1;
    }

    void addGroup(const QStringList &words, Kind kind)
    {
        for (const QString &w : words) {
            const QString lower = w.toLower();
            const int slot = slotOf(lower.at(0).unicode());
            if (lower.size() > kMaxLength || slot < 0)
                continue;
            std::vector<Entry> &bucket = m_buckets[lower.size()][slot];
            bool known = false;   // an earlier group (or an earlier entry) wins
            // A linear scan of the small bucket; this is where the second "default" of the
            // standard list is dropped.
            for (const Entry &e : bucket)
                known = known || e.text == lower;
            if (!known)
                bucket.push_back(Entry{lower, kind});
        }
    }

    // Indexed first by word length (0 to kMaxLength), then by first-character slot.
    std::vector<Entry> m_buckets[kMaxLength + 1][27];
};

const KeywordTable &keywordTable()
{
    static const KeywordTable table;
    return table;
}

class Tokenizer
{
public:
    // Keeps a raw pointer into `line`, so the viewed data must stay alive while run() works.
    Tokenizer(QStringView line, std::vector<CSharpToken> &out)
        : m_s(line.utf16()),
          m_n(int(line.size())),
          m_out(out),
          m_cls(charTable())
    {
    }

    // Returns whether the line ends inside a block comment.
    bool run(bool inBlockComment)
    {
        int i = 0;
        if (inBlockComment) {
            i = blockComment(0, 0);
            if (i < 0)
                return true;
        }
        while (i < m_n) {
            const char16_t c = m_s[i];
            const unsigned char cls = m_cls.of(c);
            // Comment openers are checked before the Symbol class because '/' and '*' are symbols.
            // A lone '/' at the line's end falls through to Symbol.
            if (c == u'/' && i + 1 < m_n) {
                if (m_s[i + 1] == u'/') {
                    lineComment(i);
                    return false;
                }
                if (m_s[i + 1] == u'*') {
                    i = blockComment(i, i + 2);
                    if (i < 0)
                        return true;
                    continue;
                }
            }
            // A quote always starts a Quote token here, and word() also stops at a quote.
            if (cls & Quote) {
                i = quoted(i);
                continue;
            }
            // A run of spaces and tabs becomes one Plain token, which push() may merge further
            // with adjoining Plain text.
            if (cls & Space) {
                int j = i + 1;
                while (j < m_n && (m_cls.of(m_s[j]) & Space))
                    ++j;
                push(i, j - i, Kind::Plain);
                i = j;
                continue;
            }
            if (cls & Symbol) {
                push(i, 1, Kind::Symbol);
                ++i;
                continue;
            }
            if (isUrlStart(i)) {
                const int end = urlEnd(i, m_n, false);
                push(i, end - i, Kind::Url);
                i = end;
                continue;
            }
            i = word(i);
        }
        return false;
    }

private:
    void push(int start, int length, Kind kind)
    {
        if (length <= 0)
            return;
        // Only Plain tokens merge, and only when they touch. For "foo bar": "foo" is Plain 0..3,
        // the space extends it to length 4, and "bar" extends it to length 7.
        if (kind == Kind::Plain && !m_out.empty()) {
            CSharpToken &last = m_out.back();
            if (last.kind == Kind::Plain && last.start + last.length == start) {
                last.length += length;
                return;
            }
        }
        m_out.push_back(CSharpToken{start, length, kind});
    }

    // The prefix is lower-case ASCII and only the text's A-Z are folded. If the prefix would run
    // past `available`, the match fails.
    static bool startsWithCi(const char16_t *s, int available, const char *prefix)
    {
        int k = 0;
        for (; prefix[k]; ++k) {
            if (k >= available)
                return false;
            char16_t c = s[k];
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + (u'a' - u'A'));
            if (c != char16_t(prefix[k]))
                return false;
        }
        return true;
    }

    // A web address starts with one of the known prefixes, not glued to a letter,
    // digit or underscore before it.
    bool isUrlStart(int i) const
    {
        // A quick first-letter filter before the full prefix comparisons.
        const char16_t c = m_s[i] | 0x20;   // cheap lower case for the ASCII letters tested
        if (c != u'h' && c != u'f' && c != u'w')
            return false;
        if (i > 0 && (m_cls.of(m_s[i - 1]) & AlnumUnderscore))
            return false;
        const int available = m_n - i;
        const char16_t *s = m_s + i;
        return startsWithCi(s, available, "http://") || startsWithCi(s, available, "https://")
            || startsWithCi(s, available, "ftp://") || startsWithCi(s, available, "www.");
    }

    // A web address runs to the next space, tab or quote, not beyond `limit`; inside a
    // block comment it also stops at the comment's end.
    int urlEnd(int i, int limit, bool inBlockComment) const
    {
        int j = i;
        while (j < limit) {
            const char16_t c = m_s[j];
            if (m_cls.of(c) & (Space | Quote))
                break;
            if (inBlockComment && c == u'*' && j + 1 < limit && m_s[j + 1] == u'/')
                break;
            ++j;
        }
        return j;
    }

    // Emits [from, to) as `kind`, with the web addresses inside it as Url.
    void textWithUrls(int from, int to, Kind kind, bool inBlockComment)
    {
        int runStart = from;
        int i = from;
        while (i < to) {
            if (isUrlStart(i)) {
                // urlEnd() is capped at `to`, so an address never runs beyond the enclosing
                // comment or quote.
                const int end = urlEnd(i, to, inBlockComment);
                push(runStart, i - runStart, kind);
                push(i, end - i, Kind::Url);
                // The text before the address is flushed first. push() drops that run when it is
                // empty, which happens when the address starts the range.
                i = runStart = end;
            } else {
                ++i;
            }
        }
        push(runStart, to - runStart, kind);
    }

    void lineComment(int start) { textWithUrls(start, m_n, Kind::Comment, false); }

    // `start` is where the comment token begins, `scanFrom` where "*/" is looked for.
    // Returns the index after "*/", or -1 when the comment runs past the line's end.
    int blockComment(int start, int scanFrom)
    {
        int j = scanFrom;
        while (j + 1 < m_n && !(m_s[j] == u'*' && m_s[j + 1] == u'/'))
            ++j;
        if (j + 1 < m_n) {
            textWithUrls(start, j + 2, Kind::Comment, true);
            return j + 2;
        }
        textWithUrls(start, m_n, Kind::Comment, true);
        return -1;
    }

    // From a quote to the next one of the same kind on this line, or to the line's end.
    int quoted(int start)
    {
        const char16_t q = m_s[start];
        int j = start + 1;
        while (j < m_n && m_s[j] != q)
            ++j;
        // An unterminated quote runs to the line's end. The state is not carried over, so the next
        // line starts outside any quote.
        const int end = j < m_n ? j + 1 : m_n;
        textWithUrls(start, end, Kind::Quote, false);
        return end;
    }

    int word(int start)
    {
        int j = start;
        while (j < m_n) {
            const unsigned char cls = m_cls.of(m_s[j]);
            // A word ends only at a symbol, space or quote. So '#', '{', '@', letters and digits
            // all join it, and "#region" reaches the lookup as one word.
            if (cls & (Symbol | Space | Quote))
                break;
            ++j;
        }
        const int length = j - start;
        const char16_t first = m_s[start];
        if (first >= u'0' && first <= u'9') {
            int k = start + 1;
            // Hex only when "0x" is followed by a hex digit. "0x1Fz" gives Number "0x1F" and Plain
            // "z"; "0xg" gives Number "0" and Plain "xg".
            if (first == u'0' && k + 1 < j && (m_s[k] | 0x20) == u'x' && (m_cls.of(m_s[k + 1]) & (Digit | HexLetter))) {
                k += 2;
                while (k < j && (m_cls.of(m_s[k]) & (Digit | HexLetter)))
                    ++k;
            } else {
                // Decimal digits stop at the first non-digit: "12ab" is Number "12", then Plain
                // "ab". "1.5" is split by the '.' symbol into two Numbers.
                while (k < j && (m_cls.of(m_s[k]) & Digit))
                    ++k;
            }
            push(start, k - start, Kind::Number);
            push(k, j - k, Kind::Plain);
            return j;
        }
        // Words not starting with a digit go through the keyword lookup, which ignores case, so
        // "CLASS" is a Keyword.
        push(start, length, keywordTable().lookup(m_s + start, length));
        return j;
    }

    const char16_t *m_s;
    int m_n;
    std::vector<CSharpToken> &m_out;
    const CharTable &m_cls;
};

}   // namespace

std::vector<CSharpToken> tokenizeCSharpLine(QStringView line, CSharpLineState &state)
{
    std::vector<CSharpToken> tokens;
    // A capacity guess of one token per four characters plus a few; the vector still grows if the
    // line needs more.
    tokens.reserve(size_t(line.size() / 4 + 4));
    Tokenizer tokenizer(line, tokens);
    // The returned flag is the only state kept between lines; it is written back into `state` for
    // the caller to pass with the next line.
    const bool open = tokenizer.run(state == CSharpLineState::InBlockComment);
    state = open ? CSharpLineState::InBlockComment : CSharpLineState::Normal;
    return tokens;
}
