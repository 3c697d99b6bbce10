// Import reads GIFT and Moodle XML as Moodle reads them: each row is a snippet and the
// questions it must give (title | type | text | code | answers | notes), with the lines
// that the import reports. Also: HTML to text, inputs built to break the readers, the
// YAML forms of imported titles, and check's word on empty captions.

#include "BankChecks.h"
#include "GiftImporter.h"
#include "HtmlText.h"
#include "ImportCollector.h"
#include "KelvoError.h"
#include "MoodleXmlImporter.h"
#include "YamlText.h"

#include <QtTest>
#include <yaml-cpp/yaml.h>

// Each data-driven pair feeds table rows to one importer or converter and compares every result
// with the row. The other slots check single cases: a nesting depth limit, the quoting of titles,
// and a warning.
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
};

namespace {

// "title | single | text | code | answers | notes", answers with "\n" between options.
QStringList questionsOf(const ImportCollector &collector)
{
    QStringList out;
    // Questions are listed test by test, in each test's item order. The title gets the test name
    // as a prefix: the collector's default name ("f" or "x") or a GIFT category path. A question
    // type of 1 reads as "multiple", and any other value as "single".
    const SourceDocument doc = collector.document(QStringLiteral("test"));
    for (const SourceTest &test : doc.tests)
        for (const SourceTestItem &item : test.items) {
            const QuestionRow &q = *item.question;
            // Answers are trimmed, so a trailing newline after the last option does not affect the
            // comparison. Columns are joined in the order title, type, text, code, answers, notes.
            out << QStringList{test.test.name.toString() + u'/' + q.title.toString(),
                               q.qType.toLongLong() == 1 ? QStringLiteral("multiple") : QStringLiteral("single"),
                               q.text.toString(), q.code.toString(), q.answers.toString().trimmed(),
                               q.notes.toString()}
                       .join(QStringLiteral(" | "));
        }
    return out;
}

QString question(const QString &title, const char *type, const QString &text, const QString &answers,
                 const QString &notes = QString(), const QString &code = QString())
{
    // The arguments take notes before code, but the joined row puts code before answers to match
    // questionsOf. The html row therefore passes QString() for notes and the code last.
    return QStringList{title, QLatin1String(type), text, code, answers, notes}.join(QStringLiteral(" | "));
}

} // namespace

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
        << QStringLiteral("// comment\n::stray::Which }\nis it? {=a ~b}\n")
        << QStringList()
        << QStringList{QStringLiteral("f.gift:2: skipped question 'stray': a stray '}' on line 2 (no '{' opens answers before it)")};
    // The text after "####" becomes the notes with its tags stripped, so "<i>Red</i> it is" gives
    // "Red it is". The [plain] and [html] markers vanish from the captions.
    QTest::newRow("format markers on answers and feedback are no text")
        << QStringLiteral("::m::Colour? {~[plain]blue =[html]<b>red</b> ####[html]<i>Red</i> it is}\n")
        << QStringList{question(QStringLiteral("f/m"), "single", QStringLiteral("Colour?"),
                                QStringLiteral("# blue\n# red<%RA%>"), QStringLiteral("Red it is"))}
        << QStringList();
    // The lone '=' before '}' is an empty right answer and yields no option. Only "right" keeps
    // the mark.
    QTest::newRow("empty answers are dropped, also a right one")
        << QStringLiteral("::e::Pick {~=right ~wrong =}\n")
        << QStringList{question(QStringLiteral("f/e"), "single", QStringLiteral("Pick"),
                                QStringLiteral("# right<%RA%>\n# wrong"))}
        << QStringList();
    // Options are numbered from 1 in the note, so "half" after "wrong" is option 2.
    QTest::newRow("single choice: only the full grade is right, partial credit is reported")
        << QStringLiteral("::p::Pick {~wrong ~%50%half =full}\n")
        << QStringList{question(QStringLiteral("f/p"), "single", QStringLiteral("Pick"),
                                QStringLiteral("# wrong\n# half\n# full<%RA%>"))}
        << QStringList{QStringLiteral("f.gift:1: note: question 'p': partial credit of option 2 (50%) dropped: in a "
                                      "single-choice question only the answers at the full grade are right")};
    // The weights make the question multiple-choice. Both 50% options are marked right, and the
    // -100% option is not.
    QTest::newRow("multiple choice: a positive weight is right")
        << QStringLiteral("::w::Pick {~%50%a ~%50%b ~%-100%c}\n")
        << QStringList{question(QStringLiteral("f/w"), "multiple", QStringLiteral("Pick"),
                                QStringLiteral("# a<%RA%>\n# b<%RA%>\n# c"))}
        << QStringList();
    QTest::newRow("true and false only as T, TRUE, F, FALSE")
        << QStringLiteral("::a::x {TRUE#yes}\n\n::b::y {true}\n\n::c::z {f}\n\n::d::w {False}\n")
        << QStringList{question(QStringLiteral("f/a"), "single", QStringLiteral("x"), QStringLiteral("# True<%RA%>\n# False"))}
        << QStringList{QStringLiteral("f.gift:3: skipped question 'b': short answer questions are not supported"),
                       QStringLiteral("f.gift:5: skipped question 'c': short answer questions are not supported"),
                       QStringLiteral("f.gift:7: skipped question 'd': short answer questions are not supported")};
    // The braces are replaced by exactly "_____", keeping the space before them and the '.' after
    // them as they stand.
    QTest::newRow("the missing-word gap adds no spaces")
        << QStringLiteral("::g::It comes from {=here ~there}.\n")
        << QStringList{question(QStringLiteral("f/g"), "single", QStringLiteral("It comes from _____."),
                                QStringLiteral("# here<%RA%>\n# there"))}
        << QStringList();
    // The category line replaces the default "f" prefix with "A/B". The escaped ':' in the title,
    // the escaped braces in the text, and the escaped '=', '~' and '#' in the answers all come out
    // as literal characters. The "#feedback" of the last answer leaves no notes.
    QTest::newRow("escapes and categories")
        << QStringLiteral("$CATEGORY: $course$/top/A//B\n\n::a\\:b::1 \\{ 2 \\} {=x\\=y ~x\\~y ~x\\#y#feedback}\n")
        << QStringList{question(QStringLiteral("A/B/a:b"), "single", QStringLiteral("1 { 2 }"),
                                QStringLiteral("# x=y<%RA%>\n# x~y\n# x#y"))}
        << QStringList();
    // "first", with no '~' or '=', is a wrong option. After '=' the "%50%" is not read as a
    // weight, so it stays in the caption.
    QTest::newRow("text before the first '~' is a wrong answer; '=' answers take no weight")
        << QStringLiteral("::t::Pick {first ~second =%50%third}\n")
        << QStringList{question(QStringLiteral("f/t"), "single", QStringLiteral("Pick"),
                                QStringLiteral("# first\n# second\n# %50%third<%RA%>"))}
        << QStringList();
    // The style element yields nothing and the entities decode to characters. The pre block
    // becomes the code column: its "\n" is a GIFT escape read as a newline, so the code spans two
    // lines.
    QTest::newRow("html: code, entities, no style")
        << QStringLiteral("::h::[html]<style>p\\{color:red\\}</style><p>&radic;2 &ge; 1</p><pre>int x = 1;\\nx++;</pre>"
                          "{=&eacute;t&eacute; ~b}\n")
        << QStringList{question(QStringLiteral("f/h"), "single", QString::fromUtf8("\u221a2 \u2265 1"),
                                QString::fromUtf8("# \u00e9t\u00e9<%RA%>\n# b"), QString(),
                                QStringLiteral("int x = 1;\nx++;"))}
        << QStringList();
}

