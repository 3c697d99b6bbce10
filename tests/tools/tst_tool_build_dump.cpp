// build and dump: a bank dumped and built again has the same rows in the same order,
// a source builds into the rows it describes, and a failed build changes nothing.

#include "FixtureBank.h"
#include "ToolRun.h"

#include <source/BankWriter.h>
#include <source/SourceLoader.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Registers FixtureBank with QMetaType so it can serve as a QTest data column read by QFETCH.
Q_DECLARE_METATYPE(FixtureBank)

class TestBankBuildDump : public QObject
{
    Q_OBJECT

private slots:
    void dumpThenBuildGivesSameRows_data();
    void dumpThenBuildGivesSameRows();
    void buildWritesSourceOrderAndAssignsIds();
    void sampleSurvivesDumpAndBuild();
    void failedBuildLeavesTargetUntouched_data();
    void failedBuildLeavesTargetUntouched();
    void buildRefusesWhatCheckRejects_data();
    void buildRefusesWhatCheckRejects();
    void outputsFollowLinksAlike_data();
    void outputsFollowLinksAlike();

private:
    // One temporary directory serves the whole test object, so every data row shares the files
    // named through path().
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

namespace {

// Every text field carries the id, so questions with different ids never give equal rows. The
// default answers are two options with the first marked right. For example, question(17) gives
// question "int x = 17;\n", notes "Because 17." and title "Title 17".
FixtureQuestion question(qint64 id, const QVariant &answers = QStringLiteral("# Yes<%RA%>\n# No\n"))
{
    FixtureQuestion q;
    q.id = id;
    q.question = QStringLiteral("int x = %1;\n").arg(id);
    q.qType = 0;
    q.answers = answers;
    q.notes = QStringLiteral("Because %1.").arg(id);
    q.title = QStringLiteral("Title %1").arg(id);
    q.textQuestion = QStringLiteral("Question %1?").arg(id);
    return q;
}

// Texts that YAML writers commonly get wrong.
const QStringList &awkwardTexts()
{
    // Each text fills all five text fields of one question in the awkward-text row. Any change the
    // dump-and-build round trip makes then shows up in bankRows' hex cells. The list covers empty
    // and whitespace-only text, YAML words such as null and ~, indicator characters, CR and CRLF
    // line ends, control characters and a character beyond the BMP.
    static const QStringList texts = {
        QStringLiteral("line one\nline two\n"),
        QStringLiteral("\tif (a)\n\t\treturn;\n"),
        QStringLiteral("windows\r\nline ends\r\n"),
        QStringLiteral("lone\rcarriage return"),
        QStringLiteral("trailing spaces   \nand tab\t\n"),
        QStringLiteral("   leading spaces\nsecond\n"),
        QStringLiteral("no final newline\nat all"),
        QStringLiteral("three final newlines\n\n\n"),
        QStringLiteral("\n\nleading empty lines\n"),
        QStringLiteral("\n"),
        QStringLiteral("  "),
        QStringLiteral(""),
        QStringLiteral("null"),
        QStringLiteral("~"),
        QStringLiteral("123"),
        QStringLiteral("- not a list"),
        QStringLiteral("# not a comment"),
        QStringLiteral("key: value"),
        QStringLiteral("'single' and \"double\" quotes"),
        QStringLiteral("back\\slash \\n not a newline"),
        QStringLiteral("caf\u00e9 \u2713 \U0001D11E"),
        QStringLiteral("control \x01 and \x7f and \u0085 next line"),
        QStringLiteral("# Yes<%RA%>\n  # indented\n#\n"),
        QStringLiteral("ends with a space "),
        QStringLiteral("|"),
        QStringLiteral("*alias &anchor !tag %directive @ `"),
        QStringLiteral("[flow] {map}, comma"),
    };
    return texts;
}

}   // namespace

// Each row pairs a bank with a snippet the dumped YAML must contain, which pins the dump's layout
// as well as its round trip.
void TestBankBuildDump::dumpThenBuildGivesSameRows_data()
{
    QTest::addColumn<FixtureBank>("bank");
    QTest::addColumn<QString>("expectedInDump");

    {
        // Ids out of order, one question twice in a test and in two tests.
        FixtureBank bank;
        bank.tests = {
            {5, QStringLiteral("Generics")}, {2, QStringLiteral("Iterators")}, {9, QStringLiteral("Delegates")}};
        bank.questions = {question(30), question(4), question(17)};
        bank.questions[1].qType = 1;
        // The (5, 17) link appears twice and the links are not in test-id order. The expected
        // snippet shows test 5 listing 17, 30, 17 in row order, duplicate kept.
        bank.links = {{5, 17}, {5, 30}, {5, 17}, {2, 4}, {2, 30}, {9, 30}};
        QTest::newRow("ids out of order, question linked twice")
            << bank << QStringLiteral("    questions:\n      - 17\n      - 30\n      - 17\n");
    }
    {
        FixtureBank bank;
        // QVariant() gives the test a NULL name. The question below mixes NULL fields with one
        // empty but non-NULL text, which bankRows' kind prefix tells apart.
        bank.tests = {{1, QVariant()}};
        FixtureQuestion q = question(3);
        q.question = QVariant();
        q.notes = QVariant();
        q.title = QVariant();
        q.textQuestion = QString();   // empty, not NULL
        // A NULL type must dump as "type: ~".
        q.qType = QVariant();
        FixtureQuestion other = question(4, QVariant());
        // Type 7 is neither of the types named single and multiple, so it has to survive as a
        // plain number.
        other.qType = 7;
        bank.questions = {q, other};
        bank.links = {{1, 3}, {1, 4}};
        QTest::newRow("nulls and other types") << bank << QStringLiteral("    type: ~\n");
    }
    {
        FixtureBank bank;
        bank.tests = {{1, QStringLiteral("Awkward: text")}};
        // Ids run from 100, one per awkward text, and each question is linked once to test 1.
        qint64 id = 100;
        for (const QString &text : awkwardTexts()) {
            FixtureQuestion q = question(id);
            q.question = text;
            q.answers = text;
            q.notes = text;
            q.title = text;
            q.textQuestion = text;
            bank.questions << q;
            bank.links << FixtureLink{1, id};
            ++id;
        }
        // The first awkward text, two lines with a final newline, is expected as a literal block
        // scalar.
        QTest::newRow("awkward text") << bank << QStringLiteral("    code: |\n      line one\n      line two\n");
    }
    {
        // Link rows that the nested form cannot give back: interleaved tests, a missing
        // question, a NULL question id, a link of no test.
        FixtureBank bank;
        bank.tests = {{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}};
        bank.questions = {question(10), question(11), question(12)};
        // Link (2, 11) sits between links of test 1, 99 names no question, QVariant() is a NULL
        // question id and 42 names no test. The expected snippet shows that links then come out as
        // a flat list of [test, question] pairs.
        bank.links = {{1, 10}, {2, 11}, {1, 12}, {1, 99}, {2, QVariant()}, {42, 10}};
        QTest::newRow("link rows as they are") << bank << QStringLiteral("links:\n  - [1, 10]\n  - [2, 11]\n");
    }
    // Even an empty bank dumps an explicit empty test list.
    QTest::newRow("empty bank") << FixtureBank{} << QStringLiteral("tests: []\n");
}

void TestBankBuildDump::dumpThenBuildGivesSameRows()
{
    QFETCH(FixtureBank, bank);
    QFETCH(QString, expectedInDump);
    QVERIFY(m_dir.isValid());
    const QString original = path(QStringLiteral("original.abs"));
    const QString source = path(QStringLiteral("dumped.yaml"));
    const QString rebuilt = path(QStringLiteral("rebuilt.abs"));
    // The rebuilt path is shared by all rows. Removing it first makes the later check that a
    // refused build wrote nothing hold for this row alone.
    QFile::remove(rebuilt);
    QString error;
    QVERIFY2(bank.write(original, &error), qPrintable(error));

    // With -o the dump goes only to the file, so stdout and stderr must both stay empty.
    const ToolRun dump = ToolRun::run({QStringLiteral("dump"), original, QStringLiteral("-o"), source});
    QCOMPARE(dump.err, QString());
    QCOMPARE(dump.exitCode, 0);
    QCOMPARE(dump.out, QString());
    QFile yaml(source);
    QVERIFY(yaml.open(QIODevice::ReadOnly));
    const QString dumped = QString::fromUtf8(yaml.readAll());
    QVERIFY2(dumped.contains(expectedInDump), qPrintable(dumped));

    // The source loads back into the same rows. build writes them only for a bank that check
    // passes; the others it refuses, and the rows are written here as build would write them.
    const SourceLoader::Result loaded = SourceLoader::loadFile(source);
    QVERIFY(loaded.errors.empty());
    // Whether check accepts the original bank decides whether build must succeed on its dump or
    // refuse it.
    const bool clean = ToolRun::run({QStringLiteral("check"), original}).exitCode == 0;
    const ToolRun build = ToolRun::run({QStringLiteral("build"), source, QStringLiteral("-o"), rebuilt});
    if (clean) {
        QCOMPARE(build.err, QString());
        QCOMPARE(build.exitCode, 0);
    } else {
        QCOMPARE(build.exitCode, 1);
        QVERIFY2(build.err.contains(QStringLiteral("found by check; no bank written")), qPrintable(build.err));
        QVERIFY(!QFileInfo::exists(rebuilt));
        // For a refused bank the loaded content is written directly, so the row comparison below
        // still tests dump and load.
        writeBankFile(loaded.content, rebuilt);
    }

    const QStringList before = bankRows(original);
    // The comparison goes byte for byte through hex cells, kinds and NULLs included; the trailing
    // sqlite_master rows compare the schemas too.
    QCOMPARE(bankRows(rebuilt), before);
    QVERIFY(before.size() >= 4);   // the schema rows at least

    // Dumping to stdout gives the same text.
    const ToolRun toStdout = ToolRun::run({QStringLiteral("dump"), original});
    QCOMPARE(toStdout.exitCode, 0);
    QCOMPARE(toStdout.out, dumped);
}

// The expected bank spells out the rows build must write: questions in source order, including
// those defined inside a test, with ids assigned to those given none.
void TestBankBuildDump::buildWritesSourceOrderAndAssignsIds()
{
    const QString source = path(QStringLiteral("order.yaml"));
    QVERIFY(writeTextFile(source,
                          QStringLiteral("questions:\n"
                                         "  - id: 20\n"
                                         "    type: single\n"
                                         "    answers: \"# a<%RA%>\\n# b\\n\"\n"
                                         "  - type: multiple\n"   // no id: 21 + ... assigned after the highest given id
                                         "    title: second\n"
                                         "    answers: \"# a<%RA%>\\n# b\\n\"\n"
                                         "  - id: 5\n"
                                         "    type: 1\n"
                                         "    answers: \"# a<%RA%>\\n# b\\n\"\n"
                                         "tests:\n"
                                         "  - name: later id\n"   // no id: gets 8
                                         "    questions:\n"
                                         "      - 30\n"   // defined further down, in place
                                         "      - 5\n"
                                         "      - 20\n"
                                         "      - 5\n"
                                         "  - id: 7\n"
                                         "    name: ~\n"
                                         "    questions:\n"
                                         "      - id: 30\n"
                                         "        type: single\n"
                                         "        text: in place\n"
                                         "        answers: \"# a<%RA%>\\n# b\\n\"\n"
                                         "      - type: single\n"   // in place, no id
                                         "        notes: last\n"
                                         "        answers: \"# a<%RA%>\\n# b\\n\"\n"
                                         "      - 20\n")));
    const QString built = path(QStringLiteral("order.abs"));
    const ToolRun build = ToolRun::run({QStringLiteral("build"), source, QStringLiteral("-o"), built});
    QCOMPARE(build.err, QString());
    QCOMPARE(build.exitCode, 0);

    FixtureBank expected;
    // The test without an id gets 8, one above the highest given test id, 7; "name: ~" becomes
    // NULL.
    expected.tests = {{8, QStringLiteral("later id")}, {7, QVariant()}};
    auto row = [](QVariant id, QVariant type) {
        FixtureQuestion q;
        q.id = id;
        q.qType = type;
        return q;
    };
    // Questions appear in source order: 20, the unnamed one, 5, then 30 and the unnamed one
    // defined inside test 7. The unnamed questions take 31 and 32, after the highest given id, 30.
    // "single" maps to 0, while "multiple" and the number 1 both map to 1.
    expected.questions = {row(20, 0), row(31, 1), row(5, 1), row(30, 0), row(32, 0)};
    for (FixtureQuestion &q : expected.questions)
        q.answers = QStringLiteral("# a<%RA%>\n# b\n");
    expected.questions[1].title = QStringLiteral("second");
    expected.questions[3].textQuestion = QStringLiteral("in place");
    expected.questions[4].notes = QStringLiteral("last");
    // Links follow each test's list order, duplicate 5 included. A question defined in place is
    // linked at its position in the list.
    expected.links = {{8, 30}, {8, 5}, {8, 20}, {8, 5}, {7, 30}, {7, 32}, {7, 20}};
    const QString expectedPath = path(QStringLiteral("order-expected.abs"));
    QString error;
    QVERIFY2(expected.write(expectedPath, &error), qPrintable(error));
    // Writing the expectation through FixtureBank and comparing bankRows checks ids, NULL fields
    // and link order in one comparison.
    QCOMPARE(bankRows(built), bankRows(expectedPath));
}

void TestBankBuildDump::sampleSurvivesDumpAndBuild()
{
    // The sample holds tabs, a padded question text, multi-line options and code.
    const QString sample =
        QDir(qEnvironmentVariable("KELVO_SOURCE_DIR")).filePath(QStringLiteral("samples/sample.yaml"));
    const QString first = path(QStringLiteral("sample-1.abs"));
    const QString dumped = path(QStringLiteral("sample-dumped.yaml"));
    const QString second = path(QStringLiteral("sample-2.abs"));
    // Build, dump, then build again: the two banks must match, which checks the dump of a real
    // source rather than a fixture.
    QCOMPARE(ToolRun::run({QStringLiteral("build"), sample, QStringLiteral("-o"), first}).exitCode, 0);
    QCOMPARE(ToolRun::run({QStringLiteral("dump"), first, QStringLiteral("-o"), dumped}).exitCode, 0);
    QCOMPARE(ToolRun::run({QStringLiteral("build"), dumped, QStringLiteral("-o"), second}).exitCode, 0);
    const QStringList rows = bankRows(first);
    // More than 36 rows keeps the check from passing on two nearly empty banks.
    QVERIFY(rows.size() > 36);
    QCOMPARE(bankRows(second), rows);
}

void TestBankBuildDump::failedBuildLeavesTargetUntouched_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expectedError");

