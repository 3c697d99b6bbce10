// Import reads GIFT and Moodle XML as Moodle reads them: each row is a snippet and the
// questions it must give (title | type | text | code | answers | notes), with the lines
// that the import reports. Also: HTML to text, inputs built to break the readers, the
// YAML forms of imported titles, and check's word on empty captions.

#include <core/KelvoError.h>

#include <interchange/GiftImporter.h>
#include <interchange/HtmlText.h>
#include <interchange/ImportCollector.h>
#include <interchange/MoodleXmlImporter.h>
#include <source/BankChecks.h>
#include <source/YamlText.h>

#include <QtTest>

#include <yaml-cpp/yaml.h>

// Unlike the other two test files, this one calls the importers, the HTML splitter, the YAML
// writer and the answer checks directly in the test process, without running the tool.
class TestImportFidelity : public QObject
{
    Q_OBJECT

private slots:
    void gift_data();
    void gift();
    void moodleXml_data();
    void moodleXml();
    void htmlToText_data();
    void htmlToText();
    void deepXmlNestingIsAnErrorAtItsLine();
    void deepHtmlNestingInAQuestionText();
    void importedTitlesReadBackAsText_data();
    void importedTitlesReadBackAsText();
    void checkWarnsOfAnEmptyCaption();
    void idsAndTestsComeBackFromTags();
};

namespace {

// "title | single | text | code | answers | notes", answers with "\n" between options.
QStringList questionsOf(const ImportCollector &collector)
{
    // Each line of the result reads "test/title | single or multiple | text | code | answers |
    // notes", in the order the tests and their items come.
    QStringList out;
    const SourceDocument doc = collector.document(QStringLiteral("test"));
    // The loops walk tests first, then their items, so each line's title carries its test name
    // ("f/after"), and a question linked to two tests appears once for each test.
    for (const SourceTest &test : doc.tests)
        for (const SourceTestItem &item : test.items) {
            const QuestionRow &q = *item.question;
            // qType 1 is shown as "multiple" and every other value as "single".
            out << QStringList{test.test.name.toString() + u'/' + q.title.toString(),
                               q.qType.toLongLong() == 1 ? QStringLiteral("multiple") : QStringLiteral("single"),
                               q.text.toString(),
                               q.code.toString(),
                               q.answers.toString().trimmed(),
                               q.notes.toString()}
                       .join(QStringLiteral(" | "));
        }
    return out;
}

// Builds an expected line in the same field order as questionsOf; code comes fourth in the line
// even though it is the last parameter, and both it and notes default to empty for the rows that
// have neither.
QString question(const QString &title, const char *type, const QString &text, const QString &answers,
                 const QString &notes = QString(), const QString &code = QString())
{
    return QStringList{title, QLatin1String(type), text, code, answers, notes}.join(QStringLiteral(" | "));
}

}   // namespace

