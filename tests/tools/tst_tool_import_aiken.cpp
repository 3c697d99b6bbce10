// import --format aiken: files in the shapes Aiken files come in are read as Moodle's
// qformat_aiken::readquestions() reads them (question/format/aiken/format.php), one test
// of single-choice questions named after the file or --test; a file with a line Moodle
// refuses gives each such line and writes nothing.

#include "ToolRun.h"

#include <source/SourceLoader.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// One expected single-choice question: its text, its option captions in file order, and right as
// the zero-based place of the right option (0 is A, 3 is D).
struct AikenQuestion
{
    QString text;
    QStringList options;
    int right = 0;
};
// Declared so that the list can be used as a QtTest data column.
Q_DECLARE_METATYPE(QList<AikenQuestion>)

class TestAikenImport : public QObject
{
    Q_OBJECT

private slots:
    void readsTheShapesOfAikenFiles_data();
    void readsTheShapesOfAikenFiles();
    void errorsNameTheirLinesAndNothingIsWritten();
    void theTestIsNamedByTheOption();
    void linesOfTheRules_data();
    void linesOfTheRules();
};

namespace {

// Copies a fixture from the source tree into the temporary directory and returns the path of the
// copy; the callers do not check the copy, so a missing fixture shows up only when the tool runs.
QString copyFixture(const QTemporaryDir &dir, const QString &fixture)
{
    const QString from =
        QDir(qEnvironmentVariable("KELVO_SOURCE_DIR")).filePath(QStringLiteral("tests/tools/fixtures/") + fixture);
    QFile::copy(from, dir.filePath(fixture));
    return dir.filePath(fixture);
}

// Rebuilds the answers text that the import should write, one "# caption" line for each option
// with <%RA%> after the right one; for options {"32", "64"} with right 0 this gives "# 32<%RA%>\n#
// 64\n".
QString answersText(const AikenQuestion &q)
{
    QString text;
    for (int i = 0; i < q.options.size(); ++i)
        text += QStringLiteral("# ") + q.options[i] + (i == q.right ? QStringLiteral("<%RA%>") : QString()) + u'\n';
    return text;
}

// The imported source's only test and its questions, in order.
void compareImport(const QString &yamlPath, const QString &testName, const QList<AikenQuestion> &expected)
{
    // Reads the output with the same SourceLoader that the tool's other commands use, so any
    // problem in the YAML it wrote appears in loaded.errors.
    const SourceLoader::Result loaded = SourceLoader::loadFile(yamlPath);
    QVERIFY(loaded.errors.empty());
    QCOMPARE(int(loaded.content.tests.size()), 1);
    QCOMPARE(loaded.content.tests.front().name.toString(), testName);
    QCOMPARE(int(loaded.content.questions.size()), expected.size());
    // There is one link for each question, and link i must point at the id of question i, so the
    // links follow the questions in order.
    QCOMPARE(int(loaded.content.links.size()), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QuestionRow &row = loaded.content.questions[size_t(i)];
        QCOMPARE(row.text.toString(), expected[i].text);
        QCOMPARE(row.qType.toLongLong(), 0);   // single choice
        QCOMPARE(row.answers.toString(), answersText(expected[i]));
        QCOMPARE(loaded.content.links[size_t(i)].questionId.toLongLong(), row.id.toLongLong());
    }
}

}   // namespace

// Each row names a fixture and the questions it must yield, in order; the test name is not a
// column because it comes from the fixture's file name.
void TestAikenImport::readsTheShapesOfAikenFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QList<AikenQuestion>>("expected");

    // Moodle's documentation shape: "A." or "A)" labels, a blank line between questions.
    QTest::newRow("labels with '.' and ')', blank lines")
        << QStringLiteral("aiken-docs-shape.txt")
        << QList<AikenQuestion>{
               {QStringLiteral("What does Console.WriteLine(7 / 2) print?"),
                {QStringLiteral("3"), QStringLiteral("3.5"), QStringLiteral("4"), QStringLiteral("7/2")},
                0},
               {QStringLiteral("Which keyword makes a class impossible to inherit from?"),
                {QStringLiteral("static"), QStringLiteral("sealed"), QStringLiteral("abstract"),
                 QStringLiteral("private")},
                1},
               {QStringLiteral("Which of these is a value type in C#?"),
                {QStringLiteral("string"), QStringLiteral("object"), QStringLiteral("int[]"),
                 QStringLiteral("DateTime"), QStringLiteral("All of these")},
                3}};
    // Saved by a Windows editor: a BOM, CR LF, tabs or nothing after the label, trailing
    // spaces, no blank lines, words after the ANSWER letter, HTML specials.
    QTest::newRow("BOM, CR LF, tabs, no blank lines")
        << QStringLiteral("aiken-crlf-bom-tabs.txt")
        << QList<AikenQuestion>{
               {QStringLiteral("What is the default value of a bool field?"),
                {QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("null")},
                0},
               {QStringLiteral("How many bits has an int?"), {QStringLiteral("32"), QStringLiteral("64")}, 0},
               {QStringLiteral("Which operator compares two values for equality & identity of <T>?"),
                {QStringLiteral("=="), QStringLiteral("="), QStringLiteral("Equals & <T> \"quoted\"")},
                0}};
}

