// export: each question once, with its id and tests, in the category of its first test;
// what a format cannot hold skipped with a line each and counted; export then import gives
// the same bank back, row by row and byte by byte, for a source of awkward questions and
// for the sample bank. Also the writing rules every command shares (no FIFO or device
// replaced, symlinks written through, a failed write to stdout reported) and the import's
// refusals of unreadable input.

#include "ToolRun.h"

#include <interchange/GiftExporter.h>
#include <source/BankReader.h>
#include <source/SourceLoader.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestBankExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rules_data();
    void rules();
    void skipsWhatMoodleCannotHold_data();
    void skipsWhatMoodleCannotHold();
    void roundTripOfTheSampleBank_data();
    void roundTripOfTheSampleBank();
    void roundTripKeepsEveryRow_data();
    void roundTripKeepsEveryRow();
    void questionsInNoTestAreExported();
    void filesOfEarlierExportsStillImport_data();
    void filesOfEarlierExportsStillImport();
    void failedWritesToStdout_data();
    void failedWritesToStdout();
    void refusesOutputsThatAreNotRegularFiles_data();
    void refusesOutputsThatAreNotRegularFiles();
    void writesThroughASymlink();
    void unreadableImports_data();
    void unreadableImports();

private:
    QTemporaryDir m_dir;
};

namespace {

const char *const kRulesSource =
    "questions:\n"
    "  - id: 1\n    title: Compare\n    type: single\n    text: |-\n      Is a < b?\n      Say so.\n"
    "    code: \"if (a < b) { f(); }\"\n    answers: |\n      # yes: a = b~1<%RA%>\n      # no\n"
    "    notes: Because a is 1.\n"
    "  - id: 2\n    title: Several\n    type: multiple\n    text: Which?\n"
    "    answers: |\n      # a<%RA%>\n      # b\n      # c<%RA%>\n      # d<%RA%>\n"
    "tests:\n"
    "  - id: 1\n    name: First/one\n    questions: [1, 2]\n"
    "  - id: 2\n    name: Second\n    questions: [1]\n";

// Every row of a bank's tables as text, cells with their kind ("null", "int:7", "text:..."),
// leaving out the questions in `leftOut` and their link rows.
QStringList contentRows(const BankContent &content, const QSet<qint64> &leftOut = {})
{
    auto cell = [](const QVariant &v) {
        if (v.isNull())
            return QStringLiteral("null");
        if (v.typeId() == QMetaType::LongLong)
            return QStringLiteral("int:%1").arg(v.toLongLong());
        return QStringLiteral("text:") + QString::fromLatin1(v.toString().toUtf8().toHex());
    };
    QStringList rows;
    for (const TestRow &t : content.tests)
        rows << QStringList{QStringLiteral("test"), cell(t.id), cell(t.name)}.join(u'|');
    for (const QuestionRow &q : content.questions)
        if (!leftOut.contains(q.id.toLongLong()))
            rows << QStringList{QStringLiteral("question"),
                                cell(q.id),
                                cell(q.code),
                                cell(q.qType),
                                cell(q.answers),
                                cell(q.notes),
                                cell(q.title),
                                cell(q.text)}
                        .join(u'|');
    for (const LinkRow &l : content.links)
        if (!leftOut.contains(l.questionId.toLongLong()))
            rows << QStringList{QStringLiteral("link"), cell(l.testId), cell(l.questionId)}.join(u'|');
    return rows;
}

// Questions that are legitimate but awkward for both formats: every GIFT special, "//"
// and "$CATEGORY:" inside texts, empty first lines and trailing empty lines in code, "]]>",
// every HTML special and things that look like markup or the export's own character
// references, tabs, no-break spaces, CR LF and lone CRs, leading/trailing/repeated spaces,
// options that differ only in white space, non-ASCII, a long line, empty and missing
// titles, empty code and explanation, a question in two tests and twice in one, two tests
// of the same name, a test name full of specials, a question in no test and, when
// `withNumberBoxes`, a question with number boxes (which GIFT leaves out).
QString awkwardSource(bool withNumberBoxes)
{
    QString source = QStringLiteral(R"(questions:
  - id: 10
    title: "GIFT specials ~ = # { } : \\ and // [html] ::x:: $CATEGORY:"
    type: single
    text: "Which of ~ = # { } : \\ is {special}?\n// not a comment\n\n$CATEGORY: not a category\n::t::"
    code: "\n\n// first lines empty\nvar s = \"]]>\";\r\n\tif (a < b && c > d) { }\r  lone CR above\n\n  \n"
    answers: "# ~tilde<%RA%>\n# =equals\n# #hash\n# {brace}\n# :colon: //x\n#  two leading spaces and trailing  \n"
    notes: "  leading, trailing and   repeated spaces  \n\nblank line above, tab\there, nbsp\u00A0here, lone CR\rthere\r\n\n"
  - id: 3
    title: ""
    type: multiple
    text: "<b>not bold</b> &amp; &nbsp; &#9; &#10; &lt; \"quotes\" 'apos' ]]> <![CDATA[x]]> <br class=\"cr\"> %50% [html]"
    answers: "# <i>a</i> & b<%RA%>\n  continuation  with spaces\n\tand a tab \n# a  b<%RA%>\n# a b\n# a\u00A0b\n# [markdown] *x*\n# %50%w\n"
  - id: 7
    title: "Ünïcödé — 日本語 🙂 x²"
    type: multiple
    text: " "
    answers: "# 1<%RA%>\n# 2\n"
  - id: 8
    type: single
    text: "LONG"
    code: ""
    notes: ""
    answers: "# a<%RA%>\n# b\n"
  - id: 9
    title: In no test
    type: single
    text: "\tTab first\t"
    answers: "# yes<%RA%>\n# no\n"
)");
    source.replace(QStringLiteral("LONG"), QStringLiteral("long line with words and \\u00e9 ").repeated(80));
    if (withNumberBoxes)
        source += QStringLiteral(R"(  - id: 11
    title: Number box
    type: multiple
    text: How many?
    code: "int x = 7;"
    answers: "# It prints<%RA%> <%ENL=7%>\n# It prints {} ~ # / \" \\ \n# nothing<%RA%>\n# minus <%ENL=-3%>\n"
    notes: Seven.
)");
    source += QStringLiteral(R"(tests:
  - id: 5
    name: Same name
    questions: [10, 3, 10]
  - id: 2
    name: Same name
    questions: [3, 7]
  - id: 9
    name: " A/B \\ C: {x} #1 ~ = [y] % ,<>`\"  end "
    questions: [8%1]
)")
                  .arg(withNumberBoxes ? QStringLiteral(", 11") : QString());
    return source;
}

}   // namespace

void TestBankExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeTextFile(m_dir.filePath(QStringLiteral("rules.yaml")), QString::fromLatin1(kRulesSource)));
}

void TestBankExport::rules_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("fragments");   // in this order in the output

    QTest::newRow("gift: each question once, in its first test's category, id and tests as tags")
        << QStringLiteral("gift")
        << QStringList{QStringLiteral("$CATEGORY: $course$/top/First//one\n"),
                       QStringLiteral("// [id:1] [tag:kelvo-test:1:%46irst/one] [tag:kelvo-test:2:%53econd] "
                                      "[tag:kelvo-at:1:1] [tag:kelvo-at:2:3]\n::Compare::"),
                       QStringLiteral("// [id:2] [tag:kelvo-test:1:%46irst/one] [tag:kelvo-at:1:2]\n::Several::")};
    QTest::newRow("gift: text then code as HTML, with GIFT's escapes")
        << QStringLiteral("gift")
        << QStringList{QStringLiteral(
               "::Compare::[html]<p>Is a &lt; b?<br>Say so.</p><pre>\\nif (a &lt; b) \\{ f(); \\}</pre> {")};
    QTest::newRow("gift: single choice, the right option at full grade; the explanation as general feedback")
        << QStringLiteral("gift")
        << QStringList{QStringLiteral("  =yes\\: a \\= b\\~1\n  ~no\n  ####Because a is 1.\n}")};
    QTest::newRow("gift: multiple choice, right options share 100%, the others 0")
        << QStringLiteral("gift")
        << QStringList{QStringLiteral("  ~%33.33333%a\n  ~%0%b\n  ~%33.33333%c\n  ~%33.33333%d\n}")};
    QTest::newRow("xml: each question once, in its first test's category, id and tests as tags")
        << QStringLiteral("moodle-xml")
        << QStringList{QStringLiteral("<text><![CDATA[$course$/top/First//one]]></text>"),
                       QStringLiteral("<text><![CDATA[Compare]]></text>"),
                       QStringLiteral("<idnumber>1</idnumber>"),
                       QStringLiteral("<tag>\n        <text><![CDATA[kelvo-test:1:%46irst/one]]></text>"),
                       QStringLiteral("<text><![CDATA[kelvo-test:2:%53econd]]></text>"),
                       QStringLiteral("<text><![CDATA[kelvo-at:1:1]]></text>"),
                       QStringLiteral("<text><![CDATA[kelvo-at:2:3]]></text>"),
                       QStringLiteral("<text><![CDATA[Several]]></text>"),
                       QStringLiteral("<idnumber>2</idnumber>")};
    QTest::newRow("xml: text then code as HTML")
        << QStringLiteral("moodle-xml")
        << QStringList{
               QStringLiteral("<questiontext format=\"html\">"),
               QStringLiteral(
                   "<text><![CDATA[<p>Is a &lt; b?<br>Say so.</p><pre>\nif (a &lt; b) { f(); }</pre>]]></text>")};
    QTest::newRow("xml: single choice, full grade, feedback")
        << QStringLiteral("moodle-xml")
        << QStringList{QStringLiteral("<text><![CDATA[Because a is 1.]]></text>"),
                       QStringLiteral("<single>true</single>"),
                       QStringLiteral("<shuffleanswers>false</shuffleanswers>"),
                       QStringLiteral("<answer fraction=\"100\" format=\"html\">"),
                       QStringLiteral("<text><![CDATA[yes: a = b~1]]></text>"),
                       QStringLiteral("<answer fraction=\"0\" format=\"html\">"),
                       QStringLiteral("<text><![CDATA[no]]></text>")};
    QTest::newRow("xml: multiple choice shares 100%")
        << QStringLiteral("moodle-xml")
        << QStringList{QStringLiteral("<single>false</single>"), QStringLiteral("<answer fraction=\"33.33333\""),
                       QStringLiteral("<answer fraction=\"0\""), QStringLiteral("<answer fraction=\"33.33333\""),
                       QStringLiteral("<answer fraction=\"33.33333\"")};
}

