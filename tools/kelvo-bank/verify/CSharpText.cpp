/*
 * Gives C# source as plain text for checks that search it. codeOnly runs a small state machine
 * over the characters and overwrites the contents of comments and literals with spaces in place.
 * It keeps line breaks, so offsets and line numbers still match the source. identifiers and
 * usesName both search only codeOnly's result, so names inside comments or strings never count.
 */
#include "CSharpText.h"

#include <QRegularExpression>
#include <QSet>

QString CSharpText::codeOnly(const QString &code)
{
    QString out = code;
    // The quote characters of strings and char literals stay; only their contents are blanked.
    // Comment markers are blanked along with the comment text.
    enum State { Code, LineComment, BlockComment, String, Verbatim, Char } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        // blank never touches a line break, so a block comment over several lines leaves every
        // later line with its number.
        auto blank = [&](qsizetype at) {
            if (out.at(at) != u'\n')
                out[at] = u' ';
        };
        switch (state) {
        case Code:
            if (c == u'/' && next == u'/') {
                state = LineComment;
                blank(i);
            } else if (c == u'/' && next == u'*') {
                state = BlockComment;
                blank(i);
                blank(++i);
            } else if (c == u'@' && next == u'"') {
                state = Verbatim;
                // Skips the quote of @" so that it does not also open a regular string. The "@"
                // itself stays.
                ++i;
            } else if (c == u'"') {
                state = String;
            } else if (c == u'\'') {
                state = Char;
            }
            break;
        case LineComment:
            if (c == u'\n')
                state = Code;
            else
                blank(i);
            break;
        case BlockComment:
            if (c == u'*' && next == u'/') {
                blank(i);
                blank(++i);
                state = Code;
            } else {
                blank(i);
            }
            break;
        case String:
        case Char:
            // A backslash blanks itself and the next character, so an escaped quote such as \"
            // does not end the literal. The bounds check covers a backslash at the very end.
            if (c == u'\\') {
                blank(i);
                if (i + 1 < out.size())
                    blank(++i);
            } else if ((state == String && c == u'"') || (state == Char && c == u'\'') || c == u'\n') {
                state = Code;
            } else {
                blank(i);
            }
            break;
        case Verbatim:
            // Inside @"..." a doubled quote stands for one quote and is blanked as a pair.
            // Backslashes have no meaning there, so @"C:\" ends at its final quote.
            if (c == u'"' && next == u'"') {
                blank(i);
                blank(++i);
            } else if (c == u'"') {
                state = Code;
            } else {
                blank(i);
            }
            break;
        }
    }
    return out;
}

QStringList CSharpText::identifiers(const QString &code)
{
    // The lookbehind rejects matches inside a longer word or right after an "@". An optional "@"
    // before a name is skipped and only the name is captured, so @count gives "count".
    static const QRegularExpression word(QStringLiteral("(?<![\\w@])@?([A-Za-z_]\\w*)"));
    // Contextual keywords such as var, get or value are not listed, so they are returned as names.
    static const QSet<QString> keywords = {
        QStringLiteral("abstract"),   QStringLiteral("as"),        QStringLiteral("base"),
        QStringLiteral("bool"),       QStringLiteral("break"),     QStringLiteral("byte"),
        QStringLiteral("case"),       QStringLiteral("catch"),     QStringLiteral("char"),
        QStringLiteral("checked"),    QStringLiteral("class"),     QStringLiteral("const"),
        QStringLiteral("continue"),   QStringLiteral("decimal"),   QStringLiteral("default"),
        QStringLiteral("delegate"),   QStringLiteral("do"),        QStringLiteral("double"),
        QStringLiteral("else"),       QStringLiteral("enum"),      QStringLiteral("event"),
        QStringLiteral("explicit"),   QStringLiteral("extern"),    QStringLiteral("false"),
        QStringLiteral("finally"),    QStringLiteral("fixed"),     QStringLiteral("float"),
        QStringLiteral("for"),        QStringLiteral("foreach"),   QStringLiteral("goto"),
        QStringLiteral("if"),         QStringLiteral("implicit"),  QStringLiteral("in"),
        QStringLiteral("int"),        QStringLiteral("interface"), QStringLiteral("internal"),
        QStringLiteral("is"),         QStringLiteral("lock"),      QStringLiteral("long"),
        QStringLiteral("namespace"),  QStringLiteral("new"),       QStringLiteral("null"),
        QStringLiteral("object"),     QStringLiteral("operator"),  QStringLiteral("out"),
        QStringLiteral("override"),   QStringLiteral("params"),    QStringLiteral("private"),
        QStringLiteral("protected"),  QStringLiteral("public"),    QStringLiteral("readonly"),
        QStringLiteral("ref"),        QStringLiteral("return"),    QStringLiteral("sbyte"),
        QStringLiteral("sealed"),     QStringLiteral("short"),     QStringLiteral("sizeof"),
        QStringLiteral("stackalloc"), QStringLiteral("static"),    QStringLiteral("string"),
        QStringLiteral("struct"),     QStringLiteral("switch"),    QStringLiteral("this"),
        QStringLiteral("throw"),      QStringLiteral("true"),      QStringLiteral("try"),
        QStringLiteral("typeof"),     QStringLiteral("uint"),      QStringLiteral("ulong"),
        QStringLiteral("unchecked"),  QStringLiteral("unsafe"),    QStringLiteral("ushort"),
        QStringLiteral("using"),      QStringLiteral("virtual"),   QStringLiteral("void"),
        QStringLiteral("volatile"),   QStringLiteral("while")};
    QStringList names;
    auto it = word.globalMatch(codeOnly(code));
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        // Only the first occurrence of each name is kept, so the list follows the order of first
        // use.
        if (!keywords.contains(name) && !names.contains(name))
            names << name;
    }
    return names;
}

bool CSharpText::usesName(const QString &code, const QString &name)
{
    // The name is escaped, so any regex characters in it match literally. The lookarounds require
    // no word character on either side, so "count" is not found inside "counter".
    const QRegularExpression re(QStringLiteral("(?<![\\w])%1(?![\\w])").arg(QRegularExpression::escape(name)));
    return re.match(codeOnly(code)).hasMatch();
}
