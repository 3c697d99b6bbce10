// What Moodle reads from kelvo-bank's exports, judged by a model of Moodle's own import
// code (MoodleReading.cpp, translated from its PHP): every question of the sample bank and
// of a bank of awkward questions comes out of Moodle's reading with the text, options,
// right options and fractions, id, tags and category the source gives it. Fragment tests
// below pin each of Moodle's rules as its code states it.

#include "MoodleReading.h"

#include <interchange/ExportHtml.h>
#include <interchange/ExportPlan.h>
#include <interchange/GiftExporter.h>
#include <interchange/GiftImporter.h>
#include <interchange/HtmlText.h>
#include <interchange/ImportCollector.h>
#include <interchange/MoodleXmlExporter.h>
#include <source/BankReader.h>
#include <source/SourceLoader.h>

#include <QDir>
#include <QHash>
#include <QSet>
#include <QtTest>

#include <cmath>

class TestMoodleReading : public QObject
{
    Q_OBJECT

private slots:
    void clozeOptionsComeBackExactly_data();
    void clozeOptionsComeBackExactly();
    void clozeKinds();
    void bracesInAClozeTextStayText();
    void giftCategoryLines_data();
    void giftCategoryLines();
    void moodleOwnCategoryLinesImport_data();
    void moodleOwnCategoryLinesImport();
    void whiteSpacePiecesOfTheXmlParser();
    void namesAsMoodleCleansThem_data();
    void namesAsMoodleCleansThem();
    void tagsWithinWhatMoodleKeeps();
    void everyQuestionAsMoodleReadsIt_data();
    void everyQuestionAsMoodleReadsIt();
};

namespace {

// Questions awkward for Moodle's readers: every character that the Cloze syntax, GIFT or
// HTML give a meaning, Cloze syntax in a text, tabs, code that begins with an empty line,
// spaces between escaped characters, names with "<" and ">", a test name with GIFT's
// specials and one that differs from another only in case.
const char *const kAwkward = R"(questions:
  - id: 1
    title: "List<int> and ArrayList"
    type: multiple
    text: "Which hold {1:SA:=x} or {#1}? x <b> &amp; y"
    code: "\n\nvar d = new Dictionary<string, int>();\n\tif (a) {}"
    answers: "# =equal<%RA%> <%ENL=2%>\n# %50% half\n# a~b # c { d } e \\ f \\} g \\# h<%RA%>\n# KeyValuePair<string, int><%RA%> <%ENL=-3%>\n# &amp; &#35; &lt; ok &\n# 42\n# 0\n# tab\there\n"
  - id: 2
    title: "a < b, c > d"
    type: single
    text: "Plain {#1} text\twith a tab"
    answers: "# =yes<%RA%>\n# %100%no\n# 7\n# \\\n"
  - id: 3
    title: Checks
    type: multiple
    text: Which?
    answers: "# one<%RA%>\n# two<%RA%>\n# three\n"
  - id: 4
    title: Number only
    type: single
    text: Pick
    answers: "# 1<%RA%> <%ENL=1%>\n# 2\n"
tests:
  - id: 1
    name: "Second test: another"
    questions: [1, 2]
  - id: 2
    name: "C# {x} ~ = #1 \\ a/b"
    questions: [2, 3]
  - id: 3
    name: "Basics"
    questions: [3, 4]
  - id: 4
    name: "basics"
    questions: [4]
)";

BankContent loadSource(const QByteArray &yaml)
{
    const SourceLoader::Result loaded = SourceLoader::loadText(yaml, QStringLiteral("awkward.yaml"));
    return loaded.errors.empty() ? loaded.content : BankContent();
}

ExportedQuestion oneQuestion(const QStringList &captions, const QList<bool> &right, bool multiple)
{
    ExportedQuestion q;
    q.id = 1;
    q.text = QStringLiteral("Which?");
    q.multiple = multiple;
    for (int i = 0; i < captions.size(); ++i) {
        ExportedOption option;
        option.lines = captions[i].split(u'\n');
        option.right = right[i];
        q.options.push_back(option);
    }
    // A number box makes it a Cloze question.
    q.options.back().expected = 5;
    return q;
}