void TestBankExport::rules()
{
    QFETCH(QString, format);
    QFETCH(QStringList, fragments);
    const ToolRun run = ToolRun::run(
        {QStringLiteral("export"), QStringLiteral("rules.yaml"), QStringLiteral("--format"), format}, m_dir.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    qsizetype from = 0;
    for (const QString &fragment : fragments) {
        const qsizetype at = run.out.indexOf(fragment, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing after %1: %2\n%3").arg(from).arg(fragment, run.out)));
        from = at + fragment.size();
    }
    // Question 1 stands in both tests but is written once; the second test travels in its tags.
    QCOMPARE(run.out.count(QLatin1String("Compare")), 1);
    QVERIFY(!run.out.contains(QLatin1String("top/Second")));
}

void TestBankExport::skipsWhatMoodleCannotHold_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("formats");   // the formats that cannot hold it
    QTest::addColumn<QString>("reason");

    const QStringList both{QStringLiteral("gift"), QStringLiteral("moodle-xml")};
    QTest::newRow("a number box") << QStringLiteral("type: single\n    answers: \"# a<%RA%><%ENL=3%>\\n# b\"")
                                  << QStringList{QStringLiteral("gift")}
                                  << QStringLiteral("option 1 has a number box, which GIFT cannot hold");
    QTest::newRow("another type") << QStringLiteral("type: 2\n    answers: \"# a<%RA%>\\n# b\"") << both
                                  << QStringLiteral("type 2 is neither single nor multiple choice");
    QTest::newRow("no right option") << QStringLiteral("type: multiple\n    answers: \"# a\\n# b\"") << both
                                     << QStringLiteral("no option is right");
    QTest::newRow("one option") << QStringLiteral("type: single\n    answers: \"# a<%RA%>\"") << both
                                << QStringLiteral("needs at least two options");
    QTest::newRow("eleven right options")
        << QStringLiteral("type: multiple\n    answers: \"%1\"").arg(QStringLiteral("# x<%RA%>\\n").repeated(11))
        << both << QStringLiteral("cannot share 100% among 11 right options");
}

void TestBankExport::skipsWhatMoodleCannotHold()
{
    QFETCH(QString, question);
    QFETCH(QStringList, formats);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(writeTextFile(
        dir.filePath(QStringLiteral("s.yaml")),
        QStringLiteral("questions:\n  - id: 7\n    title: Odd\n    %1\n  - id: 8\n    title: Fine\n    type: single\n"
                       "    answers: \"# a<%RA%>\\n# b\"\ntests:\n  - id: 1\n    name: T\n    questions: [7, 8]\n")
            .arg(question)));
    for (const QString &format : formats) {
        const ToolRun run = ToolRun::run({QStringLiteral("export"), QStringLiteral("s.yaml"), QStringLiteral("-f"),
                                          format, QStringLiteral("-o"), QStringLiteral("out")},
                                         dir.path());
        // The skip, then the count, printed without --verbose.
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.first().startsWith(QLatin1String("s.yaml:2: skipped question 7 'Odd' (in test 'T'): ")),
                 qPrintable(lines.first()));
        QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
        // In GIFT the summary says that Moodle will shuffle the options.
        QCOMPARE(lines.last(),
                 QStringLiteral("s.yaml: 1 question(s) exported in 1 categories, 1 skipped%1")
                     .arg(format == QLatin1String("gift") ? giftShuffleNote() : QString()));
        QCOMPARE(run.exitCode, 1);
        QFile out(dir.filePath(QStringLiteral("out")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray written = out.readAll();
        QVERIFY(written.contains("Fine"));
        QVERIFY(!written.contains("Odd"));
    }
}

void TestBankExport::roundTripOfTheSampleBank_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("gift") << QStringLiteral("gift");
    QTest::newRow("moodle-xml") << QStringLiteral("moodle-xml");
}

void TestBankExport::roundTripOfTheSampleBank()
{
    QFETCH(QString, format);
    const QString bank = QDir(qEnvironmentVariable("KELVO_BIN_DIR")).filePath(QStringLiteral("db.abs"));
    const BankReadResult original = readBankFile(bank);
    QVERIFY(original.problems.empty());

    // Number boxes go to Moodle XML as Cloze questions; GIFT has no form for them.
    QSet<qint64> numberBoxes;
    for (const QuestionRow &q : original.content.questions)
        if (q.answers.toString().contains(QLatin1String("<%ENL=")))
            numberBoxes.insert(q.id.toLongLong());
    QVERIFY(!numberBoxes.isEmpty());
    const bool gift = format == QLatin1String("gift");

    QTemporaryDir dir;
    const ToolRun exported = ToolRun::run({QStringLiteral("export"), bank, QStringLiteral("--format"), format,
                                           QStringLiteral("-o"), QStringLiteral("sample.out")},
                                          dir.path());
    const QStringList exportLines = exported.err.split(u'\n', Qt::SkipEmptyParts);
    if (gift) {
        QCOMPARE(exported.exitCode, 1);
        QCOMPARE(exportLines.filter(QStringLiteral("has a number box, which GIFT cannot hold")).size(),
                 numberBoxes.size());
        QCOMPARE(exportLines.last(),
                 QStringLiteral("%1: %2 question(s) exported in 13 categories, %3 skipped%4")
                     .arg(bank)
                     .arg(original.content.questions.size() - numberBoxes.size())
                     .arg(numberBoxes.size())
                     .arg(giftShuffleNote()));
        QCOMPARE(exportLines.size(), numberBoxes.size() + 1);
    } else {
        QCOMPARE(exported.err, QString());
        QCOMPARE(exported.exitCode, 0);
    }

    const ToolRun imported =
        ToolRun::run({QStringLiteral("import"), QStringLiteral("sample.out"), QStringLiteral("--format"), format,
                      QStringLiteral("-o"), QStringLiteral("back.yaml")},
                     dir.path());
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.exitCode, 0);
    const ToolRun built = ToolRun::run(
        {QStringLiteral("build"), QStringLiteral("back.yaml"), QStringLiteral("-o"), QStringLiteral("back.abs")},
        dir.path());
    QCOMPARE(built.err, QString());

    if (!gift) {
        // Every row of every table, byte for byte: ids, tests, order, number boxes and all.
        QCOMPARE(bankRows(dir.filePath(QStringLiteral("back.abs"))), bankRows(bank));
        return;
    }
    const BankReadResult back = readBankFile(dir.filePath(QStringLiteral("back.abs")));
    QVERIFY(back.problems.empty());
    QCOMPARE(contentRows(back.content), contentRows(original.content, numberBoxes));
}