// The import must be silent and exit with 0; then check --strict on its output must also be
// silent, so that what was written needs no change before use.
void TestAikenImport::readsTheShapesOfAikenFiles()
{
    QFETCH(QString, fixture);
    QFETCH(QList<AikenQuestion>, expected);
    QTemporaryDir dir;
    copyFixture(dir, fixture);
    const ToolRun run = ToolRun::run({QStringLiteral("import"), fixture, QStringLiteral("--format"),
                                      QStringLiteral("aiken"), QStringLiteral("-o"), QStringLiteral("out.yaml")},
                                     dir.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // completeBaseName removes only the last suffix: "aiken-docs-shape.txt" gives the test name
    // "aiken-docs-shape".
    compareImport(dir.filePath(QStringLiteral("out.yaml")), QFileInfo(fixture).completeBaseName(), expected);

    // What it wrote builds, and check finds nothing to say.
    const ToolRun check =
        ToolRun::run({QStringLiteral("check"), QStringLiteral("out.yaml"), QStringLiteral("--strict")}, dir.path());
    QCOMPARE(check.err, QString());
    QCOMPARE(check.exitCode, 0);
}

// Before the run, out.yaml is written with a marker line; reading the same bytes afterwards shows
// that a failing import leaves an existing output file untouched.
void TestAikenImport::errorsNameTheirLinesAndNothingIsWritten()
{
    QTemporaryDir dir;
    copyFixture(dir, QStringLiteral("aiken-errors.txt"));
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("out.yaml")), QStringLiteral("kept: as it was\n")));
    // This test uses -f, the short form of --format, so both spellings are exercised across the
    // tests.
    const ToolRun run =
        ToolRun::run({QStringLiteral("import"), QStringLiteral("aiken-errors.txt"), QStringLiteral("-f"),
                      QStringLiteral("aiken"), QStringLiteral("-o"), QStringLiteral("out.yaml")},
                     dir.path());
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    const QStringList expected{
        QStringLiteral("aiken-errors.txt:1: option 'A) an option before any question' stands before any question line"),
        QStringLiteral("aiken-errors.txt:2: 'ANSWER: A' stands before any question line"),
        QStringLiteral(
            "aiken-errors.txt:5: the question of line 3 has 1 option(s); a multiple-choice question needs at "
            "least two (option lines begin with a capital letter and ')' or '.')"),
        QStringLiteral(
            "aiken-errors.txt:6: the question has no 'ANSWER:' line before line 7, which Aiken reads as the next "
            "question (a question's text is one line)"),
        QStringLiteral("aiken-errors.txt:14: 'ANSWER: C' names no option of the question of line 11: it has 2, A to B"),
        QStringLiteral("aiken-errors.txt:18: 'ANSWER: b' names no option of the question of line 15: it has 2, A to B"),
        QStringLiteral("aiken-errors.txt:19: the question has no 'ANSWER:' line before the end of the file"),
        QStringLiteral("aiken-errors.txt: 7 error(s); nothing written")};
    QCOMPARE(lines, expected);
    // Exit code 2 means nothing was written; the GIFT and Moodle XML test uses 1 for an import
    // that skipped some questions but wrote the rest.
    QCOMPARE(run.exitCode, 2);
    QFile out(dir.filePath(QStringLiteral("out.yaml")));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), QByteArray("kept: as it was\n"));
}

// --test sets the name of the one test that an Aiken import creates. The other two formats refuse
// it, and export refuses aiken because the format can only be read.
void TestAikenImport::theTestIsNamedByTheOption()
{
    QTemporaryDir dir;
    copyFixture(dir, QStringLiteral("aiken-docs-shape.txt"));
    const ToolRun run =
        ToolRun::run({QStringLiteral("import"), QStringLiteral("aiken-docs-shape.txt"), QStringLiteral("-f"),
                      QStringLiteral("aiken"), QStringLiteral("--test"), QStringLiteral("C#: Grundlagen 1"),
                      QStringLiteral("-o"), QStringLiteral("out.yaml")},
                     dir.path());
    QCOMPARE(run.err, QString());
    const SourceLoader::Result loaded = SourceLoader::loadFile(dir.filePath(QStringLiteral("out.yaml")));
    // The name holds a ':' and a '#', yet it reads back unchanged, so the writer quotes whatever
    // YAML would otherwise read differently.
    QCOMPARE(loaded.content.tests.front().name.toString(), QStringLiteral("C#: Grundlagen 1"));

    // GIFT and Moodle XML name their tests by their categories.
    const ToolRun gift =
        ToolRun::run({QStringLiteral("import"), QStringLiteral("aiken-docs-shape.txt"), QStringLiteral("-f"),
                      QStringLiteral("gift"), QStringLiteral("--test"), QStringLiteral("x")},
                     dir.path());
    // --test with -f gift is refused with exit 2 before anything is imported, and the message says
    // that the option belongs to Aiken files.
    QCOMPARE(gift.exitCode, 2);
    QVERIFY2(gift.err.contains(QLatin1String("--test names the test of an Aiken file")), qPrintable(gift.err));
    // Aiken is read, not written.
    const ToolRun exported = ToolRun::run(
        {QStringLiteral("export"), QStringLiteral("out.yaml"), QStringLiteral("-f"), QStringLiteral("aiken")},
        dir.path());
    // Exit 2 with a message that lists the formats export does accept.
    QCOMPARE(exported.exitCode, 2);
    QVERIFY2(exported.err.contains(QLatin1String("unknown format 'aiken' (expected gift or moodle-xml)")),
             qPrintable(exported.err));
}