QByteArray exportOne(const ExportedQuestion &q)
{
    ExportPlan plan;
    plan.questions.push_back(q);
    plan.questions.back().category = QStringLiteral("T");
    return exportMoodleXml(plan, QStringLiteral("x"));
}

// The question as Moodle's XML import stores it (a Cloze one through
// qtype_multianswer_extract_question).
MoodleQuestion readOne(const ExportedQuestion &q)
{
    const std::vector<MoodleQuestion> read = moodleReadXml(exportOne(q));
    return read.empty() ? MoodleQuestion() : read.front();
}

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-4;
}

}   // namespace

void TestMoodleReading::clozeOptionsComeBackExactly_data()
{
    QTest::addColumn<QString>("caption");
    // qtype_multianswer_extract_question(): an option ends before "~", "#" or "}" not after
    // "\", "&" or "&amp;" (ANSWER_ALTERNATIVE_ANSWER_REGEX); a leading "=" or "%n%" is its
    // grade (ANSWER_ALTERNATIVE_FRACTION_REGEX); then html_entity_decode() once more, and
    // only "\}" and "\#" lose their backslash.
    const char *const captions[] = {"=equal",
                                    "%50% half",
                                    "%100%",
                                    "a~b",
                                    "#hash",
                                    "{brace}",
                                    "}",
                                    "{",
                                    "back\\slash",
                                    "\\}",
                                    "\\#",
                                    "a\\~b",
                                    "\\\\",
                                    "trailing\\",
                                    "KeyValuePair<string, int>",
                                    "<b>not bold</b>",
                                    "&amp;lt;",
                                    "&#35;",
                                    "a & b",
                                    "AT&T",
                                    "ends with &",
                                    "&amp;",
                                    "42",
                                    "0",
                                    "-3",
                                    "1.5",
                                    "tab\there",
                                    "two\nlines",
                                    " lead",
                                    "100%",
                                    "%"};
    for (const char *caption : captions)
        QTest::newRow(caption) << QString::fromUtf8(caption);
}

void TestMoodleReading::clozeOptionsComeBackExactly()
{
    QFETCH(QString, caption);
    for (const bool multiple : {false, true}) {
        const ExportedQuestion q = oneQuestion({caption, QStringLiteral("other")}, {true, false}, multiple);
        const MoodleQuestion read = readOne(q);
        QCOMPARE(read.errors, QStringList());
        QVERIFY(!read.subquestions.empty());
        const MoodleSubquestion &choice = read.subquestions.front();
        QCOMPARE(choice.qtype, QStringLiteral("multichoice"));
        QCOMPARE(choice.single, !multiple);
        QCOMPARE(int(choice.answers.size()), 2);
        // Moodle keeps the option as the HTML the export meant (a backslash as its
        // reference, so that no "\}" or "\#" meets str_replace()), and shows the caption.
        QCOMPARE(choice.answers[0].text, htmlLines(q.options[0].lines).replace(u'\\', QLatin1String("&#92;")));
        QCOMPARE(htmlToPlainText(choice.answers[0].text), caption);
        QCOMPARE(choice.answers[0].fraction, 1.0);
        QCOMPARE(choice.answers[1].fraction, 0.0);
    }
}