    // A valid source whose first test holds question 1; cases append further test entries after
    // its tests list.
    const QByteArray good = "questions:\n  - id: 1\n    type: single\n    answers: \"# a<%RA%>\"\n"
                            "tests:\n  - id: 1\n    name: T\n    questions: [1]\n";
    // Exit code 2 marks a file that cannot be read as YAML or as UTF-8, and 1 marks readable
    // content with errors. Positions are file:line:column, counted from 1.
    QTest::newRow("not YAML") << QByteArray("questions:\n  - id: [1\n") << 2
                              << QStringLiteral("bad.yaml:3:1: not valid YAML");
    QTest::newRow("not UTF-8") << QByteArray("questions: []\ntests:\n  - name: caf\xe9\n") << 2
                               << QStringLiteral("bad.yaml:3:14: the file is not UTF-8 text");
    QTest::newRow("unknown key") << QByteArray("questions:\n  - id: 1\n    type: single\n    anwsers: x\n") << 1
                                 << QStringLiteral("bad.yaml:4:5: error: unknown key 'anwsers' in a question");
    QTest::newRow("duplicate question id")
        << QByteArray(good + "  - id: 2\n    name: U\n    questions:\n      - id: 1\n        type: multiple\n") << 1
        << QStringLiteral("bad.yaml:12:9: error: question 1: duplicate id");
    QTest::newRow("undefined question id")
        << QByteArray(good + "  - id: 2\n    name: U\n    questions: [1, 99]\n") << 1
        << QStringLiteral("bad.yaml:11:20: error: test 2: question id 99 is not defined in this source");
    QTest::newRow("no type") << QByteArray("questions:\n  - id: 1\n    text: x\n") << 1
                             << QStringLiteral("bad.yaml:2:5: error: the question has no type");
    QTest::newRow("bad type")
        << QByteArray("questions:\n  - id: 1\n    type: several\n") << 1
        << QStringLiteral(
               "bad.yaml:3:11: error: type (single, multiple or a number) must be an integer, not 'several'");
    // "tests: " takes seven columns, so "none" starts at column 8.
    QTest::newRow("text where a list belongs")
        << QByteArray("tests: none\n") << 1 << QStringLiteral("bad.yaml:1:8: error: 'tests' must be a list");
    // An empty file is a content error with exit 1, not a YAML error.
    QTest::newRow("empty file") << QByteArray() << 1 << QStringLiteral("bad.yaml:1:1: error: the source is empty");
    // Anchors, aliases and tags would change text without a word: "&&" makes "&" an anchor.
    QTest::newRow("anchor in a title")
        << QByteArray("questions:\n  - id: 1\n    type: single\n    title: && and & with side effects\n") << 1
        << QStringLiteral("bad.yaml:4:12: error: the anchor '&&': anchors, aliases and tags are not read in a source; "
                          "quote the text");
    // "    text: " takes ten columns, so the alias "*t" is at column 11.
    QTest::newRow("alias") << QByteArray("questions:\n  - id: 1\n    type: single\n    title: &t Hello\n    text: *t\n")
                           << 1 << QStringLiteral("bad.yaml:5:11: error: an alias ('*')");
    // "  - id: " takes eight columns, so "!!str" is at column 9; the message names the tag in its
    // expanded form.
    QTest::newRow("tag") << QByteArray("questions:\n  - id: !!str 1\n    type: single\n") << 1
                         << QStringLiteral("bad.yaml:2:9: error: the tag 'tag:yaml.org,2002:str'");
}