void TestBankExport::roundTripKeepsEveryRow_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("gift") << QStringLiteral("gift");
    QTest::newRow("moodle-xml") << QStringLiteral("moodle-xml");
}

void TestBankExport::roundTripKeepsEveryRow()
{
    QFETCH(QString, format);
    const bool gift = format == QLatin1String("gift");
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("awkward.yaml")), awkwardSource(true)));
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("expected.yaml")), awkwardSource(!gift)));
    for (const QString &name : {QStringLiteral("awkward"), QStringLiteral("expected")}) {
        const ToolRun built = ToolRun::run({QStringLiteral("build"), name + QStringLiteral(".yaml"),
                                            QStringLiteral("-o"), name + QStringLiteral(".abs")},
                                           dir.path());
        QCOMPARE(built.err, QString());
    }

    const ToolRun exported = ToolRun::run({QStringLiteral("export"), QStringLiteral("awkward.abs"),
                                           QStringLiteral("-f"), format, QStringLiteral("-o"), QStringLiteral("out")},
                                          dir.path());
    QCOMPARE(exported.exitCode, gift ? 1 : 0);
    const ToolRun imported = ToolRun::run({QStringLiteral("import"), QStringLiteral("out"), QStringLiteral("-f"),
                                           format, QStringLiteral("-o"), QStringLiteral("back.yaml")},
                                          dir.path());
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.exitCode, 0);
    const ToolRun built = ToolRun::run(
        {QStringLiteral("build"), QStringLiteral("back.yaml"), QStringLiteral("-o"), QStringLiteral("back.abs")},
        dir.path());
    QCOMPARE(built.err, QString());
    QCOMPARE(bankRows(dir.filePath(QStringLiteral("back.abs"))),
             bankRows(dir.filePath(QStringLiteral("expected.abs"))));
}

