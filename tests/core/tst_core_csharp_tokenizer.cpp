/*
 * Checks tokenizeCSharpLine, which splits one line of C# source into tokens of one kind each and
 * updates a CSharpLineState passed by reference, so a block comment left open continues on the
 * next call. Each table row renders the tokens as "Kind:text", checks that they cover the line
 * without gaps, and compares the state afterwards. Further tests pass every entry of the three
 * keyword lists through in two cases, pin the lists and the symbol characters as they stand, and
 * feed three lines through one state the way a viewer would.
 */
#include <core/CSharpTokenizer.h>

#include <QtTest>

// Registers the enum with Qt's meta-type system, which QTest::addColumn needs for a column of this
// type.
Q_DECLARE_METATYPE(CSharpLineState)

namespace {

// ConditionalDefine prints as "Define" to match the D helper; the text after the switch only
// appears for a value outside the enum.
QString kindName(CSharpTokenKind kind)
{
    switch (kind) {
    case CSharpTokenKind::Plain:
        return QStringLiteral("Plain");
    case CSharpTokenKind::Comment:
        return QStringLiteral("Comment");
    case CSharpTokenKind::Keyword:
        return QStringLiteral("Keyword");
    case CSharpTokenKind::Region:
        return QStringLiteral("Region");
    case CSharpTokenKind::ConditionalDefine:
        return QStringLiteral("Define");
    case CSharpTokenKind::Quote:
        return QStringLiteral("Quote");
    case CSharpTokenKind::Symbol:
        return QStringLiteral("Symbol");
    case CSharpTokenKind::Number:
        return QStringLiteral("Number");
    case CSharpTokenKind::Url:
        return QStringLiteral("Url");
    }
    return QStringLiteral("?");
}

// Tokens written as "Kind:text", so that a failing row shows the token that differs.
QString P(const QString &t)
{
    return "Plain:" + t;
}
QString C(const QString &t)
{
    return "Comment:" + t;
}
QString K(const QString &t)
{
    return "Keyword:" + t;
}
QString R(const QString &t)
{
    return "Region:" + t;
}
QString D(const QString &t)
{
    return "Define:" + t;
}
QString Q(const QString &t)
{
    return "Quote:" + t;
}
QString S(const QString &t)
{
    return "Symbol:" + t;
}
QString N(const QString &t)
{
    return "Number:" + t;
}
QString U(const QString &t)
{
    return "Url:" + t;
}

// Token start and length index into the line, so each entry shows the exact text the token covers.
QStringList render(const QString &line, const std::vector<CSharpToken> &tokens)
{
    QStringList out;
    for (const CSharpToken &t : tokens)
        out << kindName(t.kind) + ':' + line.mid(t.start, t.length);
    return out;
}

// Tokens must cover the line in order, without gaps, overlaps or empty tokens.
bool coversLine(const QString &line, const std::vector<CSharpToken> &tokens)
{
    // An empty token list passes only for an empty line, since next must reach the line's length.
    int next = 0;
    for (const CSharpToken &t : tokens) {
        if (t.start != next || t.length <= 0)
            return false;
        next += t.length;
    }
    return next == line.size();
}

}   // namespace