void TestMoodleReading::clozeKinds()
{
    // ANSWER_TYPE_DEF_REGEX knows MULTIRESPONSE (vertical check boxes) but no
    // MULTIRESPONSE_V: a part of that kind stays in the text, unread.
    const MoodleQuestion unknown = moodleExtractCloze(QStringLiteral("<p>{1:MULTIRESPONSE_V:%50%a~%50%b}</p>"));
    QVERIFY(unknown.subquestions.empty());
    QVERIFY(unknown.text.contains(QLatin1String("MULTIRESPONSE_V")));

    const ExportedQuestion checks =
        oneQuestion({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {true, true, false}, true);
    const QByteArray xml = exportOne(checks);
    QVERIFY2(xml.contains("{1:MULTIRESPONSE:"), xml.constData());
    const MoodleQuestion read = readOne(checks);
    QCOMPARE(read.errors, QStringList());
    QCOMPARE(int(read.subquestions.size()), 2);
    QCOMPARE(read.subquestions[0].single, false);
    QCOMPARE(read.subquestions[0].shuffle, false);
    QVERIFY(near(read.subquestions[0].answers[0].fraction, 0.5));
    QVERIFY(near(read.subquestions[0].answers[1].fraction, 0.5));
    QCOMPARE(read.subquestions[0].answers[2].fraction, 0.0);   // not a penalty: the fractions are given
    QCOMPARE(read.subquestions[1].qtype, QStringLiteral("numerical"));
    QCOMPARE(read.subquestions[1].answers.front().text, QStringLiteral("5"));
    QCOMPARE(read.subquestions[1].tolerances, QStringList{QStringLiteral("0")});

    const ExportedQuestion radios = oneQuestion({QStringLiteral("a"), QStringLiteral("b")}, {false, true}, false);
    const MoodleQuestion single = readOne(radios);
    QCOMPARE(single.subquestions[0].single, true);
    QCOMPARE(single.subquestions[0].shuffle, false);
}

void TestMoodleReading::bracesInAClozeTextStayText()
{
    // qtype_multianswer_extract_question() reads every "{N:TYPE:...}" of the text as a part
    // and puts "{#N}" in its place; the question type then splits the text at "{#N}".
    ExportedQuestion q = oneQuestion({QStringLiteral("a"), QStringLiteral("b")}, {true, false}, false);
    q.text = QStringLiteral("Is {1:SA:=x} or {#1} a part?");
    q.code = QStringLiteral("if (a) { b(); }");
    const MoodleQuestion read = readOne(q);
    QCOMPARE(read.errors, QStringList());
    QCOMPARE(int(read.subquestions.size()), 2);   // the options and the number box, nothing else
    QCOMPARE(read.text.count(QLatin1String("{#1}")), 1);
    const HtmlQuestionText shown = splitHtmlQuestion(read.text.left(read.text.indexOf(QLatin1String("<p>{#1}"))));
    QCOMPARE(shown.text, q.text);
    QCOMPARE(shown.code, q.code);
}

void TestMoodleReading::giftCategoryLines_data()
{
    QTest::addColumn<QString>("testName");
    QTest::addColumn<QString>("shown");   // the name Moodle shows for the category
    // qformat_gift::readquestion() runs escapedchar_pre() on the category line: "\\" is a
    // backslash, "\:" and its kin become placeholders that stay. split_category_path():
    // "/" alone separates, "//" is a "/", each name trimmed and cleaned (strip_tags).
    QTest::newRow("colon") << QStringLiteral("Second test: another") << QStringLiteral("Second test: another");
    QTest::newRow("GIFT specials") << QStringLiteral("C# {x} ~ = #1") << QStringLiteral("C# {x} ~ = #1");
    QTest::newRow("backslashes") << QStringLiteral("a\\b \\: \\\\ \\n") << QStringLiteral("a\\b \\: \\\\ \\n");
    QTest::newRow("slashes") << QStringLiteral("/a/b//c/") << QStringLiteral("/a/b//c/");
    QTest::newRow("tag-like") << QStringLiteral("List<int> & <T>") << QStringLiteral("List<int> & <T>");
    QTest::newRow("reference-like") << QStringLiteral("a &amp; b &lt;") << QStringLiteral("a &amp; b &lt;");
    QTest::newRow("outer spaces, trimmed by Moodle") << QStringLiteral("  spaced  ") << QStringLiteral("spaced");
}

void TestMoodleReading::giftCategoryLines()
{
    QFETCH(QString, testName);
    QFETCH(QString, shown);
    ExportPlan plan;
    ExportedQuestion q = oneQuestion({QStringLiteral("a"), QStringLiteral("b")}, {true, false}, false);
    q.options.back().expected.reset();
    q.category = testName;
    plan.questions.push_back(q);
    const QString gift = QString::fromUtf8(exportGift(plan, QStringLiteral("x")));
    const std::vector<MoodleQuestion> read = moodleReadGift(gift);
    QCOMPARE(int(read.size()), 1);
    const QStringList path = read.front().category;
    QVERIFY2(path.size() >= 3, qPrintable(path.join(u'|')));
    QCOMPARE(path.mid(0, 2), (QStringList{QStringLiteral("$course$"), QStringLiteral("top")}));
    // Moodle shows a category name as HTML.
    QCOMPARE(htmlToPlainText(path.mid(2).join(QStringLiteral("/")).replace(u'/', QChar(0xE000)))
                 .replace(QChar(0xE000), u'/'),
             shown);
    QCOMPARE(path.size(), 3);
    // And the import reads the line the same way.
    ImportCollector collector(QStringLiteral("x.gift"), QStringLiteral("x"));
    importGift(gift, collector);
    QCOMPARE(collector.document(QStringLiteral("gift")).tests.front().test.name.toString(), shown);
}

void TestMoodleReading::moodleOwnCategoryLinesImport_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("testName");
    // As Moodle's export writes them (unescaped), and as its reader takes them.
    QTest::newRow("Moodle's own") << QStringLiteral("$CATEGORY: $course$/top/Second test: another")
                                  << QStringLiteral("Second test: another");
    QTest::newRow("slash doubled") << QStringLiteral("$CATEGORY: $course$/top/a//b/c") << QStringLiteral("a/b/c");
    QTest::newRow("backslash doubled") << QStringLiteral("$CATEGORY: $course$/top/a\\\\b") << QStringLiteral("a\\b");
    // escapedchar_pre() makes "\:" a placeholder that Moodle keeps in the category's name.
    QTest::newRow("an escaped colon, as Moodle names it")
        << QStringLiteral("$CATEGORY: $course$/top/a\\: b") << QStringLiteral("a&&058; b");
}