void TestBankExport::filesOfEarlierExportsStillImport_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("format");
    // Written by the export before it followed Moodle's readers: "$CATEGORY:" with GIFT's
    // escapes, tags with capital letters, Cloze check boxes as MULTIRESPONSE_V, texts as
    // escaped character data.
    QTest::newRow("gift") << QStringLiteral("issue20-export.gift") << QStringLiteral("gift");
    QTest::newRow("moodle-xml") << QStringLiteral("issue20-export.xml") << QStringLiteral("moodle-xml");
}

void TestBankExport::filesOfEarlierExportsStillImport()
{
    QFETCH(QString, fixture);
    QFETCH(QString, format);
    QTemporaryDir dir;
    const QDir fixtures(
        QDir(qEnvironmentVariable("KELVO_SOURCE_DIR")).filePath(QStringLiteral("tests/tools/fixtures")));
    QVERIFY(QFile::copy(fixtures.filePath(fixture), dir.filePath(fixture)));
    QString source = QString::fromUtf8([&] {
        QFile f(fixtures.filePath(QStringLiteral("issue20-source.yaml")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    QVERIFY(!source.isEmpty());
    if (format == QLatin1String("gift")) {
        // GIFT could not carry the number boxes of question 12.
        source.replace(QLatin1String("questions: [4, 9, 12]"), QLatin1String("questions: [4, 9]"));
        source.remove(source.indexOf(QLatin1String("  - id: 12")),
                      source.indexOf(QLatin1String("tests:")) - source.indexOf(QLatin1String("  - id: 12")));
    }
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("expected.yaml")), source));
    const ToolRun imported = ToolRun::run({QStringLiteral("import"), fixture, QStringLiteral("-f"), format,
                                           QStringLiteral("-o"), QStringLiteral("back.yaml")},
                                          dir.path());
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.exitCode, 0);
    for (const QString &name : {QStringLiteral("back"), QStringLiteral("expected")}) {
        const ToolRun built = ToolRun::run({QStringLiteral("build"), name + QStringLiteral(".yaml"),
                                            QStringLiteral("-o"), name + QStringLiteral(".abs")},
                                           dir.path());
        QCOMPARE(built.err, QString());
    }
    QCOMPARE(bankRows(dir.filePath(QStringLiteral("back.abs"))),
             bankRows(dir.filePath(QStringLiteral("expected.abs"))));
}