void TestBankBuildDump::failedBuildLeavesTargetUntouched()
{
    QFETCH(QByteArray, source);
    QFETCH(int, exitCode);
    QFETCH(QString, expectedError);

    // A private directory for each row, so the final listing holds only this row's files.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString goodSource = dir.filePath(QStringLiteral("good.yaml"));
    QVERIFY(writeTextFile(goodSource,
                          QStringLiteral("questions:\n  - id: 1\n    type: single\n    answers: \"# a<%RA%>\"\n"
                                         "tests:\n  - id: 1\n    name: T\n    questions: [1]\n")));
    const QString target = dir.filePath(QStringLiteral("db.abs"));
    // A good bank is built first, so the failing build has an existing target it must leave alone.
    QCOMPARE(ToolRun::run({QStringLiteral("build"), goodSource, QStringLiteral("-o"), target}).exitCode, 0);
    // The hash fingerprints the target's bytes, and comparing it later shows the failed build
    // changed none of them.
    const QByteArray before = fileSha256(target);
    QVERIFY(!before.isEmpty());

    const QString badSource = dir.filePath(QStringLiteral("bad.yaml"));
    QFile file(badSource);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(source);
    file.close();

    // Relative paths, so that the messages name the file as the author gave it.
    const ToolRun build = ToolRun::run(
        {QStringLiteral("build"), QStringLiteral("bad.yaml"), QStringLiteral("-o"), QStringLiteral("db.abs")},
        dir.path());
    QCOMPARE(build.exitCode, exitCode);
    QVERIFY2(build.err.contains(expectedError), qPrintable(build.err));
    QCOMPARE(build.out, QString());
    QCOMPARE(fileSha256(target), before);

    // A second failing build aims at a target that does not exist yet and must not create it.
    const ToolRun fresh = ToolRun::run(
        {QStringLiteral("build"), QStringLiteral("bad.yaml"), QStringLiteral("-o"), QStringLiteral("new.abs")},
        dir.path());
    QCOMPARE(fresh.exitCode, exitCode);
    // No half bank and no temporary file left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("bad.yaml"), QStringLiteral("db.abs"), QStringLiteral("good.yaml")}));
}