// Each row holds a GIFT text, the questions it must yield and the collector's messages; the
// collector below is named "f.gift" with "f" as the test of questions that have no $CATEGORY.
void TestImportFidelity::gift_data()
{
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("a blank line ends a question left open: the next one is read")
        << QStringLiteral("::broken::Unclosed {=a ~b\n\n::after::After.{T}\n")
        << QStringList{question(QStringLiteral("f/after"), "single", QStringLiteral("After."),
                                QStringLiteral("# True<%RA%>\n# False"))}
        << QStringList{QStringLiteral("f.gift:1: skipped question 'broken': the '{' on line 1 has no closing '}' "
                                      "before the blank line that ends the question")};
    QTest::newRow("a stray closing brace is named")
        << QStringLiteral("// comment\n::stray::Which }\nis it? {=a ~b}\n") << QStringList()
        << QStringList{QStringLiteral(
               "f.gift:2: skipped question 'stray': a stray '}' on line 2 (no '{' opens answers before it)")};
    // The [plain] and [html] markers are removed from answers, and the text after "####" becomes
    // the notes, with its HTML tags stripped: "Red it is".
    QTest::newRow("format markers on answers and feedback are no text")
        << QStringLiteral("::m::Colour? {~[plain]blue =[html]<b>red</b> ####[html]<i>Red</i> it is}\n")
        << QStringList{question(QStringLiteral("f/m"), "single", QStringLiteral("Colour?"),
                                QStringLiteral("# blue\n# red<%RA%>"), QStringLiteral("Red it is"))}
        << QStringList();
    // The options "~=" and "=" are empty after their markers and are dropped; the "=" one is
    // dropped even though it would have been a right answer.
    QTest::newRow("empty answers are dropped, also a right one")
        << QStringLiteral("::e::Pick {~=right ~wrong =}\n")
        << QStringList{question(QStringLiteral("f/e"), "single", QStringLiteral("Pick"),
                                QStringLiteral("# right<%RA%>\n# wrong"))}
        << QStringList();
    // "~%50%half" is option 2; it stays in the question as a wrong option, and a note reports the
    // 50% that was dropped, while the question is still imported.
    QTest::newRow("single choice: only the full grade is right, partial credit is reported")
        << QStringLiteral("::p::Pick {~wrong ~%50%half =full}\n")
        << QStringList{question(QStringLiteral("f/p"), "single", QStringLiteral("Pick"),
                                QStringLiteral("# wrong\n# half\n# full<%RA%>"))}
        << QStringList{QStringLiteral("f.gift:1: note: question 'p': partial credit of option 2 (50%) dropped: in a "
                                      "single-choice question only the answers at the full grade are right")};
    // With no '=' option, the question becomes multiple choice: the two 50% options are right and
    // the -100% one is wrong.
    QTest::newRow("multiple choice: a positive weight is right")
        << QStringLiteral("::w::Pick {~%50%a ~%50%b ~%-100%c}\n")
        << QStringList{question(QStringLiteral("f/w"), "multiple", QStringLiteral("Pick"),
                                QStringLiteral("# a<%RA%>\n# b<%RA%>\n# c"))}
        << QStringList();
    QTest::newRow("true and false only as T, TRUE, F, FALSE")
        << QStringLiteral("::a::x {TRUE#yes}\n\n::b::y {true}\n\n::c::z {f}\n\n::d::w {False}\n")
        << QStringList{question(QStringLiteral("f/a"), "single", QStringLiteral("x"),
                                QStringLiteral("# True<%RA%>\n# False"))}
        << QStringList{QStringLiteral("f.gift:3: skipped question 'b': short answer questions are not supported"),
                       QStringLiteral("f.gift:5: skipped question 'c': short answer questions are not supported"),
                       QStringLiteral("f.gift:7: skipped question 'd': short answer questions are not supported")};
    // The answer block is replaced by "_____" alone: "from {...}." becomes "from _____.", with no
    // space before the period.
    QTest::newRow("the missing-word gap adds no spaces")
        << QStringLiteral("::g::It comes from {=here ~there}.\n")
        << QStringList{question(QStringLiteral("f/g"), "single", QStringLiteral("It comes from _____."),
                                QStringLiteral("# here<%RA%>\n# there"))}
        << QStringList();
    // The category "$course$/top/A//B" gives the test "A/B", the backslash escapes lose their
    // backslash ("a\:b" gives "a:b"), and "#feedback" after the last option is dropped.
    QTest::newRow("escapes and categories")
        << QStringLiteral("$CATEGORY: $course$/top/A//B\n\n::a\\:b::1 \\{ 2 \\} {=x\\=y ~x\\~y ~x\\#y#feedback}\n")
        << QStringList{question(QStringLiteral("A/B/a:b"), "single", QStringLiteral("1 { 2 }"),
                                QStringLiteral("# x=y<%RA%>\n# x~y\n# x#y"))}
        << QStringList();
    // "first" stands before any '~' and is read as a wrong option, while after '=' the text "%50%"
    // is kept as part of the caption instead of being taken as a weight.
    QTest::newRow("text before the first '~' is a wrong answer; '=' answers take no weight")
        << QStringLiteral("::t::Pick {first ~second =%50%third}\n")
        << QStringList{question(QStringLiteral("f/t"), "single", QStringLiteral("Pick"),
                                QStringLiteral("# first\n# second\n# %50%third<%RA%>"))}
        << QStringList();
    // The <style> gives no text, the entities become characters, and the <pre> becomes the code;
    // its "\n" escape turns into a real line break.
    QTest::newRow("html: code, entities, no style")
        << QStringLiteral("::h::[html]<style>p\\{color:red\\}</style><p>&radic;2 &ge; 1</p><pre>int x = 1;\\nx++;</pre>"
                          "{=&eacute;t&eacute; ~b}\n")
        << QStringList{question(QStringLiteral("f/h"), "single", QString::fromUtf8("\u221a2 \u2265 1"),
                                QString::fromUtf8("# \u00e9t\u00e9<%RA%>\n# b"), QString(),
                                QStringLiteral("int x = 1;\nx++;"))}
        << QStringList();
}

