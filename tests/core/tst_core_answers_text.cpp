/*
 * QtTest cases for the answers markup. Rows give raw text and the options parseAnswersText should
 * produce, or the error line, message and options kept when it fails. Options are compared as
 * lists of describe() strings, so a mismatch prints every field of every option. The rows imply
 * these rules: an option starts at a '#' line, whose first two characters are dropped, and
 * following lines are continuation lines. The first <%RA%> marks the option right, and the first
 * <%ENL=n%> sets the expected number. Lines before the first option are ignored. Later tests check
 * that text written by writeAnswersText parses back to the same options, and that text the markup
 * cannot carry is refused.
 */
#include <core/AnswersText.h>

#include <QtTest>

// One option as the tests describe it: "caption|R|7|3" would be hard to read, so
// options are compared through this small record.
struct ExpectedOption
{
    QStringList lines;
    bool right = false;
    std::optional<int> expected;
    int sourceLine = 0;
};
using ExpectedOptions = QVector<ExpectedOption>;
Q_DECLARE_METATYPE(ExpectedOptions)

namespace {

// Takes the line number first so the rows read in source order, then reorders the values into the
// struct's fields.
ExpectedOption opt(int line, QStringList lines, bool right = false, std::optional<int> expected = {})
{
    return ExpectedOption{std::move(lines), right, expected, line};
}

// Joins caption lines with '|' so a whole option fits in one comparable string.
QString describe(const QStringList &lines, bool right, std::optional<int> expected, int line)
{
    return QStringLiteral("line %1 right=%2 expected=%3 lines=[%4]")
        .arg(line)
        .arg(right)
        .arg(expected ? QString::number(*expected) : QStringLiteral("none"))
        .arg(lines.join(QStringLiteral("|")));
}

// Both overloads turn parsed and expected options into the same string form for QCOMPARE.
QStringList describe(const std::vector<AnswerOption> &options)
{
    QStringList out;
    for (const AnswerOption &o : options)
        out << describe(o.captionLines, o.right, o.expected, o.sourceLine);
    return out;
}

QStringList describe(const ExpectedOptions &options)
{
    QStringList out;
    for (const ExpectedOption &o : options)
        out << describe(o.lines, o.right, o.expected, o.sourceLine);
    return out;
}

}   // namespace

class TestAnswersText : public QObject
{
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ExpectedOptions>("options");
        QTest::addColumn<QStringList>("ignored");