// The learner would meet each of these as a question the program cannot show or grade: build
// refuses them as check does, prints check's own lines and writes nothing.
void TestBankBuildDump::buildRefusesWhatCheckRejects_data()
{
    QTest::addColumn<QString>("answers");    // of question 2, in a '|' block
    QTest::addColumn<QString>("more");       // lines after the question's keys, or a second test
    QTest::addColumn<QString>("expected");   // a line of check's

    // A second test with an empty question list. A row's 'more' starting with "  - id" is taken as
    // a test entry.
    const QString test2 = QStringLiteral("  - id: 2\n    name: Empty\n    questions: []\n");
    QTest::newRow("two right options in single choice") << "# a<%RA%>\n# b<%RA%>"
                                                        << ""
                                                        << "error: question 2: single choice with 2 right options";
    QTest::newRow("empty number marker") << "# a<%RA%><%ENL=%>\n# b"
                                         << ""
                                         << "error: question 2: answers line 1: '<%ENL=%>'";
    // 1000 is one above the largest value, 999, that the box accepts.
    QTest::newRow("number outside 1 to 999") << "# a<%RA%><%ENL=1000%>\n# b"
                                             << ""
                                             << "expects 1000, which a box of 1 to 999 can never hold";
    QTest::newRow("option line without #") << "a<%RA%>\n# b"
                                           << ""
                                           << "error: question 2: answers line 1: text before the first option line";
    QTest::newRow("number marker without %>") << "# a<%RA%><%ENL=2\n# b"
                                              << ""
                                              << "error: question 2: answers line 1: number marker";
    QTest::newRow("unknown marker") << "# a<%ra%>\n# b"
                                    << ""
                                    << "'<%ra%>' is not a marker";
    QTest::newRow("test with no questions") << "# a<%RA%>\n# b" << test2 << "error: test 2: holds no questions";
    // These lines land under question 2's keys, at a question key's indentation.
    QTest::newRow("misspelt verify key") << "# a<%RA%>\n# b"
                                         << "    verify:\n      prnts: \"1\\n\"\n"
                                         << "'prnts'";
}