// importGift fills the collector; both the resulting questions and every message must match the
// row exactly.
void TestImportFidelity::gift()
{
    QFETCH(QString, gift);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, messages);
    ImportCollector collector(QStringLiteral("f.gift"), QStringLiteral("f"));
    importGift(gift, collector);
    QCOMPARE(questionsOf(collector), questions);
    QCOMPARE(collector.messages(), messages);
}

// Each body holds one or more <question> elements; the test wraps them in a <quiz> root and gives
// "x" as the test name, which is why the titles start with "x/".
void TestImportFidelity::moodleXml_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("messages");

    // An empty <text> is dropped even at fraction 100. "&lt;!-- gone --&gt;" is decoded by XML
    // into an HTML comment, which gives no text in html format, so that option is dropped as well.
    QTest::newRow("empty answers are dropped: empty text, an entity that gives nothing")
        << QStringLiteral("<question type=\"multichoice\"><name><text>e</text></name>"
                          "<questiontext format=\"html\"><text>Pick</text></questiontext><single>true</single>"
                          "<answer fraction=\"100\"><text></text></answer>"
                          "<answer fraction=\"100\"><text>right</text></answer>"
                          "<answer fraction=\"0\" format=\"html\"><text>&lt;!-- gone --&gt;</text></answer>"
                          "<answer fraction=\"0\"><text>wrong</text></answer></question>")
        << QStringList{question(QStringLiteral("x/e"), "single", QStringLiteral("Pick"),
                                QStringLiteral("# right<%RA%>\n# wrong"))}
        << QStringList();
    // Fraction 50 on option 1 of a single-choice question is reported as dropped partial credit,
    // and the question is still imported.
    QTest::newRow("single choice keeps only the full grade right")
        << QStringLiteral("<question type=\"multichoice\"><name><text>p</text></name>"
                          "<questiontext><text>Pick</text></questiontext><single>true</single>"
                          "<answer fraction=\"50\"><text>half</text></answer>"
                          "<answer fraction=\"100\"><text>full</text></answer></question>")
        << QStringList{question(QStringLiteral("x/p"), "single", QStringLiteral("Pick"),
                                QStringLiteral("# half\n# full<%RA%>"))}
        << QStringList{QStringLiteral("x.xml:1: note: question 'p': partial credit of option 1 (50%) dropped: in a "
                                      "single-choice question only the answers at the full grade are right")};
    // The text is decoded twice, first by XML and then as HTML, so "&amp;radic;" ends up as a root
    // sign. A one-character <sup> or <sub> becomes a Unicode superscript or subscript, while "n+q"
    // becomes "^(n+q)".
    QTest::newRow("moodle_auto_format is HTML: entities shown, <sup> and <sub> as Unicode or ^(...)")
        << QStringLiteral(
               "<question type=\"multichoice\"><name><text>a</text></name>"
               "<questiontext format=\"moodle_auto_format\"><text>O ( n&lt;sup&gt;2&lt;/sup&gt; ) or "
               "&amp;radic;x\nx&lt;sub&gt;1&lt;/sub&gt; and 2&lt;sup&gt;n+q&lt;/sup&gt;</text></questiontext>"
               "<single>true</single>"
               "<answer fraction=\"100\" format=\"moodle_auto_format\"><text>n&lt;sup&gt;2&lt;/sup&gt; "
               "&amp;lt; e&lt;sup&gt;&amp;pi;&lt;/sup&gt;</text></answer>"
               "<answer fraction=\"0\" format=\"moodle_auto_format\"><text>H&lt;sub&gt;2&lt;/sub&gt;O</text></answer>"
               "</question>")
        << QStringList{question(QStringLiteral("x/a"), "single",
                                QString::fromUtf8("O ( n\u00b2 ) or \u221ax\nx\u2081 and 2^(n+q)"),
                                QString::fromUtf8("# n\u00b2 < e^(\u03c0)<%RA%>\n# H\u2082O"))}
        << QStringList();
    // Options as qtype_multianswer_extract_question() reads them: "\}" and "\#" lose their
    // backslash, "\~" keeps it, references are decoded once more (html_entity_decode()).
    QTest::newRow("Cloze of the shape export writes: choices, then number boxes after their captions")
        << QStringLiteral(
               "<question type=\"cloze\"><name><text>c</text></name><questiontext format=\"html\"><text>"
               "<![CDATA[<p>How many?</p><pre>\nint x = 7;</pre><p>{1:MULTIRESPONSE:%50%It prints~"
               "%0%a \\} \\~ \\# b &#126; &amp;lt;c&amp;gt;~%50%none}</p><p>It prints {1:NUMERICAL:=7:0}</p>]]>"
               "</text></questiontext><generalfeedback "
               "format=\"html\"><text>Seven.</text></generalfeedback></question>")
        << QStringList{question(QStringLiteral("x/c"), "multiple", QStringLiteral("How many?"),
                                QStringLiteral("# It prints<%RA%><%ENL=7%>\n# a } \\~ # b ~ <c>\n# none<%RA%>"),
                                QStringLiteral("Seven."), QStringLiteral("int x = 7;"))}
        << QStringList();
    // MULTIRESPONSE_V is read like MULTIRESPONSE, and the NUMERICAL part after "It prints" adds
    // <%ENL=7%> to the option with that caption.
    QTest::newRow("Cloze with MULTIRESPONSE_V, as earlier exports wrote it")
        << QStringLiteral("<question type=\"cloze\"><name><text>c</text></name><questiontext format=\"html\"><text>"
                          "<![CDATA[<p>How many?</p><p>{1:MULTIRESPONSE_V:%50%It prints~%0%b~%50%none}</p>"
                          "<p>It prints {1:NUMERICAL:=7:0}</p>]]></text></questiontext></question>")
        << QStringList{question(QStringLiteral("x/c"), "multiple", QStringLiteral("How many?"),
                                QStringLiteral("# It prints<%RA%><%ENL=7%>\n# b\n# none<%RA%>"))}
        << QStringList();
    QTest::newRow("Cloze of other shapes is skipped with its reason")
        << QStringLiteral("<question type=\"cloze\"><name><text>s</text></name><questiontext><text>"
                          "Say {1:SHORTANSWER:=yes}</text></questiontext></question>"
                          "<question type=\"cloze\"><name><text>t</text></name><questiontext><text>"
                          "{1:MCV:=a~b} a {1:NUMERICAL:=7:0.5}</text></questiontext></question>"
                          "<question type=\"cloze\"><name><text>u</text></name><questiontext><text>"
                          "{1:MCV:=a~b} c {1:NUMERICAL:=7}</text></questiontext></question>"
                          "<question type=\"cloze\"><name><text>v</text></name><questiontext><text>"
                          "{1:MCV:=a~b} {1:SA:=x}</text></questiontext></question>")
        << QStringList()
        << QStringList{QStringLiteral("x.xml:1: skipped question 's': embedded answers (Cloze) whose first part is "
                                      "SHORTANSWER, not a multiple-choice part"),
                       QStringLiteral("x.xml:1: skipped question 't': embedded answers (Cloze) whose numerical part 2 "
                                      "expects something other than one whole number exactly ('=7:0.5')"),
                       QStringLiteral("x.xml:1: skipped question 'u': embedded answers (Cloze) whose numerical part 2 "
                                      "follows 'c', which is no option of the multiple-choice part"),
                       QStringLiteral("x.xml:1: skipped question 'v': embedded answers (Cloze) with a SA part besides "
                                      "the multiple-choice one")};
    // The name loses its <b> tags; the script and the HTML comment leave no text; single false
    // gives multiple choice, where fraction 50 is right and -50 is wrong.
    QTest::newRow("names lose their tags; script and comments leave no text")
        << QStringLiteral("<question type=\"multichoice\"><name><text>&lt;b&gt;Bold&lt;/b&gt; name</text></name>"
                          "<questiontext format=\"html\"><text><![CDATA[<script>alert(1)</script><!-- note -->"
                          "<p>Text &pi;</p>]]></text></questiontext><single>false</single>"
                          "<answer fraction=\"50\"><text>a</text></answer>"
                          "<answer fraction=\"-50\"><text>b</text></answer></question>")
        << QStringList{question(QStringLiteral("x/Bold name"), "multiple", QString::fromUtf8("Text \u03c0"),
                                QStringLiteral("# a<%RA%>\n# b"))}
        << QStringList();
}