class TestCSharpTokenizer : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data()
    {
        using St = CSharpLineState;
        QTest::addColumn<QString>("line");
        QTest::addColumn<CSharpLineState>("before");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<CSharpLineState>("after");

        // Identifiers and spaces between symbols merge into one Plain token, such as " x ", while
        // the hex number is one Number token.
        QTest::newRow("declaration with hex number")
            << "int x = 0x1F;" << St::Normal << QStringList{K("int"), P(" x "), S("="), P(" "), N("0x1F"), S(";")}
            << St::Normal;
        QTest::newRow("keywords ignore case")
            << "Int INT iNt" << St::Normal << QStringList{K("Int"), P(" "), K("INT"), P(" "), K("iNt")} << St::Normal;
        // Only whole words from the lists count, so "int_x" and "ints" stay plain, as do words
        // absent from the lists.
        QTest::newRow("words that are no keywords") << "new out byte integer int_x ints" << St::Normal
                                                    << QStringList{P("new out byte integer int_x ints")} << St::Normal;
        QTest::newRow("unusual list members are keywords")
            << "function program type default" << St::Normal
            << QStringList{K("function"), P(" "), K("program"), P(" "), K("type"), P(" "), K("default")} << St::Normal;
        QTest::newRow("region") << "#region Helpers" << St::Normal << QStringList{R("#region"), P(" Helpers")}
                                << St::Normal;
        QTest::newRow("region in capitals") << "#REGION" << St::Normal << QStringList{R("#REGION")} << St::Normal;
        QTest::newRow("endregion") << "  #endregion" << St::Normal << QStringList{P("  "), R("#endregion")}
                                   << St::Normal;
        QTest::newRow("conditional defines")
            << "#if DEBUG #WARNING #endif" << St::Normal
            << QStringList{D("#if"), P(" DEBUG "), D("#WARNING"), P(" "), D("#endif")} << St::Normal;
        QTest::newRow("hash word that is no keyword")
            << "#regionx #pragma" << St::Normal << QStringList{P("#regionx #pragma")} << St::Normal;
        QTest::newRow("tab ends a word") << "int\tx" << St::Normal << QStringList{K("int"), P("\tx")} << St::Normal;
        // Each symbol character is a token of its own, so "!=" gives two tokens.
        QTest::newRow("each symbol character")
            << "a[i]!=b^%&<>|~:,." << St::Normal
            << QStringList{P("a"), S("["), P("i"), S("]"), S("!"), S("="), P("b"), S("^"), S("%"),
                           S("&"), S("<"), S(">"), S("|"), S("~"), S(":"), S(","), S(".")}
            << St::Normal;
        QTest::newRow("symbols end keywords")
            << "if(x)return;" << St::Normal << QStringList{K("if"), S("("), P("x"), S(")"), K("return"), S(";")}
            << St::Normal;
        // '{', '}' and '+' are missing from the symbol characters, so they stay inside the plain
        // run.
        QTest::newRow("braces and plus are word characters")
            << "{ a+b }" << St::Normal << QStringList{P("{ a+b }")} << St::Normal;
        // A line comment runs to the end of the line and takes no quote or keyword inside it.
        QTest::newRow("line comment") << "x = 42;// int \"q\"" << St::Normal
                                      << QStringList{P("x "), S("="), P(" "), N("42"), S(";"), C("// int \"q\"")}
                                      << St::Normal;
        QTest::newRow("block comment on one line")
            << "a /* b */ c" << St::Normal << QStringList{P("a "), C("/* b */"), P(" c")} << St::Normal;
        QTest::newRow("block comment opens")
            << "a /* start" << St::Normal << QStringList{P("a "), C("/* start")} << St::InBlockComment;
        QTest::newRow("block comment goes on") << "middle // int 'q' /*" << St::InBlockComment
                                               << QStringList{C("middle // int 'q' /*")} << St::InBlockComment;
        QTest::newRow("empty line in block comment") << "" << St::InBlockComment << QStringList() << St::InBlockComment;
        QTest::newRow("block comment closes")
            << "still */ int" << St::InBlockComment << QStringList{C("still */"), P(" "), K("int")} << St::Normal;
        QTest::newRow("slash star slash does not close")
            << "/*/ x" << St::Normal << QStringList{C("/*/ x")} << St::InBlockComment;
        QTest::newRow("empty block comment") << "/**/x" << St::Normal << QStringList{C("/**/"), P("x")} << St::Normal;
        QTest::newRow("block comment in line comment")
            << "// a /* b" << St::Normal << QStringList{C("// a /* b")} << St::Normal;
        QTest::newRow("two block comments")
            << "/* a */ b /* c" << St::Normal << QStringList{C("/* a */"), P(" b "), C("/* c")} << St::InBlockComment;
        QTest::newRow("double quote") << "s = \"a, b\";" << St::Normal
                                      << QStringList{P("s "), S("="), P(" "), Q("\"a, b\""), S(";")} << St::Normal;
        QTest::newRow("single quote") << "c='x'" << St::Normal << QStringList{P("c"), S("="), Q("'x'")} << St::Normal;
        // A quote ends only at its own quote character; with none following it runs to the line
        // end, and the state after is Normal, so the open quote is not carried to the next line.
        QTest::newRow("unterminated quote runs to line end")
            << "\"abc; int" << St::Normal << QStringList{Q("\"abc; int")} << St::Normal;
        QTest::newRow("other quote inside")
            << "\"it's\" 'say \"hi'" << St::Normal << QStringList{Q("\"it's\""), P(" "), Q("'say \"hi'")} << St::Normal;
        QTest::newRow("quote inside a word")
            << "abc\"d\"e" << St::Normal << QStringList{P("abc"), Q("\"d\""), P("e")} << St::Normal;
        QTest::newRow("comment markers inside quotes")
            << "\"// /* no\"; x" << St::Normal << QStringList{Q("\"// /* no\""), S(";"), P(" x")} << St::Normal;
        // Digits open a Number only at a word start, so "x1" stays plain; the dot is a symbol, so
        // 3.14 splits into three tokens, and letters after digits fall back to plain.
        QTest::newRow("numbers") << "123abc 3.14 x1" << St::Normal
                                 << QStringList{N("123"), P("abc "), N("3"), S("."), N("14"), P(" x1")} << St::Normal;
        // A hex prefix counts only with at least one hex digit after it: "0X1f" is one number,
        // while "0xg" and "0x" give just "0" and a plain rest.
        QTest::newRow("hex prefix in capitals")
            << "0X1fg 0xg 0x" << St::Normal << QStringList{N("0X1f"), P("g "), N("0"), P("xg "), N("0"), P("x")}
            << St::Normal;
        QTest::newRow("hex letters need the prefix")
            << "12AB 0xABCDEF" << St::Normal << QStringList{N("12"), P("AB "), N("0xABCDEF")} << St::Normal;
        QTest::newRow("url in line comment")
            << "// see http://example.com/x now" << St::Normal
            << QStringList{C("// see "), U("http://example.com/x"), C(" now")} << St::Normal;
        QTest::newRow("url in quote") << "s=\"www.example.org\";" << St::Normal
                                      << QStringList{P("s"), S("="), Q("\""), U("www.example.org"), Q("\""), S(";")}
                                      << St::Normal;
        QTest::newRow("url in block comment stops at its end")
            << "/* ftp://host/a*/ x" << St::Normal << QStringList{C("/* "), U("ftp://host/a"), C("*/"), P(" x")}
            << St::Normal;
        QTest::newRow("url in open block comment") << "see https://a.b/c" << St::InBlockComment
                                                   << QStringList{C("see "), U("https://a.b/c")} << St::InBlockComment;
        // In code the URL runs to a space, taking ';' and '=' that would otherwise be symbols; a
        // quote character also ends it.
        QTest::newRow("url in code runs to a space") << "HTTPS://x.y/z?q=1;a done" << St::Normal
                                                     << QStringList{U("HTTPS://x.y/z?q=1;a"), P(" done")} << St::Normal;
        QTest::newRow("url stops at a quote")
            << "www.a.com'x'" << St::Normal << QStringList{U("www.a.com"), Q("'x'")} << St::Normal;
        // A URL must start at a word boundary, so "xwww" and "ahttp" are not URLs.
        QTest::newRow("no url glued to a word")
            << "xwww.foo // ahttp://x" << St::Normal << QStringList{P("xwww"), S("."), P("foo "), C("// ahttp://x")}
            << St::Normal;
        // '\r' and '\n' are in the symbol characters, so a line passed with its line end gets a
        // symbol token for each.
        QTest::newRow("carriage return and line feed are symbols")
            << "a\r\n"
            << St::Normal << QStringList{P("a"), S("\r"), S("\n")} << St::Normal;
        QTest::newRow("empty line") << "" << St::Normal << QStringList() << St::Normal;
        // Letters like 'ï' are word characters, so "ïnt" is not read as a keyword.
        QTest::newRow("non-ASCII word") << QString::fromUtf8("ïnt дата") << St::Normal
                                        << QStringList{P(QString::fromUtf8("ïnt дата"))} << St::Normal;
    }
    void tokens()
    {
        QFETCH(QString, line);
        QFETCH(CSharpLineState, before);
        QFETCH(QStringList, tokens);
        QFETCH(CSharpLineState, after);
        CSharpLineState state = before;
        // The state is updated through the reference, which is how the row's before and after
        // states are checked.
        const std::vector<CSharpToken> result = tokenizeCSharpLine(line, state);
        QCOMPARE(render(line, result), tokens);
        QVERIFY(coversLine(line, result));
        QCOMPARE(state, after);
    }

    // Every entry of every list is found in any case, in the group that holds it first.
    void everyKeyword()
    {
        const struct
        {
            const QStringList &words;
            CSharpTokenKind kind;
        } groups[] = {
            {csharpStandardKeywords(), CSharpTokenKind::Keyword},
            {csharpRegionKeywords(), CSharpTokenKind::Region},
            {csharpConditionalDefines(), CSharpTokenKind::ConditionalDefine},
        };
        for (const auto &g : groups) {
            for (const QString &w : g.words) {
                for (const QString &form : {w, w.toUpper()}) {
                    // The '(' is a symbol and ends the first word; the trailing '2' turns the
                    // second copy into a longer word that must stay Plain, e.g. "int(int2".
                    const QString line = form + QStringLiteral("(") + form + QStringLiteral("2");
                    CSharpLineState state = CSharpLineState::Normal;
                    const auto tokens = tokenizeCSharpLine(line, state);
                    QCOMPARE(tokens.size(), size_t(3));
                    // The first token must span the whole form and get the kind of its group.
                    QCOMPARE(tokens[0], (CSharpToken{0, int(form.size()), g.kind}));
                    QCOMPARE(tokens[1].kind, CSharpTokenKind::Symbol);
                    QCOMPARE(tokens[2].kind, CSharpTokenKind::Plain);   // a longer word is no keyword
                }
            }
        }
    }

    // Pins the lists as they stand: "default" appears twice with the first copy at 12, and '^'
    // appears twice in the symbol characters, so 24 characters hold 23 distinct ones.
    void listsAsGiven()
    {
        const QStringList &standard = csharpStandardKeywords();
        QCOMPARE(standard.size(), 82);
        QCOMPARE(standard.count(QStringLiteral("default")), 2);
        QCOMPARE(standard.first(), QString("abstract"));
        QCOMPARE(standard.last(), QString("while"));
        QCOMPARE(standard.indexOf(QStringLiteral("default")), 12);
        QCOMPARE(csharpRegionKeywords(), (QStringList{"#endregion", "#region"}));
        QCOMPARE(csharpConditionalDefines(),
                 (QStringList{"#define", "#else", "#endif", "#error", "#if", "#line", "#undef", "#warning"}));
        QCOMPARE(csharpSymbolCharacters(), QString(" ,;:.()[]=-*/^%&^<>|!~\r\n"));
        QCOMPARE(csharpSymbolCharacters().size(), 24);
    }

    // A larger piece of code, line by line, as the viewer feeds it.
    void multiLineCode()
    {
        const QStringList code = {
            "/* Header",
            "   http://example.com */ using System;",
            "class A { int n = 0x10; } // done",
        };
        CSharpLineState state = CSharpLineState::Normal;
        QStringList all;
        // One state variable is shared across the lines in order; resetting it per line would
        // tokenise the second line as code.
        for (const QString &line : code) {
            const auto tokens = tokenizeCSharpLine(line, state);
            QVERIFY(coversLine(line, tokens));
            // "|" marks each line end in the combined list.
            all << render(line, tokens) << "|";
        }
        QCOMPARE(all,
                 (QStringList{C("/* Header"),
                              "|",
                              C("   "),
                              U("http://example.com"),
                              C(" */"),
                              P(" "),
                              K("using"),
                              P(" System"),
                              S(";"),
                              "|",
                              K("class"),
                              P(" A { "),
                              K("int"),
                              P(" n "),
                              S("="),
                              P(" "),
                              N("0x10"),
                              S(";"),
                              P(" } "),
                              C("// done"),
                              "|"}));
        // The last line ends in a line comment, which leaves the state Normal.
        QCOMPARE(state, CSharpLineState::Normal);
    }
};

// QTEST_APPLESS_MAIN runs the tests with no QApplication; the moc include is needed for the
// Q_OBJECT class declared here.
QTEST_APPLESS_MAIN(TestCSharpTokenizer)
#include "tst_core_csharp_tokenizer.moc"