        // Traced: "# Alpha<%RA%>" loses "# " and the marker, giving caption "Alpha" and right. "
        // more" continues Beta with its spaces kept. "# Gamma <%ENL=7%>" keeps "Gamma " with its
        // trailing space and expected 7.
        QTest::newRow("worked example") << "# Alpha<%RA%>\r\n# Beta\r\n   more\r\n# Gamma <%ENL=7%>"
                                        << ExpectedOptions{opt(1, {"Alpha"}, true), opt(2, {"Beta", "   more"}),
                                                           opt(4, {"Gamma "}, false, 7)}
                                        << QStringList();
        // The second character is dropped even when it is a letter, a tab or another '#'.
        QTest::newRow("second character dropped whatever it is")
            << "#xAlpha\n#\tBeta\n##Gamma" << ExpectedOptions{opt(1, {"Alpha"}), opt(2, {"Beta"}), opt(3, {"Gamma"})}
            << QStringList();
        QTest::newRow("empty lines change nothing")
            << "\r\n# A\r\n\r\nstill A\n\n\n# B\n\n"
            << ExpectedOptions{opt(2, {"A", "still A"}), opt(7, {"B"})} << QStringList();
        QTest::newRow("hash alone and hash plus one character")
            << "#\n#x\n# " << ExpectedOptions{opt(1, {""}), opt(2, {""}), opt(3, {""})} << QStringList();
        QTest::newRow("line of spaces is a continuation")
            << "# A\n   \n# B" << ExpectedOptions{opt(1, {"A", "   "}), opt(3, {"B"})} << QStringList();
        // Dropping two characters leaves "%RA%>", which no longer matches the marker and stays as
        // text.
        QTest::newRow("right marker at second character is cut")
            << "#<%RA%>" << ExpectedOptions{opt(1, {"%RA%>"})} << QStringList();
        QTest::newRow("number marker at second character is cut")
            << "#<%ENL=5%>" << ExpectedOptions{opt(1, {"%ENL=5%>"})} << QStringList();
        // Only the first right marker is removed; the second stays in the caption.
        QTest::newRow("two right markers")
            << "# A<%RA%>B<%RA%>" << ExpectedOptions{opt(1, {"AB<%RA%>"}, true)} << QStringList();
        QTest::newRow("markers in continuation lines are text")
            << "# A\n<%RA%>\n x <%ENL=3%>" << ExpectedOptions{opt(1, {"A", "<%RA%>", " x <%ENL=3%>"})} << QStringList();
        QTest::newRow("spaces around removed markers stay")
            << "# a <%RA%> b <%ENL=12%> c" << ExpectedOptions{opt(1, {"a  b  c"}, true, 12)} << QStringList();
        // Traced: removing "<%RA%>" first turns "x<%ENL=3<%RA%>%>y" into "x<%ENL=3%>y", which then
        // yields 3 and caption "xy".
        QTest::newRow("right marker removed before the end of the number is looked for")
            << "# x<%ENL=3<%RA%>%>y" << ExpectedOptions{opt(1, {"xy"}, true, 3)} << QStringList();
        QTest::newRow("right marker after the number marker")
            << "# <%ENL=5%><%RA%>" << ExpectedOptions{opt(1, {""}, true, 5)} << QStringList();
        QTest::newRow("second number marker stays")
            << "# <%ENL=1%> and <%ENL=2%>" << ExpectedOptions{opt(1, {" and <%ENL=2%>"}, false, 1)} << QStringList();
        // Signs are accepted and no range is enforced while parsing, so 1000 is kept.
        QTest::newRow("signed and out-of-range numbers are read")
            << "# <%ENL=-4%>\n# <%ENL=+4%>\n# <%ENL=0%>\n# <%ENL=1000%>"
            << ExpectedOptions{opt(1, {""}, false, -4), opt(2, {""}, false, 4), opt(3, {""}, false, 0),
                               opt(4, {""}, false, 1000)}
            << QStringList();
        QTest::newRow("lone CR and lone LF breaks")
            << "# A\r# B\n# C" << ExpectedOptions{opt(1, {"A"}), opt(2, {"B"}), opt(3, {"C"})} << QStringList();
        // Text after a NUL character is never read, so option B does not appear.
        QTest::newRow("NUL ends the text")
            << QString("# A\n" + QString(QChar(0)) + "# B") << ExpectedOptions{opt(1, {"A"})} << QStringList();
        QTest::newRow("hash not at the start is a continuation")
            << "# A\n #B" << ExpectedOptions{opt(1, {"A", " #B"})} << QStringList();
        // Non-empty lines before the first option are reported, spaces-only lines included; empty
        // lines are not.
        QTest::newRow("lines before the first option are ignored")
            << "intro\n\n   \n# A<%RA%>" << ExpectedOptions{opt(4, {"A"}, true)} << QStringList{"intro", "   "};
        QTest::newRow("no option lines") << "just text\n<%RA%>" << ExpectedOptions()
                                         << QStringList{"just text", "<%RA%>"};
        QTest::newRow("empty text") << "" << ExpectedOptions() << QStringList();
    }
    void parses()
    {
        QFETCH(QString, text);
        QFETCH(ExpectedOptions, options);
        QFETCH(QStringList, ignored);
        const ParsedAnswers parsed = parseAnswersText(text);
        // On failure the message shows the parser's own error text.
        QVERIFY2(parsed.ok(), qPrintable(parsed.error));
        QCOMPARE(parsed.errorLine, 0);
        QCOMPARE(describe(parsed.options), describe(options));
        QCOMPARE(parsed.ignoredLines, ignored);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("error");
        QTest::addColumn<ExpectedOptions>("kept");

        // Parsing stops at the failing line: options before it are kept, while the failing option
        // and later ones are not.
        QTest::newRow("letters as number")
            << "# A\n# B<%ENL=x%>\n# C" << 2
            << "line 2: '<%ENL=x%>' does not hold a valid integer ('x' is not a valid integer value)"
            << ExpectedOptions{opt(1, {"A"})};
        QTest::newRow("empty number")
            << "# <%ENL=%>" << 1 << "line 1: '<%ENL=%>' does not hold a valid integer ('' is not a valid integer value)"
            << ExpectedOptions();
        QTest::newRow("spaces around number")
            << "# <%ENL= 5 %>" << 1
            << "line 1: '<%ENL= 5 %>' does not hold a valid integer (' 5 ' is not a valid integer value)"
            << ExpectedOptions();
        // Even when the closing mark is missing, the message ends with the integer error for an
        // empty value.
        QTest::newRow("no closing mark")
            << "# A<%RA%>\n# <%ENL=5 more" << 2
            << "line 2: number marker '<%ENL=5 more' has no closing '%>' ('' is not a valid integer value)"
            << ExpectedOptions{opt(1, {"A"}, true)};
        QTest::newRow("closing mark before the marker")
            << "# 50%> <%ENL=5" << 1
            << "line 1: '%>' stands before the number marker in '50%> <%ENL=5' ('' is not a valid integer value)"
            << ExpectedOptions();
        QTest::newRow("line numbers count empty and ignored lines")
            << "intro\n\n# A\n\r\n# B <%ENL=1.5%>\n# C" << 5
            << "line 5: '<%ENL=1.5%>' does not hold a valid integer ('1.5' is not a valid integer value)"
            << ExpectedOptions{opt(3, {"A"})};
        // The value does not fit in an int, so it is rejected like any other invalid integer.
        QTest::newRow("number too large") << "# <%ENL=99999999999%>" << 1
                                          << "line 1: '<%ENL=99999999999%>' does not hold a valid integer "
                                             "('99999999999' is not a valid integer value)"
                                          << ExpectedOptions();
    }
    void errors()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, error);
        QFETCH(ExpectedOptions, kept);
        const ParsedAnswers parsed = parseAnswersText(text);
        QVERIFY(!parsed.ok());
        QCOMPARE(parsed.errorLine, line);
        QCOMPARE(parsed.error, error);
        QCOMPARE(describe(parsed.options), describe(kept));
    }

    void captionJoinsLinesWithCrLf()
    {
        // The empty line after "more" adds nothing, and "last" still continues the same option.
        const ParsedAnswers parsed = parseAnswersText("# Beta\n   more\n\nlast");
        QCOMPARE(parsed.options.size(), size_t(1));
        QCOMPARE(parsed.options[0].caption(), QString("Beta\r\n   more\r\nlast"));
        // A default option has no caption lines and gives an empty caption.
        QCOMPARE(AnswerOption().caption(), QString());
    }

    void reviewSuffixText()
    {
        QCOMPARE(reviewSuffix(7), QString("(right answer is 7)"));
        QCOMPARE(reviewSuffix(123), QString("(right answer is 123)"));
    }

    // What the tool writes, the program reads back as the same options.
    void writtenMarkupReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("expected");   // 0: no number box
        QTest::addColumn<QString>("line");   // the option line written

        QTest::newRow("plain") << "Alpha" << false << 0 << "# Alpha";
        QTest::newRow("right") << "Alpha" << true << 0 << "# Alpha<%RA%>";
        QTest::newRow("number box") << "Gamma" << false << 7 << "# Gamma<%ENL=7%>";
        // The markers are written before the trailing space, so parsing removes them and leaves
        // "It prints " intact.
        QTest::newRow("markers before trailing spaces") << "It prints " << true << 7 << "# It prints<%RA%> <%ENL=7%>";
        QTest::newRow("continuation lines") << "A\n  more\n\nlast" << false << 0 << "# A";
        QTest::newRow("leading empty lines dropped") << "\n\nA" << true << 0 << "# A<%RA%>";
    }

    void writtenMarkupReadsBack()
    {
        QFETCH(QString, text);
        QFETCH(bool, right);
        QFETCH(int, expected);
        QFETCH(QString, line);
        AnswerOptionText option{text, right, expected ? std::optional<int>(expected) : std::nullopt};
        QString markup;
        QString problem;
        // A second option follows, so the test also checks where the first option ends after its
        // continuation lines.
        QVERIFY2(writeAnswersText({option, AnswerOptionText{QStringLiteral("Other"), false, {}}}, markup, problem),
                 qPrintable(problem));
        // Only the option line itself is compared; continuation lines follow it in the markup.
        QCOMPARE(markup.split(u'\n').first(), line);
        const ParsedAnswers parsed = parseAnswersText(markup);
        QVERIFY(parsed.ok());
        QCOMPARE(parsed.options.size(), size_t(2));
        QStringList lines = text.split(u'\n');
        // The writer drops empty lines and the parser drops the '#' prefix characters, so both
        // sides are compared without empty lines and trimmed.
        lines.removeAll(QString());   // empty lines have no place in the markup
        QCOMPARE(parsed.options[0].captionLines.join(u'\n').trimmed(), lines.join(u'\n').trimmed());
        QCOMPARE(parsed.options[0].right, right);
        QCOMPARE(parsed.options[0].expected, option.expected);
        QCOMPARE(parsed.options[1].captionLines, QStringList{"Other"});
    }

    void writtenMarkupRefusesWhatItCannotCarry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Each row holds text that would parse back differently: markers would act as markers,
        // "%>" ahead of a number marker is a parse error, and a lone CR breaks a line.
        QTest::newRow("right marker as text") << "a <%RA%> b" << 0;
        QTest::newRow("number marker as text") << "a <%ENL=3%>" << 0;
        QTest::newRow("marker end before a number box") << "50%> done" << 4;
        QTest::newRow("carriage return") << "a\rb" << 0;
    }

    void writtenMarkupRefusesWhatItCannotCarry()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QString markup;
        QString problem;
        QVERIFY(!writeAnswersText(
            {AnswerOptionText{text, false, expected ? std::optional<int>(expected) : std::nullopt}}, markup, problem));
        // The problem message counts options from 1.
        QVERIFY(problem.contains(QStringLiteral("option 1")));
    }
};

QTEST_APPLESS_MAIN(TestAnswersText)
#include "tst_core_answers_text.moc"