void TestImportFidelity::gift()
{
    QFETCH(QString, gift);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, messages);
    // "f.gift" is the name that begins each message, and "f" is the test name given to questions
    // outside a category.
    ImportCollector collector(QStringLiteral("f.gift"), QStringLiteral("f"));
    importGift(gift, collector);
    QCOMPARE(questionsOf(collector), questions);
    QCOMPARE(collector.messages(), messages);
}

void TestImportFidelity::moodleXml_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("messages");

    // The first answer is dropped although its fraction is 100, because its text is empty. The
    // third holds only an HTML comment, which gives no text.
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
    // Here "half" comes first, so the note names option 1. The question stays single-choice with
    // only "full" right.
    QTest::newRow("single choice keeps only the full grade right")
        << QStringLiteral("<question type=\"multichoice\"><name><text>p</text></name>"
                          "<questiontext><text>Pick</text></questiontext><single>true</single>"
                          "<answer fraction=\"50\"><text>half</text></answer>"
                          "<answer fraction=\"100\"><text>full</text></answer></question>")
        << QStringList{question(QStringLiteral("x/p"), "single", QStringLiteral("Pick"),
                                QStringLiteral("# half\n# full<%RA%>"))}
        << QStringList{QStringLiteral("x.xml:1: note: question 'p': partial credit of option 1 (50%) dropped: in a "
                                      "single-choice question only the answers at the full grade are right")};
    // The escaped tags in the name are stripped to "Bold name". The script and the comment inside
    // CDATA leave no text, and &pi; becomes π. The -50 answer is not marked.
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