// The file name is passed both to the collector and to importMoodleXml, so the messages begin with
// "x.xml:1".
void TestImportFidelity::moodleXml()
{
    QFETCH(QString, body);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, messages);
    ImportCollector collector(QStringLiteral("x.xml"), QStringLiteral("x"));
    importMoodleXml((QStringLiteral("<quiz>") + body + QStringLiteral("</quiz>")).toUtf8(), collector,
                    QStringLiteral("x.xml"));
    QCOMPARE(questionsOf(collector), questions);
    QCOMPARE(collector.messages(), messages);
}

// Each row gives the HTML input, the text expected from splitHtmlQuestion and the code expected
// from it.
void TestImportFidelity::htmlToText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");

    // "&amp;lt;" is decoded only once, to "&lt;", which shows that entities are not decoded a
    // second time.
    QTest::newRow("every named entity") << QStringLiteral("&radic; &ge; &le; &pi; &euro; &eacute; &rarr; &amp;lt;")
                                        << QString::fromUtf8("\u221a \u2265 \u2264 \u03c0 \u20ac \u00e9 \u2192 &lt;")
                                        << QString();
    QTest::newRow("style, script and comments give no text")
        << QStringLiteral("<style>.a { color: red }</style>A<script>var x = 1;</script><!-- hidden -->B")
        << QStringLiteral("AB") << QString();
    // Each <br> becomes a newline, the end of a block leaves a blank line before the next block,
    // and a run of spaces collapses: "c   d" gives "c d".
    QTest::newRow("blocks and breaks") << QStringLiteral(
        "<p>One<br>two</p><ul><li>a</li><li>b</li></ul><div>c   d</div>")
                                       << QStringLiteral("One\ntwo\n\na\nb\n\nc d") << QString();
    // Inline <code> stays in the text. The <pre> and the multi-line <code> both go to the code,
    // separated by a blank line.
    QTest::newRow("pre and multi-line code are the code, inline code is text")
        << QStringLiteral("<p>Use <code>x</code>:</p><pre>if (a &lt; b)\n    f();</pre><code>g();\nh();</code>")
        << QStringLiteral("Use x:") << QStringLiteral("if (a < b)\n    f();\n\ng();\nh();");
    // Tags left unclosed lose none of their text, and "after" still starts a new block.
    QTest::newRow("broken markup") << QStringLiteral("<p>open <b>bold <i>both</p> after")
                                   << QStringLiteral("open bold both\n\nafter") << QString();
    QTest::newRow("sup and sub")
        << QStringLiteral("x<sup>2</sup> + a<sub>i</sub>, O(n<sup>log n</sup>), H<sub>2</sub>O, "
                          "e<sup>-i&pi;</sup>, 10<sup>&minus;3</sup>")
        << QString::fromUtf8("x\u00b2 + a\u1d62, O(n^(log n)), H\u2082O, e^(-i\u03c0), 10\u207b\u00b3") << QString();
    // "&nbsp;" gives a plain space but "&#160;" keeps a no-break space; "&#13;" before <br> gives
    // "\r\n", and <br class=\"cr\"> gives a lone "\r".
    QTest::newRow("white space that the export keeps: spaces, tabs, line breaks, CR, no-break spaces")
        << QStringLiteral("<p>&nbsp;a &nbsp;b&#9;c&nbsp;<br><br>d&#13;<br>e<br class=\"cr\">f&#160;g&#10;&#10;</p>")
        << QString::fromUtf8(" a  b\tc \n\nd\r\ne\rf\u00a0g\n\n") << QString();
    // A leading <br> and runs of <br> are kept, the spaces around " <br> " are removed, and the
    // final <br> leaves nothing.
    QTest::newRow("a <br> shows a line break wherever it stands but at the end")
        << QStringLiteral("<br>a<br><br><br>b <br> c<br>") << QStringLiteral("\na\n\n\nb\nc") << QString();
    // The literal newline right after <pre> is dropped, but newlines, tabs and spaces written as
    // references are kept at both ends of the code.
    QTest::newRow("the code keeps its leading and trailing white space where references say so")
        << QStringLiteral("<pre>\n&#10;x&#13;\ny&#32;&#9;&#10;</pre>") << QString() << QStringLiteral("\nx\r\ny \t\n");
}