void TestMoodleReading::moodleOwnCategoryLinesImport()
{
    QFETCH(QString, line);
    QFETCH(QString, testName);
    const QString gift = line + QStringLiteral("\n\n::Q::Which?{=a ~b}\n");
    const std::vector<MoodleQuestion> read = moodleReadGift(gift);
    QCOMPARE(read.front().category.mid(2).join(u'/'), testName);
    ImportCollector collector(QStringLiteral("x.gift"), QStringLiteral("x"));
    importGift(gift, collector);
    QCOMPARE(collector.document(QStringLiteral("gift")).tests.front().test.name.toString(), testName);
}

void TestMoodleReading::whiteSpacePiecesOfTheXmlParser()
{
    // core\xml_parser::characterdata() keeps a piece only when it is "0" or not white space
    // alone; the parser hands over a reference, and the text between two, as pieces.
    QCOMPARE(moodleXmlTexts("<a><text>x &lt;b&gt; &amp;amp;</text></a>"), QStringList{QStringLiteral("x <b>&amp;")});
    QCOMPARE(moodleXmlTexts("<a><text>&lt;pre&gt;\n&amp;#10;</text></a>"), QStringList{QStringLiteral("<pre>&#10;")});
    QCOMPARE(moodleXmlTexts("<a><text><![CDATA[<pre>\n&#10;]]></text></a>"),
             QStringList{QStringLiteral("<pre>\n&#10;")});

    // So the export's texts come through whole.
    ExportPlan plan;
    ExportedQuestion q = oneQuestion({QStringLiteral("a &gt; b"), QStringLiteral("<b> &")}, {true, false}, false);
    q.options.back().expected.reset();
    q.text = QStringLiteral("x <b> &amp; y\n\n  indented\tafter a tab");
    q.code = QStringLiteral("\n\nfirst lines empty\n\t\ttabs\n");
    q.notes = QStringLiteral("a > < b");
    q.category = QStringLiteral("T");
    plan.questions.push_back(q);
    const std::vector<MoodleQuestion> read = moodleReadXml(exportMoodleXml(plan, QStringLiteral("x")));
    QCOMPARE(read.front().text, questionHtml(q));
    // A browser shows a bare tab as one space; in a span of white-space "pre" it moves to
    // the next tab stop, as the program draws it.
    QVERIFY(read.front().text.contains(QLatin1String("indented<span style=\"white-space:pre\">&#9;</span>after")));
    QCOMPARE(splitHtmlQuestion(read.front().text).text, q.text);
    QCOMPARE(read.front().answers[0].text, htmlLines(q.options[0].lines));
    QCOMPARE(read.front().answers[1].text, htmlLines(q.options[1].lines));
}

void TestMoodleReading::namesAsMoodleCleansThem_data()
{
    QTest::addColumn<QString>("title");
    // clean_question_name(): clean_param(PARAM_TEXT), whose strip_tags() drops what looks
    // like a tag ("<" before anything but white space), then trim().
    QTest::newRow("generic") << QStringLiteral("List<int> and ArrayList");
    QTest::newRow("comparison") << QStringLiteral("a < b, c > d");
    QTest::newRow("at the end") << QStringLiteral("less <");
    QTest::newRow("ampersands") << QStringLiteral("AT&T &amp; &#35; & ;");
    QTest::newRow("quotes") << QStringLiteral("\"quoted\" 'single'");
}

