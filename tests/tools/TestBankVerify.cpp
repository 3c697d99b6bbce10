// verify: each rule of a verify block against the real C# 2.0 compiler and runtime, the
// exit status, the summary, and what happens without the compiler.

#include "ToolRun.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

// Each slot runs its own checks, but rules and exitStatusAndSummary only read m_run. QtTest calls
// initTestCase before any other slot, so they check the output of that single verify run over the
// fixture.
class TestBankVerify : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rules_data();
    void rules();
    void exitStatusAndSummary();
    void buildSkipsVerifyBlocks();
    void withoutCompiler();
    void unreadableSource();

private:
    QString fixture() const;
    // Output and exit code of the one verify run over the copied fixture. It is filled once in
    // initTestCase, and the data-driven rules slot reads it once per row.
    ToolRun m_run;
};

// The fixture is found under the directory named by KELVO_SOURCE_DIR. buildSkipsVerifyBlocks,
// withoutCompiler and the --jobs check read it in place. initTestCase copies it first.
QString TestBankVerify::fixture() const
{
    return QDir(qEnvironmentVariable("KELVO_SOURCE_DIR")).filePath(QStringLiteral("tests/tools/fixtures/verify.yaml"));
}

void TestBankVerify::initTestCase()
{
    // One run for the whole fixture: each question costs a compilation.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(fixture(), dir.filePath(QStringLiteral("verify.yaml"))));
    // The run is given the relative name verify.yaml inside the temporary copy, so every finding
    // starts with "verify.yaml:" as the rows of rules_data expect. Working in the copy also lets
    // the check below see any file the run leaves behind.
    m_run = ToolRun::run({QStringLiteral("verify"), QStringLiteral("verify.yaml"), QStringLiteral("--jobs"),
                          QStringLiteral("2"), QStringLiteral("--verbose")},
                         dir.path());
    // Nothing is written beside the source.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("verify.yaml")});
}

void TestBankVerify::rules_data()
{
    QTest::addColumn<QString>("title");
    // An empty list means the question must produce no finding line at all.
    QTest::addColumn<QStringList>("expected");   // the finding lines for the question, in order

    // The question title serves as both the row name and the data, because rules finds a
    // question's lines by its title.
    const auto q = [](const char *title, QStringList lines) { QTest::newRow(title) << QString::fromUtf8(title) << lines; };
    q("compiles", {});
    q("fails with the named error", {});
    q("fails with another error than the named one",
      {QStringLiteral("verify.yaml:30:5: error: question \"fails with another error than the named one\": the code should "
                      "fail with CS0266, but the compiler reported CS0029 at line 1 of the code (Cannot implicitly convert "
                      "type `string' to `int')")});
    q("compiles though it should not",
      {QStringLiteral("verify.yaml:40:5: error: question \"compiles though it should not\": the code should not compile, but it does")});
    q("does not compile though it should",
      {QStringLiteral("verify.yaml:47:18: error: question \"does not compile though it should\": the code does not compile: "
                      "CS0029 at line 1 of the code: Cannot implicitly convert type `int' to `string'")});
    q("prints", {});
    q("prints something else",
      {QStringLiteral("verify.yaml:68:5: error: question \"prints something else\": expected output \"123\\n\" but the "
                      "program printed \"33\\n\"")});
    q("uses a C# 3.0 feature",
      {QStringLiteral("verify.yaml:76:7: error: question \"uses a C# 3.0 feature\": the code uses a feature that C# 2.0 "
                      "does not have: implicitly typed local variable (CS1644)")});
    q("uses a type .NET 2.0 does not have",
      {QStringLiteral("verify.yaml:87:7: error: question \"uses a type .NET 2.0 does not have\": the code uses HashSet (a "
                      "type of .NET 3.5), which .NET Framework 2.0 does not have")});
    q("right options match", {});
    q("right options differ from the marks",
      {QStringLiteral("verify.yaml:112:5: error: question \"right options differ from the marks\": verify makes option(s) 2 "
                      "right, but the answers mark option(s) 1 with <%RA%>")});
    q("the marked option is not the output",
      {QStringLiteral("verify.yaml:123:5: error: question \"the marked option is not the output\": the program printed "
                      "\"3\\n\", which is the caption of option(s) 1, but verify makes option(s) 2 right")});
    q("loops forever",
      {QStringLiteral("verify.yaml:132:5: error: question \"loops forever\": the program did not end within the time "
                      "limit of 5 seconds")});
    q("throws", {});
    q("members run by main", {});
    q("unknown key",
      {QStringLiteral("verify.yaml:167:7: error: question \"unknown key\": unknown key 'output' in verify (expected wrap, "
                      "main, compiles, error, prints, throws, right)")});
    // No finding is expected here because the run is not --strict. The question is only counted in
    // the summary as without a verify block.
    q("no verify block", {});
    q("later names only in comments, strings and own types", {});
    q("fails with the named error and on another line",
      {QStringLiteral("verify.yaml:204:5: error: question \"fails with the named error and on another line\": the code "
                      "should fail with CS0266 only, but the compiler also reported CS0029 at line 3 of the code (Cannot "
                      "implicitly convert type `int' to `string')")});
}