void TestImportFidelity::htmlToText()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QString, code);
    const HtmlQuestionText parts = splitHtmlQuestion(html);
    QCOMPARE(parts.text, text);
    QCOMPARE(parts.code, code);
}

void TestImportFidelity::deepXmlNestingIsAnErrorAtItsLine()
{
    const int depth = 50000;
    QByteArray xml = "<?xml version=\"1.0\"?>\n<quiz>\n<question type=\"multichoice\">\n";
    xml += QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) + "\n</question>\n</quiz>\n";
    ImportCollector collector(QStringLiteral("deep.xml"), QStringLiteral("deep"));
    try {
        importMoodleXml(xml, collector, QStringLiteral("deep.xml"));
        QFAIL("a nesting this deep was read as a quiz");
    } catch (const KelvoError &e) {
        QVERIFY2(e.message().startsWith(QLatin1String("deep.xml:4:")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QLatin1String("nested deeper")), qPrintable(e.message()));
    }
}

void TestImportFidelity::deepHtmlNestingInAQuestionText()
{
    // The HTML parser stops at its depth limit: the question is skipped with that reason,
    // not imported with its text cut short, and the next question is read.
    const int depth = 50000;
    // The question text opens 50000 <div> elements that are never closed, and a second, plain
    // question follows after the blank line.
    const QString gift = QStringLiteral("::deep::[html]") + QStringLiteral("<div>").repeated(depth)
        + QStringLiteral("text {=a ~b}\n\n::next::Next {=c ~d}\n");
    ImportCollector collector(QStringLiteral("f.gift"), QStringLiteral("f"));
    importGift(gift, collector);
    // The only message names the limit of 256 elements; the question "next" must still be
    // imported.
    QCOMPARE(
        collector.messages(),
        QStringList{QStringLiteral("f.gift:1: skipped question 'deep': its HTML is nested deeper than 256 elements")});
    QCOMPARE(questionsOf(collector),
             QStringList{question(QStringLiteral("f/next"), "single", QStringLiteral("Next"),
                                  QStringLiteral("# c<%RA%>\n# d"))});
}