void TestBankBuildDump::buildRefusesWhatCheckRejects()
{
    QFETCH(QString, answers);
    QFETCH(QString, more);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString block;
    // Each answers line is indented six spaces to sit inside question 2's '|' block.
    for (const QString &line : answers.split(u'\n'))
        block += QStringLiteral("      %1\n").arg(line);
    // 'more' either extends question 2 or is a whole second test. A test entry has to follow the
    // "tests:" line, and anything else goes before it.
    const bool extraTest = more.startsWith(QLatin1String("  - id"));
    QVERIFY(writeTextFile(
        dir.filePath(QStringLiteral("bad.yaml")),
        QStringLiteral("questions:\n"
                       "  - id: 1\n    type: single\n    answers: |\n      # yes<%RA%>\n      # no\n"
                       "  - id: 2\n    type: single\n    code: |\n      Console.WriteLine(1);\n    answers: |\n")
            + block + (extraTest ? QString() : more)
            + QStringLiteral("tests:\n  - id: 1\n    name: T\n    questions: [1, 2]\n")
            + (extraTest ? more : QString())));

    const ToolRun check = ToolRun::run({QStringLiteral("check"), QStringLiteral("bad.yaml")}, dir.path());
    // check reports its findings on stdout and exits 1.
    QCOMPARE(check.exitCode, 1);
    QVERIFY2(check.out.contains(expected), qPrintable(check.out));

    const ToolRun build = ToolRun::run(
        {QStringLiteral("build"), QStringLiteral("bad.yaml"), QStringLiteral("-o"), QStringLiteral("db.abs")},
        dir.path());
    QCOMPARE(build.exitCode, 1);
    QCOMPARE(build.out, QString());
    // Everything build prints except its last summary line must equal check's output, line for
    // line.
    QStringList lines = build.err.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    // The summary counts the errors, for example "bad.yaml: 1 error(s) found by check; no bank
    // written".
    QVERIFY2(QRegularExpression(QStringLiteral("^bad.yaml: \\d+ error\\(s\\) found by check; no bank written$"))
                 .match(lines.takeLast())
                 .hasMatch(),
             qPrintable(build.err));
    QCOMPARE(lines, check.out.split(u'\n', Qt::SkipEmptyParts));
    // Only the source remains: no db.abs and no temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bad.yaml")});

    // Warnings alone do not stop it.
    QVERIFY(
        writeTextFile(dir.filePath(QStringLiteral("warned.yaml")),
                      QStringLiteral("questions:\n  - id: 1\n    type: single\n    answers: |\n      # only one<%RA%>\n"
                                     "  - id: 2\n    type: single\n    answers: |\n      # a\n      # b\n"
                                     "tests:\n  - id: 1\n    name: T\n    questions: [1]\n")));
    const ToolRun warned = ToolRun::run(
        {QStringLiteral("build"), QStringLiteral("warned.yaml"), QStringLiteral("-o"), QStringLiteral("db.abs")},
        dir.path());
    QCOMPARE(warned.err, QString());
    QCOMPARE(warned.exitCode, 0);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("db.abs"))));
}