void TestBankVerify::rules()
{
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    QStringList lines;
    // The pattern includes the closing quote and colon, so one title cannot match a longer one
    // that starts with it. Without them, the title "fails with the named error" would also pick up
    // the lines of "fails with the named error and on another line".
    for (const QString &line : m_run.out.split(u'\n', Qt::SkipEmptyParts))
        if (line.contains(QStringLiteral("question \"%1\":").arg(title)))
            lines << line;
    QCOMPARE(lines, expected);
}

void TestBankVerify::exitStatusAndSummary()
{
    // Findings go to standard output and the summary to standard error. The counts follow
    // rules_data: 19 rows, of which 11 expect a finding, 7 expect none and have a block, and 1 is
    // "no verify block" (7 + 11 + 1 = 19). Any finding gives exit code 1.
    QCOMPARE(m_run.exitCode, 1);
    QCOMPARE(m_run.err.trimmed(),
             QStringLiteral("verify.yaml: 19 question(s): 7 verified, 11 failed, 1 without a verify block"));

    // A source whose every block holds passes.
    QTemporaryDir dir;
    // The first question's block holds: 2 * 21 prints 42, and option 1 is both marked and made
    // right. The second question has no block. The tests section lists both questions.
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("good.yaml")), QStringLiteral(
        "questions:\n  - title: ok\n    type: single\n    code: \"Console.Write(2 * 21);\"\n    answers: \"# 42<%RA%>\"\n"
        "    verify:\n      wrap: main\n      prints: \"42\"\n      right: [1]\n"
        "  - title: unproved\n    type: single\n    answers: \"# a<%RA%>\"\n"
        "tests:\n  - name: T\n    questions: [1, 2]\n")));
    const ToolRun run = ToolRun::run({QStringLiteral("verify"), QStringLiteral("good.yaml")}, dir.path());
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 0);

    // --strict: a question without a verify block is a finding.
    const ToolRun strict = ToolRun::run({QStringLiteral("verify"), QStringLiteral("good.yaml"), QStringLiteral("--strict")}, dir.path());
    QCOMPARE(strict.out, QStringLiteral("good.yaml:10:5: error: question \"unproved\": the question has no verify block\n"));
    QCOMPARE(strict.exitCode, 1);
}

void TestBankVerify::buildSkipsVerifyBlocks()
{
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("db.abs"));
    // Build is given the absolute fixture path. Dump then shows the question but neither a
    // "verify:" key nor CS0266 ending a line, which is how the fixture's expected error would
    // appear.
    const ToolRun build = ToolRun::run({QStringLiteral("build"), fixture(), QStringLiteral("-o"), bank});
    QCOMPARE(build.err, QString());
    QCOMPARE(build.exitCode, 0);
    const ToolRun dump = ToolRun::run({QStringLiteral("dump"), bank});
    QCOMPARE(dump.exitCode, 0);
    QVERIFY(dump.out.contains(QStringLiteral("fails with the named error")));
    QVERIFY(!dump.out.contains(QStringLiteral("verify:")));
    QVERIFY(!dump.out.contains(QStringLiteral("CS0266\n")));
}

void TestBankVerify::withoutCompiler()
{
    QTemporaryDir emptyBin;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PATH is set to an empty temporary directory, so no compiler can be found. Verify then exits
    // with 2 rather than 1 and prints no findings at all.
    env.insert(QStringLiteral("PATH"), emptyBin.path());
    const ToolRun run = ToolRun::run({QStringLiteral("verify"), fixture()}, QString(), env);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(QStringLiteral("install Debian's packages mono-mcs and mono-runtime")), qPrintable(run.err));
}

void TestBankVerify::unreadableSource()
{
    QTemporaryDir dir;
    // An unclosed flow sequence is not valid YAML. The error is still reported with the file name
    // as its prefix.
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("broken.yaml")), QStringLiteral("questions: [\n")));
    const ToolRun broken = ToolRun::run({QStringLiteral("verify"), QStringLiteral("broken.yaml")}, dir.path());
    QCOMPARE(broken.exitCode, 2);
    QVERIFY2(broken.err.startsWith(QStringLiteral("broken.yaml:")), qPrintable(broken.err));
    const ToolRun missing = ToolRun::run({QStringLiteral("verify"), QStringLiteral("missing.yaml")}, dir.path());
    QCOMPARE(missing.exitCode, 2);
    QCOMPARE(missing.err.trimmed(), QStringLiteral("missing.yaml: no such file"));
    // A job count of 0 is refused with exit code 2, the same code as an unreadable source.
    const ToolRun badJobs = ToolRun::run({QStringLiteral("verify"), fixture(), QStringLiteral("--jobs"), QStringLiteral("0")});
    QCOMPARE(badJobs.exitCode, 2);
}

QTEST_GUILESS_MAIN(TestBankVerify)
#include "TestBankVerify.moc"