// Each title is a plain word that some YAML reader would turn into a number, infinity or a boolean
// if it were written unquoted.
void TestImportFidelity::importedTitlesReadBackAsText_data()
{
    QTest::addColumn<QString>("title");
    for (const char *title : {"027", "0x1F", "1e3", "12:30", ".inf", "y", "No", "off", "3.14"})
        QTest::newRow(title) << QString::fromLatin1(title);
}

// The form must begin with a double quote; yaml-cpp must read it back as the same text and give it
// the tag "!", which it uses for quoted scalars, so no type is resolved from it.
void TestImportFidelity::importedTitlesReadBackAsText()
{
    QFETCH(QString, title);
    const QString form = yamlValue(title, 0);
    QVERIFY2(form.startsWith(u'"'), qPrintable(form));   // no reader can take it for a number or a boolean
    const YAML::Node node = YAML::Load((QStringLiteral("v: ") + form).toStdString())["v"];
    QCOMPARE(QString::fromStdString(node.Scalar()), title);
    QCOMPARE(node.Tag(), std::string("!"));
}

void TestImportFidelity::checkWarnsOfAnEmptyCaption()
{
    const std::vector<Finding> findings =
        checkQuestionAnswers(QVariant(qlonglong(0)), QStringLiteral("# a<%RA%>\n#\n# <%RA%>\n"));
    QStringList warnings;
    for (const Finding &f : findings)
        if (f.severity == Finding::Warning)
            warnings << f.message;
    QCOMPARE(warnings.filter(QStringLiteral("empty caption")).size(), 2);
    QVERIFY(warnings.filter(QStringLiteral("empty caption"))
                .first()
                .startsWith(QLatin1String("option 2 (answers line 2)")));
}