// The macro expands to a main that runs every slot of TestBankBuildDump, including
// outputsFollowLinksAlike defined below it.
QTEST_GUILESS_MAIN(TestBankBuildDump)
// build and dump treat an output that is a symbolic link the same way: the file it points to
// is replaced and the link stays; a link to nothing is refused and stays as it was.
void TestBankBuildDump::outputsFollowLinksAlike_data()
{
    // Both commands take -o, so the same link checks run for each.
    QTest::addColumn<QString>("command");
    QTest::newRow("build") << QStringLiteral("build");
    QTest::newRow("dump") << QStringLiteral("dump");
}

void TestBankBuildDump::outputsFollowLinksAlike()
{
    QFETCH(QString, command);
    const QString source = path(command + QStringLiteral("-in.yaml"));
    QVERIFY(writeTextFile(source,
                          QStringLiteral("questions:\n  - id: 1\n    type: single\n    answers: \"# a<%RA%>\\n\"\n")));
    QString input = source;
    // dump reads a bank, so the YAML source is built into one first.
    if (command == QLatin1String("dump")) {
        input = path(QStringLiteral("dump-in.abs"));
        QCOMPARE(ToolRun::run({QStringLiteral("build"), source, QStringLiteral("-o"), input}).exitCode, 0);
    }
    const QString real = path(command + QStringLiteral("-real.out"));
    QVERIFY(writeTextFile(real, QStringLiteral("old")));
    const QString link = path(command + QStringLiteral("-link.out"));
    // The link points to real, which holds the three bytes "old".
    QVERIFY(QFile::link(real, link));

    const ToolRun run = ToolRun::run({command, input, QStringLiteral("-o"), link});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(link).isSymLink());
    // The link still points at the same target, so the command replaced the target's content and
    // not the link itself.
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
    QVERIFY(QFileInfo(real).size() > 3);   // the new content, not "old"

    const QString dangling = path(command + QStringLiteral("-dangling.out"));
    // The link points to a path that does not exist.
    QVERIFY(QFile::link(path(QStringLiteral("nowhere")), dangling));
    const ToolRun refused = ToolRun::run({command, input, QStringLiteral("-o"), dangling});
    // The command is refused with exit 2, the link stays a link, and its missing target is not
    // created.
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains(QStringLiteral("symlink to nothing")), qPrintable(refused.err));
    QVERIFY(QFileInfo(dangling).isSymLink());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("nowhere"))));
}

#include "tst_tool_build_dump.moc"