// Each row is the full text of a file written as x.txt. A row whose expectation starts with
// "x.txt" is an error row, and the text is what stderr must begin with; otherwise it holds the
// first question's captions joined by '|', with '*' after the right one.
void TestAikenImport::linesOfTheRules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("firstCaptions");   // the first question's captions ("*" right), or the first error
    // The rules of qformat_aiken::readquestions(), line by line.
    QTest::newRow("a line shorter than two bytes is passed by")
        << QStringLiteral("Q?\nA) a\nB\nB) b\nANSWER: B\n") << QStringLiteral("a|b*");
    // "A)a" has no space after its label and "B.  b  " has extra spaces, yet the captions come out
    // as "a" and "b".
    QTest::newRow("the label's space is optional, the rest trimmed")
        << QStringLiteral("Q?\nA)a\nB.  b  \nANSWER: A\n") << QStringLiteral("a*|b");
    QTest::newRow("a lower-case label is no option: a new question")
        << QStringLiteral("Q?\na) a\nb) b\nANSWER: A\n")
        << QStringLiteral("x.txt:1: the question has no 'ANSWER:' line before line 2, which Aiken reads as the next "
                          "question (a question's text is one line)");
    QTest::newRow("'Answer:' is no ANSWER line")
        << QStringLiteral("Q?\nA) a\nB) b\nAnswer: A\n")
        << QStringLiteral("x.txt:1: the question has no 'ANSWER:' line before line 4, which Aiken reads as the next "
                          "question (a question's text is one line)");
    // The answer letter picks an option by its place, whatever its label: under labels C and A,
    // "ANSWER: B" marks the second option, giving "c|a*".
    QTest::newRow("the letter counts places, not labels")
        << QStringLiteral("Q?\nC) c\nA) a\nANSWER: B\n") << QStringLiteral("c|a*");
    // An empty file gives an error with no line number, since no line exists to name.
    QTest::newRow("an empty file")
        << QString()
        << QStringLiteral("x.txt: no question found (a question line, its option lines 'A) ...', then 'ANSWER: A')");
    // A caption that holds <%RA%> is skipped, because it would read as a right-answer marker. That
    // leaves no question, so the run takes the error branch below: exit 2 and no out.yaml.
    QTest::newRow("a caption holding the answers markup")
        << QStringLiteral("Q?\nA) a<%RA%>\nB) b\nANSWER: B\n") << QStringLiteral("x.txt:1: skipped question 'Q?'");
}

// Writes the row's text as x.txt and imports it. An error row must exit with 2, start stderr with
// the expected text and leave no out.yaml; any other row must run silently and give the expected
// captions for its first question.
void TestAikenImport::linesOfTheRules()
{
    QFETCH(QString, file);
    QFETCH(QString, firstCaptions);
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("x.txt")), file));
    const ToolRun run = ToolRun::run({QStringLiteral("import"), QStringLiteral("x.txt"), QStringLiteral("-f"),
                                      QStringLiteral("aiken"), QStringLiteral("-o"), QStringLiteral("out.yaml")},
                                     dir.path());
    if (firstCaptions.startsWith(QLatin1String("x.txt"))) {
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(firstCaptions), qPrintable(run.err));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.yaml"))));
        return;
    }
    QCOMPARE(run.err, QString());
    const SourceLoader::Result loaded = SourceLoader::loadFile(dir.filePath(QStringLiteral("out.yaml")));
    QStringList captions;
    // mid(2) removes the leading "# " of each answers line, and the marker becomes '*', so "#
    // a<%RA%>" turns into "a*".
    for (const QString &line : loaded.content.questions.front().answers.toString().split(u'\n', Qt::SkipEmptyParts))
        captions << line.mid(2).replace(QLatin1String("<%RA%>"), QLatin1String("*"));
    QCOMPARE(captions.join(u'|'), firstCaptions);
}

QTEST_GUILESS_MAIN(TestAikenImport)
#include "tst_tool_import_aiken.moc"