void TestImportFidelity::idsAndTestsComeBackFromTags()
{
    // Ids from the id numbers, tests and their order from the tags; a question added in Moodle
    // (no tags) gets a new id and a test named after its category, and a taken id number is
    // replaced, with a note.
    const QString gift = QStringLiteral(
        "// [id:5] [tag:kelvo-test:2:T%5Bone%5D] [tag:kelvo-at:2:2]\n::b::[html]B {=x ~y}\n\n"
        "// [id:4] [tag:kelvo-test:2:T%5Bone%5D] [tag:kelvo-at:2:1]\n"
        "// [tag:kelvo-test:3:T%5Bone%5D] [tag:kelvo-at:3:3] [tag:kelvo-null:title]\n::a::[html]A {=x ~y}\n\n"
        "$CATEGORY: $course$/top/Added\n\n::c::C {=x ~y}\n\n// [id:4]\n::d::D {=x ~y}\n");
    ImportCollector collector(QStringLiteral("x.gift"), QStringLiteral("x"));
    importGift(gift, collector);
    const SourceDocument doc = collector.document(QStringLiteral("gift"));
    QStringList questions;
    // A title that is null is printed as "NULL"; question a carries the tag kelvo-null:title, so
    // its title comes back null.
    for (const QuestionRow &q : doc.questions)
        questions << QStringLiteral("%1 %2")
                         .arg(q.id.toLongLong())
                         .arg(q.title.isNull() ? QStringLiteral("NULL") : q.title.toString());
    // b and a keep ids 5 and 4 from their [id:] lines. c had no id and gets 6, one past the
    // highest id seen. d asks for 4, which is taken, so it gets 7.
    QCOMPARE(
        questions,
        (QStringList{QStringLiteral("5 b"), QStringLiteral("4 NULL"), QStringLiteral("6 c"), QStringLiteral("7 d")}));
    QStringList tests;
    for (const SourceTest &t : doc.tests) {
        QStringList ids;
        for (const SourceTestItem &item : t.items)
            ids << QString::number(*item.questionId);
        tests << QStringLiteral("%1 %2: %3").arg(t.test.id.toLongLong()).arg(t.test.name.toString(), ids.join(u' '));
    }
    // Test 2 lists 4 before 5 because of their kelvo-at places (1 and 2), even though b comes
    // first in the file. "%5B" and "%5D" are percent-decoded into "T[one]", and the new category
    // test gets id 4.
    QCOMPARE(
        tests,
        (QStringList{QStringLiteral("2 T[one]: 4 5"), QStringLiteral("3 T[one]: 4"), QStringLiteral("4 Added: 6 7")}));
    QCOMPARE(collector.messages(),
             QStringList{QStringLiteral("x.gift:13: note: question 'd': its id number '4' is taken; given the id 7")});
}

// Runs the tests with a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TestImportFidelity)
#include "tst_tool_import_fidelity.moc"