void TestBankExport::questionsInNoTestAreExported()
{
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("s.yaml")),
                          QStringLiteral("questions:\n  - id: 4\n    title: Alone\n    type: single\n"
                                         "    answers: \"# a<%RA%>\\n# b\"\n")));
    for (const QString &format : {QStringLiteral("gift"), QStringLiteral("moodle-xml")}) {
        const ToolRun run = ToolRun::run(
            {QStringLiteral("export"), QStringLiteral("s.yaml"), QStringLiteral("-f"), format}, dir.path());
        QCOMPARE(run.err,
                 QStringLiteral("s.yaml: 1 question(s) in no test (4) exported in the category "
                                "'Questions in no test'\n"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(QLatin1String("Alone")));
        QVERIFY(run.out.contains(QLatin1String("$course$/top/Questions in no test")));
    }
}

void TestBankExport::failedWritesToStdout_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("sink");   // "full": /dev/full; "closed": a pipe whose reader is gone
    const QString bank = QDir(qEnvironmentVariable("KELVO_BIN_DIR")).filePath(QStringLiteral("db.abs"));
    const QStringList exportArgs{QStringLiteral("export"), bank, QStringLiteral("-f"), QStringLiteral("moodle-xml")};
    const QStringList dumpArgs{QStringLiteral("dump"), bank};
    const QStringList importArgs{QStringLiteral("import"), QStringLiteral("big.gift"), QStringLiteral("-f"),
                                 QStringLiteral("gift")};
    QTest::newRow("export to a full disk") << exportArgs << QStringLiteral("full");
    QTest::newRow("dump to a full disk") << dumpArgs << QStringLiteral("full");
    QTest::newRow("import to a full disk") << importArgs << QStringLiteral("full");
    QTest::newRow("export to a closed pipe") << exportArgs << QStringLiteral("closed");
    QTest::newRow("dump to a closed pipe") << dumpArgs << QStringLiteral("closed");
}

void TestBankExport::failedWritesToStdout()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, sink);
    QTemporaryDir dir;
    QString gift;
    for (int i = 0; i < 2000; ++i)
        gift += QStringLiteral("::q%1::Which one? {=a ~b}\n\n").arg(i);
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("big.gift")), gift));

    QProcess process;
    process.setWorkingDirectory(dir.path());
    if (sink == QLatin1String("full")) {
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(ToolRun::toolPath(), arguments);
    } else {
        // The reader leaves without reading; the output is far larger than a pipe holds.
        QStringList quoted;
        for (const QString &a : QStringList{ToolRun::toolPath()} + arguments)
            quoted << QStringLiteral("'%1'").arg(a);
        process.start(QStringLiteral("bash"),
                      {QStringLiteral("-c"), quoted.join(u' ') + QStringLiteral(" | true; exit ${PIPESTATUS[0]}")});
    }
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(QLatin1String("stdout: cannot write: ")), qPrintable(err));
    QCOMPARE(process.exitCode(), 2);
}