void TestImportFidelity::moodleXml()
{
    QFETCH(QString, body);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, messages);
    ImportCollector collector(QStringLiteral("x.xml"), QStringLiteral("x"));
    // Each body is wrapped in a quiz element before import, and "x.xml" is given again as the name
    // used in messages.
    importMoodleXml((QStringLiteral("<quiz>") + body + QStringLiteral("</quiz>")).toUtf8(), collector,
                    QStringLiteral("x.xml"));
    QCOMPARE(questionsOf(collector), questions);
    QCOMPARE(collector.messages(), messages);
}

void TestImportFidelity::htmlToText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");

    // "&amp;lt;" is decoded once to "&lt;", not on to '<'.
    QTest::newRow("every named entity") << QStringLiteral("&radic; &ge; &le; &pi; &euro; &eacute; &rarr; &amp;lt;")
        << QString::fromUtf8("\u221a \u2265 \u2264 \u03c0 \u20ac \u00e9 \u2192 &lt;") << QString();
    QTest::newRow("style, script and comments give no text")
        << QStringLiteral("<style>.a { color: red }</style>A<script>var x = 1;</script><!-- hidden -->B")
        << QStringLiteral("AB") << QString();
    // Paragraphs and lists are separated by a blank line, while <br> and each list item give a
    // single newline. The run of spaces in "c   d" collapses to one.
    QTest::newRow("blocks and breaks") << QStringLiteral("<p>One<br>two</p><ul><li>a</li><li>b</li></ul><div>c   d</div>")
        << QStringLiteral("One\ntwo\n\na\nb\n\nc d") << QString();
    // The inline <code>x</code> on a single line stays in the text. The pre block and the
    // multi-line code element go to the code column, joined by a blank line, with &lt; decoded to
    // '<'.
    QTest::newRow("pre and multi-line code are the code, inline code is text")
        << QStringLiteral("<p>Use <code>x</code>:</p><pre>if (a &lt; b)\n    f();</pre><code>g();\nh();</code>")
        << QStringLiteral("Use x:") << QStringLiteral("if (a < b)\n    f();\n\ng();\nh();");
    // The unclosed b and i elements end with the paragraph, so "after" follows as a separate
    // block.
    QTest::newRow("broken markup") << QStringLiteral("<p>open <b>bold <i>both</p> after")
        << QStringLiteral("open bold both\n\nafter") << QString();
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
    const QString gift = QStringLiteral("::deep::[html]") + QStringLiteral("<div>").repeated(depth)
                       + QStringLiteral("text {=a ~b}\n\n::next::Next {=c ~d}\n");
    ImportCollector collector(QStringLiteral("f.gift"), QStringLiteral("f"));
    importGift(gift, collector);
    QCOMPARE(collector.messages(),
             QStringList{QStringLiteral("f.gift:1: skipped question 'deep': its HTML is nested deeper than 256 elements")});
    QCOMPARE(questionsOf(collector),
             QStringList{question(QStringLiteral("f/next"), "single", QStringLiteral("Next"), QStringLiteral("# c<%RA%>\n# d"))});
}

void TestImportFidelity::importedTitlesReadBackAsText_data()
{
    QTest::addColumn<QString>("title");
    // Each title is one a YAML reader could resolve as something other than a string: octal, hex,
    // exponent and decimal numbers, a base-60 time, infinity, and yes/no/off forms of booleans.
    for (const char *title : {"027", "0x1F", "1e3", "12:30", ".inf", "y", "No", "off", "3.14"})
        QTest::newRow(title) << QString::fromLatin1(title);
}

void TestImportFidelity::importedTitlesReadBackAsText()
{
    QFETCH(QString, title);
    const QString form = yamlValue(title, 0);
    QVERIFY2(form.startsWith(u'"'), qPrintable(form));   // no reader can take it for a number or a boolean
    // The value is read back with yaml-cpp to confirm the text survives unchanged. yaml-cpp gives
    // the tag "!" to a quoted scalar, which shows no plain-scalar resolution applied.
    const YAML::Node node = YAML::Load((QStringLiteral("v: ") + form).toStdString())["v"];
    QCOMPARE(QString::fromStdString(node.Scalar()), title);
    QCOMPARE(node.Tag(), std::string("!"));
}

void TestImportFidelity::checkWarnsOfAnEmptyCaption()
{
    const std::vector<Finding> findings = checkQuestionAnswers(QVariant(qlonglong(0)), QStringLiteral("# a<%RA%>\n#\n# <%RA%>\n"));
    QStringList warnings;
    for (const Finding &f : findings)
        if (f.severity == Finding::Warning)
            warnings << f.message;
    QCOMPARE(warnings.filter(QStringLiteral("empty caption")).size(), 2);
    QVERIFY(warnings.filter(QStringLiteral("empty caption")).first().startsWith(QLatin1String("option 2 (answers line 2)")));
}

QTEST_GUILESS_MAIN(TestImportFidelity)
#include "TestImportFidelity.moc"