void TestMoodleReading::namesAsMoodleCleansThem()
{
    QFETCH(QString, title);
    const QString stored = moodleCleanText(nameText(title));
    // Moodle shows a name as HTML.
    QCOMPARE(htmlToPlainText(stored), title);
    // As Moodle's own export writes a name: nothing escaped that need not be.
    if (!title.contains(u'&'))
        QCOMPARE(nameText(title).count(u'&'), title.count(u'<') - title.count(QLatin1String("< ")));
}

void TestMoodleReading::tagsWithinWhatMoodleKeeps()
{
    // Tags are shared site-wide and matched without regard to case (core_tag_tag), and
    // clean_param(PARAM_TAG) keeps TAG_MAX_LENGTH (255) characters of one.
    QVERIFY(testNameTags(3, QStringLiteral("Basics"))
                .first()
                .compare(testNameTags(3, QStringLiteral("basics")).first(), Qt::CaseInsensitive)
            != 0);
    QVERIFY(testNameTags(3, QStringLiteral("ÄÖÜ"))
                .first()
                .compare(testNameTags(3, QStringLiteral("äöü")).first(), Qt::CaseInsensitive)
            != 0);
    const QString longName = QStringLiteral("Generics and Nullable Types, part ").repeated(12) + QStringLiteral("%[]");
    const QStringList tags = testNameTags(12, longName);
    QVERIFY(tags.size() > 1);
    QString encoded;
    for (const QString &tag : tags) {
        QVERIFY2(tag.size() <= kTagMaxLength, qPrintable(tag));
        QCOMPARE(tag, tag.trimmed());   // PARAM_TAG trims
        encoded += tag.section(u':', tag.startsWith(QLatin1String("kelvo-test:")) ? 2 : 3);
    }
    QCOMPARE(tagDecode(encoded), longName);

    // The import puts the parts together again.
    ImportCollector collector(QStringLiteral("x.xml"), QStringLiteral("x"));
    ImportedQuestion q;
    q.text = QStringLiteral("Which?");
    q.options = {ImportedOption{QStringLiteral("a"), 100, std::nullopt},
                 ImportedOption{QStringLiteral("b"), 0, std::nullopt}};
    q.idNumber = QStringLiteral("5");
    q.tags = tags;
    q.tags << QStringLiteral("kelvo-at:12:1");
    collector.add(QStringLiteral("whatever"), q, 1);
    QCOMPARE(collector.document(QStringLiteral("moodle-xml")).tests.front().test.name.toString(), longName);
}

void TestMoodleReading::everyQuestionAsMoodleReadsIt_data()
{
    QTest::addColumn<QString>("bank");   // "sample" or "awkward"
    QTest::addColumn<bool>("gift");
    QTest::newRow("sample, Moodle XML") << QStringLiteral("sample") << false;
    QTest::newRow("sample, GIFT") << QStringLiteral("sample") << true;
    QTest::newRow("awkward, Moodle XML") << QStringLiteral("awkward") << false;
    QTest::newRow("awkward, GIFT") << QStringLiteral("awkward") << true;
}