void TestBankExport::refusesOutputsThatAreNotRegularFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString source = QStringLiteral("rules.yaml");
    const QString bank = QDir(qEnvironmentVariable("KELVO_BIN_DIR")).filePath(QStringLiteral("db.abs"));
    QTest::newRow("build") << QStringList{QStringLiteral("build"), source};
    QTest::newRow("dump") << QStringList{QStringLiteral("dump"), bank};
    QTest::newRow("import") << QStringList{QStringLiteral("import"), QStringLiteral("quiz.gift"), QStringLiteral("-f"),
                                           QStringLiteral("gift")};
    QTest::newRow("export") << QStringList{QStringLiteral("export"), source, QStringLiteral("-f"),
                                           QStringLiteral("gift")};
}

void TestBankExport::refusesOutputsThatAreNotRegularFiles()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("rules.yaml")), QString::fromLatin1(kRulesSource)));
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("quiz.gift")), QStringLiteral("::a::b {=c ~d}\n")));
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("fifo")), dir.filePath(QStringLiteral("to-fifo"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), dir.filePath(QStringLiteral("dangling"))));

    for (const QString &output : {QStringLiteral("fifo"), QStringLiteral("/dev/null"), QStringLiteral("folder"),
                                  QStringLiteral("to-fifo"), QStringLiteral("dangling")}) {
        const ToolRun run = ToolRun::run(arguments + QStringList{QStringLiteral("-o"), output}, dir.path());
        QVERIFY2(run.err.startsWith(output + QStringLiteral(": "))
                     && run.err.contains(QLatin1String("refusing to replace it")),
                 qPrintable(run.err));
        QCOMPARE(run.exitCode, 2);
    }
    struct stat info
    {
    };
    QCOMPARE(stat(fifo.constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("dangling"))).isSymLink());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("nothing"))));
}

void TestBankExport::writesThroughASymlink()
{
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("rules.yaml")), QString::fromLatin1(kRulesSource)));
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("target.gift")), QStringLiteral("old\n")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("target.gift")), dir.filePath(QStringLiteral("link.gift"))));
    const ToolRun run = ToolRun::run({QStringLiteral("export"), QStringLiteral("rules.yaml"), QStringLiteral("-f"),
                                      QStringLiteral("gift"), QStringLiteral("-o"), QStringLiteral("link.gift")},
                                     dir.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("link.gift"))).isSymLink());
    QFile target(dir.filePath(QStringLiteral("target.gift")));
    QVERIFY(target.open(QIODevice::ReadOnly));
    QVERIFY(target.readAll().contains("::Compare::"));
}

void TestBankExport::unreadableImports_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("error");

    QByteArray lines;
    for (int i = 1; i < 503; ++i)
        lines += "// line " + QByteArray::number(i) + "\n";
    QTest::newRow("gift: a bad byte named by line and column")
        << lines + "::t::caf\xE9 {=a ~b}\n"
        << QStringLiteral("gift")
        << QStringLiteral("in:503:9: not UTF-8 text: byte 0xE9 is not part of a UTF-8 character");
    QTest::newRow("xml: a bad byte named by line and column")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + lines + "<q>\xC3\x28</q></quiz>\n"
        << QStringLiteral("moodle-xml") << QStringLiteral("in:505:4: not UTF-8 text: byte 0xC3");
    QTest::newRow("gift given Moodle XML")
        << QByteArray("<?xml version=\"1.0\"?>\n<quiz></quiz>\n") << QStringLiteral("gift")
        << QStringLiteral("in: looks like Moodle XML, not GIFT; try --format moodle-xml");
}

void TestBankExport::unreadableImports()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, format);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("in")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const ToolRun run = ToolRun::run({QStringLiteral("import"), QStringLiteral("in"), QStringLiteral("-f"), format,
                                      QStringLiteral("-o"), QStringLiteral("out.yaml")},
                                     dir.path());
    QVERIFY2(run.err.startsWith(error), qPrintable(run.err));
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.yaml"))));
}

QTEST_GUILESS_MAIN(TestBankExport)
#include "tst_tool_export.moc"