void TestMoodleReading::everyQuestionAsMoodleReadsIt()
{
    QFETCH(QString, bank);
    QFETCH(bool, gift);
    BankContent content;
    if (bank == QLatin1String("sample")) {
        const BankReadResult read =
            readBankFile(QDir(qEnvironmentVariable("KELVO_BIN_DIR")).filePath(QStringLiteral("db.abs")));
        QVERIFY(read.problems.empty());
        content = read.content;
    } else {
        content = loadSource(kAwkward);
    }
    const ExportPlan plan =
        ExportPlan::fromContent(content, bank, gift ? ExportPlan::Format::Gift : ExportPlan::Format::MoodleXml);
    QVERIFY(plan.exportedCount() > 0);
    const std::vector<MoodleQuestion> read =
        gift ? moodleReadGift(QString::fromUtf8(exportGift(plan, bank))) : moodleReadXml(exportMoodleXml(plan, bank));
    QCOMPARE(int(read.size()), plan.exportedCount());

    QHash<QString, QString> tagsSeen;   // lower case -> as written
    for (size_t i = 0; i < read.size(); ++i) {
        const MoodleQuestion &m = read[i];
        const ExportedQuestion &q = plan.questions[i];
        const QString where = QStringLiteral("question %1").arg(q.id);
        QCOMPARE(m.idNumber, QString::number(q.id));
        QCOMPARE(m.tags, q.tags);
        for (const QString &tag : m.tags) {
            QVERIFY2(tag.size() <= kTagMaxLength, qPrintable(tag));
            const QString seen = tagsSeen.value(tag.toLower(), tag);
            QVERIFY2(seen == tag, qPrintable(QStringLiteral("%1 and %2 differ only in case").arg(seen, tag)));
            tagsSeen.insert(tag.toLower(), tag);
        }
        QCOMPARE(m.category.mid(0, 2), (QStringList{QStringLiteral("$course$"), QStringLiteral("top")}));
        QCOMPARE(htmlToPlainText(m.category.mid(2).join(QChar(0xE000))).replace(QChar(0xE000), u'/'),
                 q.category.trimmed());
        if (!q.name.isEmpty())
            QVERIFY2(htmlToPlainText(m.name) == q.name, qPrintable(where + QStringLiteral(": ") + m.name));

        std::vector<MoodleAnswer> answers = m.answers;
        QString text = m.text;
        bool single = m.single;
        if (q.hasNumberBoxes()) {
            QVERIFY(!gift);
            QCOMPARE(m.errors, QStringList());
            int boxes = 0;
            for (const ExportedOption &o : q.options)
                boxes += o.expected ? 1 : 0;
            QCOMPARE(int(m.subquestions.size()), 1 + boxes);
            QCOMPARE(m.subquestions.front().qtype, QStringLiteral("multichoice"));
            QVERIFY(!m.subquestions.front().shuffle);
            answers = m.subquestions.front().answers;
            single = m.subquestions.front().single;
            text = text.left(text.indexOf(QLatin1String("<p>{#1}")));
            int part = 1;
            for (const ExportedOption &o : q.options) {
                if (!o.expected)
                    continue;
                const MoodleSubquestion &box = m.subquestions[size_t(part++)];
                QCOMPARE(box.qtype, QStringLiteral("numerical"));
                QCOMPARE(int(box.answers.size()), 1);
                QCOMPARE(box.answers.front().text, QString::number(*o.expected));
                QCOMPARE(box.answers.front().fraction, 1.0);
                QCOMPARE(box.tolerances, QStringList{QStringLiteral("0")});
            }
        } else {
            QCOMPARE(m.qtype, QStringLiteral("multichoice"));
            if (!gift)
                QVERIFY(!m.shuffle);
        }
        QCOMPARE(m.format, gift ? QStringLiteral("html") : QStringLiteral("html"));
        const HtmlQuestionText shown = splitHtmlQuestion(text);
        QVERIFY2(shown.text == q.text, qPrintable(where + QStringLiteral(": ") + shown.text));
        QVERIFY2(shown.code == q.code, qPrintable(where + QStringLiteral(": ") + shown.code));
        QCOMPARE(single, !q.multiple);

        int rightCount = 0;
        for (const ExportedOption &o : q.options)
            rightCount += o.right ? 1 : 0;
        QCOMPARE(int(answers.size()), int(q.options.size()));
        for (size_t k = 0; k < answers.size(); ++k) {
            const ExportedOption &o = q.options[k];
            QVERIFY2(htmlToPlainText(answers[k].text) == o.lines.join(u'\n'),
                     qPrintable(QStringLiteral("%1 option %2: %3").arg(where).arg(k + 1).arg(answers[k].text)));
            const double expected = !o.right ? 0.0 : q.multiple ? 1.0 / rightCount : 1.0;
            QVERIFY2(
                near(answers[k].fraction, expected),
                qPrintable(QStringLiteral("%1 option %2: fraction %3").arg(where).arg(k + 1).arg(answers[k].fraction)));
        }
    }
}

QTEST_GUILESS_MAIN(TestMoodleReading)
#include "tst_tool_moodle_reading.moc"
