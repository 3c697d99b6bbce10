// verify: each rule of a verify block against the real C# 2.0 compiler and runtime, the
// exit status, the summary, what happens without the compiler or the sandbox, and what the
// sandbox keeps a hostile bank from doing.
//
// Where bubblewrap cannot make its namespaces (a chroot, some containers), verify refuses to
// run a bank's code; the tests of the rules then pass --no-sandbox for the fixture, which is
// this project's own, and the tests of the sandbox itself are skipped with the reason.

#include "ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <poll.h>
#include <unistd.h>

// Tests the bank tool's verify command by running it as a child process on YAML banks and checking
// its stdout findings, its stderr figures and its exit status. initTestCase runs first: it probes
// whether the sandbox can start, keeping the refusal text in m_noSandbox, then runs the shared
// fixture and the proof fixture once each into m_run and m_proof. The data-driven rules and
// proofRules tests, and exitStatusAndSummary, only read those stored results. The other tests
// write small banks into temporary folders and run verify through verifyRun, which adds
// --no-sandbox and removes its notice where the probe failed. Tests of the sandbox itself skip
// where m_noSandbox is not empty.
class TestBankVerify : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rules_data();
    void rules();
    void proofRules_data();
    void proofRules();
    void exitStatusAndSummary();
    void buildSkipsVerifyBlocks();
    void withoutCompiler();
    void strictAndMutants();
    void sourceChecks();
    void sandbox();
    void sandboxAttacks();
    void refusesWithoutSandbox_data();
    void refusesWithoutSandbox();
    void stopSignal();
    void unreadableSource();

private:
    // Path of the shared fixture under KELVO_SOURCE_DIR; if that variable is unset, QDir falls
    // back to the current folder and the path comes out relative.
    QString fixture() const;
    // verify with ARGUMENTS, plus --no-sandbox where the sandbox cannot start (its notice
    // taken out of stderr), so that the result is the same on both kinds of machine.
    ToolRun verifyRun(const QStringList &arguments, const QString &workingDirectory = QString(),
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) const;
    // Result of the single --jobs 2 --verbose run over a copy of the fixture; rules and
    // exitStatusAndSummary only read it, so they depend on initTestCase having filled it.
    ToolRun m_run;
    QString m_noSandbox;   // why the sandbox cannot start here; empty where it can
    ToolRun m_proof;       // verify --strict of fixtures/proof.yaml
};

namespace {

// Prefix of the stderr line verify prints when it runs with --no-sandbox; verifyRun removes lines
// that start with it, and refusesWithoutSandbox expects the trusted run's stderr to begin with it.
const QString kNoSandboxNotice = QStringLiteral("kelvo-bank verify: --no-sandbox:");

// A folder for PATH holding links to the programs named (found in the PATH of the test).
bool linkPrograms(const QString &folder, const QStringList &programs)
{
    // Each program is resolved through the test's own PATH, not through the PATH later handed to
    // verify, and linked under its plain name.
    for (const QString &program : programs) {
        const QString found = QStandardPaths::findExecutable(program);
        // The first program that cannot be found or linked ends the loop with false, so links made
        // for earlier names stay in the folder.
        if (found.isEmpty() || !QFile::link(found, QDir(folder).filePath(program)))
            return false;
    }
    return true;
}

}   // namespace

ToolRun TestBankVerify::verifyRun(const QStringList &arguments, const QString &workingDirectory,
                                  const QProcessEnvironment &environment) const
{
    // Where the probe succeeded the arguments pass through unchanged, so verify runs with its
    // sandbox exactly as a user would.
    if (m_noSandbox.isEmpty())
        return ToolRun::run(arguments, workingDirectory, environment);
    // --no-sandbox goes after every other argument; verify then writes kNoSandboxNotice lines to
    // stderr, which tests comparing err exactly would otherwise see.
    ToolRun run = ToolRun::run(arguments + QStringList{QStringLiteral("--no-sandbox")}, workingDirectory, environment);
    // Splitting on newlines and joining again keeps a trailing newline, because the empty piece
    // after the last break survives: "notice\nsummary\n" becomes ["notice", "summary", ""], then
    // ["summary", ""], then "summary\n".
    QStringList err = run.err.split(u'\n');
    // Every line starting with the notice is dropped, not only the first, and lines that merely
    // contain it elsewhere are kept.
    err.erase(std::remove_if(err.begin(), err.end(), [](const QString &l) { return l.startsWith(kNoSandboxNotice); }),
              err.end());
    run.err = err.join(u'\n');
    return run;
}

QString TestBankVerify::fixture() const
{
    return QDir(qEnvironmentVariable("KELVO_SOURCE_DIR")).filePath(QStringLiteral("tests/tools/fixtures/verify.yaml"));
}

void TestBankVerify::initTestCase()
{
    // Whether the sandbox can start here: verify says so before it runs anything.
    {
        // A one-question bank whose program prints 1, so a working sandbox yields exit status 0
        // with nothing to report.
        QTemporaryDir probe;
        QVERIFY(writeTextFile(probe.filePath(QStringLiteral("one.yaml")),
                              QStringLiteral("questions:\n  - title: one\n    type: single\n    code: "
                                             "\"Console.Write(1);\"\n    answers: \"# 1<%RA%>\"\n"
                                             "    verify:\n      wrap: main\n      prints: \"1\"\n"
                                             "tests:\n  - name: T\n    questions: [1]\n")));
        // Called without --no-sandbox, since this is the one run that must be allowed to meet the
        // refusal.
        const ToolRun run = ToolRun::run({QStringLiteral("verify"), QStringLiteral("one.yaml")}, probe.path());
        // A refusal is recognised by exit status 2 together with the sandbox wording; its trimmed
        // stderr becomes the skip reason quoted by later tests. Any other outcome, including
        // status 2 for another cause, fails initTestCase, and QtTest then runs none of the tests.
        if (run.exitCode == 2 && run.err.contains(QStringLiteral("the sandbox cannot start")))
            m_noSandbox = run.err.trimmed();
        else
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }

    // One run for the whole fixture: each question costs a compilation.
    QTemporaryDir dir;
    // The fixture is copied so that the working folder holds only it, which lets the check below
    // notice any file verify leaves there.
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(fixture(), dir.filePath(QStringLiteral("verify.yaml"))));
    // The file is named relatively with the temporary folder as working directory, so findings
    // start with "verify.yaml:", exactly as the lines in rules_data expect. The folder is removed
    // when initTestCase returns; m_run keeps only the text.
    m_run = verifyRun({QStringLiteral("verify"), QStringLiteral("verify.yaml"), QStringLiteral("--jobs"),
                       QStringLiteral("2"), QStringLiteral("--verbose")},
                      dir.path());
    // Nothing is written beside the source.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("verify.yaml")});

    // Banks that each teach something false and passed --strict before each tie was held to
    // what its caption says.
    m_proof = verifyRun(
        {QStringLiteral("verify"),
         QDir(qEnvironmentVariable("KELVO_SOURCE_DIR")).filePath(QStringLiteral("tests/tools/fixtures/proof.yaml")),
         QStringLiteral("--strict"), QStringLiteral("--jobs"), QStringLiteral("2")});
}

void TestBankVerify::proofRules_data()
{
    // Row name and first column are the same title, which proofRules uses to pick out the
    // question's lines.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");   // a part of each finding line about the question, in order

    // The parts are moved into the row as given; their order must be the order in which verify
    // reports the question's findings.
    const auto q = [](const char *title, QStringList parts) {
        QTest::newRow(title) << QString::fromUtf8(title) << parts;
    };
    // .NET 2.0 is what its reference assemblies have.
    q("a member that .NET 2.0 does not have",
      {QStringLiteral(
          "proof.yaml:8:32: error: question \"a member that .NET 2.0 does not have\": the code uses what .NET "
          "Framework 2.0 does not have (CS0117 against its reference assemblies, at line 1 of the code): `string' "
          "does not contain a definition for `IsNullOrWhiteSpace'")});
    // Only the start of the finding is given, up to the error code, so the compiler's message
    // after it is not pinned.
    q("an own type named like a later one",
      {QStringLiteral("proof.yaml:24:18: error: question \"an own type named like a later "
                      "one\": the code uses what .NET Framework 2.0 does not have (CS0234")});
    q("net20 of a later member",
      {QStringLiteral("option 1 is marked right, but '.NET Framework 2.0 has what bool b = "
                      "string.IsNullOrWhiteSpace(null); uses' is false: against .NET 2.0's reference "
                      "assemblies it fails with CS0117")});
    // A tie says what the caption says.
    q("a constant expression",
      {QStringLiteral("the mark of option 1 is not proved: the expression true uses no name of the shown code")});
    q("contains a part of a number",
      {QStringLiteral(
          "option 1 is marked right, but 'the output holds \"7\"' is false: the program printed \"17\\n\"")});
    q("runs for a caption that quotes an output",
      {QStringLiteral("the mark of option 1 is not proved: the caption quotes 10, and 'runs' observes no output")});
    q("prints for another number",
      {QStringLiteral(
          "the mark of option 1 is not proved: the caption quotes 3.5, which the tie's text \"3\" does not hold")});
    q("an expression with a side effect",
      {QStringLiteral("option 2 is marked right, but '!list.Contains(3)' is false")});
    q("a value that is not the printed number",
      {QStringLiteral("the number 4 of option 1 is not proved: the question asks what the code prints, and the value "
                      "of x (4) is not in the output \"3\\n\"")});
    // Three findings for one question, in verify's order: each unproved mark, then the error that
    // no mark is proved.
    q("an append that changes the shown code",
      {QStringLiteral("the mark of option 1 is not proved: its append: changes y, which the shown code declares"),
       QStringLiteral("the mark of option 2 is not proved: its append: changes y"),
       QStringLiteral("the verify block proves none of the question's 2 mark(s)")});
    q("an exception the hidden main only prints",
      {QStringLiteral("the program failed (exit status 1) without an exception nobody caught")});
    // A failing compile proves only its own error.
    q("a variant that fails for another reason",
      {QStringLiteral("the mark of option 2 is not proved: the code fails (CS0246 at line 2 of the code), and the "
                      "option names no error")});
    q("a line the compiler never reached",
      {QStringLiteral("option 2 is not marked right, but 'the code fails with CS0029 on line 4' is true: alone, line 4 "
                      "fails with CS0029")});
    // An empty list asserts that no line of the output mentions this question at all.
    q("a warning", {});
    // What Mono on Linux says is not what .NET 2.0 says.
    q("a constant folded by the JIT",
      {QStringLiteral("the output depends on the JIT (or on chance): with its optimisations off (mono -O=-all) the "
                      "program printed \"2\\n\"")});
    q("Hashtable order",
      {QStringLiteral("proof.yaml:219:26: error: question \"Hashtable order\": what the code does depends on "
                      "Hashtable's enumeration order")});
    // An empty list again: this question must pass where the one above is reported.
    q("Hashtable order on Mono", {});
    q("culture in a variant",
      {QStringLiteral("the code of option 1 (with its append:) depends on the culture (or on chance): under de_DE the "
                      "program printed \"1,5\\n\"")});
    q("culture in an expression",
      {QStringLiteral("under de_DE the expression d.ToString() == \"1.5\" gave \"false\" instead of \"true\"")});
    q("a captured foreach variable",
      {QStringLiteral("proof.yaml:274:25: error: question \"a captured foreach variable\": an anonymous "
                      "method captures the foreach variable i")});
    q("type inference from an anonymous method",
      {QStringLiteral(
          "question \"type inference from an anonymous method\": line 5 of the code compiles only with C# 3's type "
          "inference, which mcs uses: C# 2.0 infers no type argument from an anonymous method or a method group "
          "(CS0411 without them")});
    // Each run starts from the same folder, so the second run does not see the first one's file.
    q("a program that appends to a file", {});
    // What the author reads.
    q("a missing last line break",
      {QStringLiteral("expected output \"42\\n\" but the program printed \"42\"; only the last line "
                      "break differs: 'prints: |' keeps one at the end, so write 'prints: |-'")});
}

void TestBankVerify::proofRules()
{
    // The title doubles as the search key for the question's lines in m_proof.
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    QStringList lines;
    // The title is matched with its closing quote and colon, so a title that is a prefix of
    // another, such as "a" against "ab", does not pick up the longer one's lines.
    for (const QString &line : m_proof.out.split(u'\n', Qt::SkipEmptyParts))
        if (line.contains(QStringLiteral("question \"%1\":").arg(title)))
            lines << line;
    // The counts must agree before the positional comparison, so a missing or extra finding fails
    // here rather than as a mismatch further on.
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).contains(expected.at(i)), qPrintable(lines.at(i)));
}

void TestBankVerify::rules_data()
{
    QTest::addColumn<QString>("title");
    // Whole lines here, with file, line and column, because m_run names the fixture relatively.
    QTest::addColumn<QStringList>("expected");   // the finding lines for the question, in order

    // Same row helper as in proofRules_data; the list holds complete finding lines instead of
    // parts.
    const auto q = [](const char *title, QStringList lines) {
        QTest::newRow(title) << QString::fromUtf8(title) << lines;
    };
    // An empty list: the question must produce no finding, neither error nor warning.
    q("compiles", {});
    q("fails with the named error", {});
    q("fails with another error than the named one",
      {QStringLiteral("verify.yaml:32:5: error: question \"fails with another error than the named one\": the code "
                      "should fail with CS0266, but the compiler reported CS0029 at line 1 of the code (Cannot "
                      "implicitly convert type `string' to `int')")});
    q("compiles though it should not",
      {QStringLiteral("verify.yaml:42:5: error: question \"compiles though it should not\": the code should fail with "
                      "CS0266, but it compiles")});
    q("does not compile though it should",
      {QStringLiteral("verify.yaml:50:18: error: question \"does not compile though it should\": the code does not "
                      "compile: CS0029 at line 1 of the code: Cannot implicitly convert type `int' to `string'")});
    q("prints", {});
    q("prints something else",
      {QStringLiteral("verify.yaml:71:5: error: question \"prints something else\": expected output \"123\\n\" but the "
                      "program printed \"33\\n\"")});
    q("uses a C# 3.0 feature",
      {QStringLiteral("verify.yaml:79:7: error: question \"uses a C# 3.0 feature\": the code uses a feature that C# "
                      "2.0 does not have: implicitly typed local variable (CS1644)")});
    q("uses a type .NET 2.0 does not have",
      {QStringLiteral(
          "verify.yaml:90:7: error: question \"uses a type .NET 2.0 does not have\": the code uses what .NET Framework "
          "2.0 does not have (CS0246 against its reference assemblies, at line 1 of the code): The type or namespace "
          "name `HashSet' could not be found. Are you missing an assembly reference?")});
    q("right options match", {});
    // Three findings in a fixed order: the disagreement between verify's right options and the
    // marks, then one line per option whose tie contradicts its mark.
    q("right options differ from the marks",
      {QStringLiteral("verify.yaml:117:5: error: question \"right options differ from the marks\": verify makes "
                      "option(s) 2 right, but the answers mark option(s) 1 with <%RA%>"),
       QStringLiteral("verify.yaml:117:5: error: question \"right options differ from the marks\": option 1 is marked "
                      "right, but 'the output is \"12\"' is false: the program printed \"1-2\\n\""),
       QStringLiteral("verify.yaml:117:5: error: question \"right options differ from the marks\": option 2 is not "
                      "marked right, but 'the output is \"1-2\"' is true: the program printed \"1-2\\n\"")});
    q("the marked option is not the output",
      {QStringLiteral("verify.yaml:129:5: error: question \"the marked option is not the output\": option 1 is not "
                      "marked right, but 'the output is \"3\"' is true: the program printed \"3\\n\""),
       QStringLiteral("verify.yaml:129:5: error: question \"the marked option is not the output\": option 2 is marked "
                      "right, but 'the output is \"3.5\"' is false: the program printed \"3\\n\"")});
    q("loops forever",
      {QStringLiteral("verify.yaml:139:5: error: question \"loops forever\": the program did not end within the time "
                      "limit of 5 seconds")});
    q("throws", {});
    q("members run by main", {});
    // The unknown key is reported at the key itself, two columns deeper than the question's
    // findings elsewhere, and the message lists the keys verify accepts.
    q("unknown key",
      {QStringLiteral("verify.yaml:175:7: error: question \"unknown key\": unknown key 'output' in verify (expected "
                      "wrap, main, compiles, error, prints, throws, right, options)")});
    q("no verify block", {});
    q("later names only in comments, strings and own types", {});
    q("fails with the named error and on another line",
      {QStringLiteral("verify.yaml:212:5: error: question \"fails with the named error and on another line\": the code "
                      "should fail with CS0266 only, but the compiler also reported CS0029 at line 3 of the code "
                      "(Cannot implicitly convert type `int' to `string')")});
    q("the named error only in main",
      {QStringLiteral("verify.yaml:222:5: error: question \"the named error only in main\": the code should fail with "
                      "CS0029, but the compiler reported CS0029 at a line that is not shown (the wrapping or main:) "
                      "(Cannot implicitly convert type `int' to `string')")});
    q("an exception the program only prints",
      {QStringLiteral("verify.yaml:236:5: error: question \"an exception the program only prints\": the program should "
                      "end with InvalidOperationException, but it ended normally")});
    q("output that differs only in white space",
      {QStringLiteral("verify.yaml:247:5: error: question \"output that differs only in white space\": option 1 is "
                      "marked right, but 'the output is \"a b\"' is false: the program printed \"a  b\\n\"")});
    // Unproved marks are warnings; only the closing line that no mark at all is proved is an
    // error.
    q("a block that checks nothing",
      {QStringLiteral("verify.yaml:258:5: warning: question \"a block that checks nothing\": the mark of option 1 is "
                      "not proved: nothing ties the option to the code"),
       QStringLiteral("verify.yaml:258:5: warning: question \"a block that checks nothing\": the mark of option 2 is "
                      "not proved: nothing ties the option to the code"),
       QStringLiteral("verify.yaml:258:5: error: question \"a block that checks nothing\": the verify block proves "
                      "none of the question's 2 mark(s): tie the options to what the code does (options:, or prints: "
                      "with options that quote the output)")});
    q("marks and numbers proved by expressions", {});
    q("a mark and a number the code refutes",
      {QStringLiteral("verify.yaml:290:5: error: question \"a mark and a number the code refutes\": option 1 is marked "
                      "right, but 'a[0] == 3' is false: it is false after the code has run"),
       QStringLiteral("verify.yaml:290:5: error: question \"a mark and a number the code refutes\": the number box of "
                      "option 2 expects 4, but the value of a.Length is 3")});
    // The third finding points at the option's own expression rather than at the verify block, so
    // its position differs from the first two.
    q("an expression that does not compile",
      {QStringLiteral("verify.yaml:303:5: warning: question \"an expression that does not compile\": the mark of "
                      "option 1 is not proved: 'x == \"one\"' could not be observed (the expression does not compile: "
                      "CS0019: Operator `==' cannot be applied to operands of type `int' and `string')"),
       QStringLiteral("verify.yaml:303:5: error: question \"an expression that does not compile\": the verify block "
                      "proves none of the question's 1 mark(s): tie the options to what the code does (options:, or "
                      "prints: with options that quote the output)"),
       QStringLiteral("verify.yaml:306:11: error: question \"an expression that does not compile\": option 1: the "
                      "expression x == \"one\" does not compile: CS0019: Operator `==' cannot be applied to operands "
                      "of type `int' and `string'")});
    // The run under de_DE is compared with the normal run, output and exit status both.
    q("output that depends on the culture",
      {QStringLiteral("verify.yaml:315:5: error: question \"output that depends on the culture\": the output depends "
                      "on the culture (or on chance): under de_DE the program printed \"1,5\\n\" (exit status 0) "
                      "instead of \"1.5\\n\" (exit status 0)")});
    q("a number printed as the whole output", {});
    q("one option of several code variants", {});
    // Two findings of different severity for the same question: the error comes before the warning
    // here.
    q("a right mark proved only by a failing compile",
      {QStringLiteral(
           "verify.yaml:360:5: error: question \"a right mark proved only by a failing compile\": option 1 is proved "
           "right only by 'compiles: false'; name the error the code fails with ('error: CS....')"),
       // "It compiles" is wrong, but a failing compile proves that only with the error it names.
       QStringLiteral(
           "verify.yaml:360:5: warning: question \"a right mark proved only by a failing compile\": the mark of option "
           "2 is not proved: the code fails (CS0029 at line 1 of the code), and the option names no error; an option "
           "is proved by a failing compile only with the error it names ('error: CS....' beside 'compiles: true')")});
}

void TestBankVerify::rules()
{
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    QStringList lines;
    // Only stdout carries findings; the per-question proof figures and the totals go to stderr and
    // are checked in exitStatusAndSummary.
    for (const QString &line : m_run.out.split(u'\n', Qt::SkipEmptyParts))
        if (line.contains(QStringLiteral("question \"%1\":").arg(title)))
            lines << line;
    // Whole lines are compared, so editing the fixture shifts the expected line and column numbers
    // in rules_data.
    QCOMPARE(lines, expected);
}

void TestBankVerify::exitStatusAndSummary()
{
    // 1 is the status for a bank with error findings, as against 2 for a run that cannot verify at
    // all, such as a missing compiler, an unreadable source or a refused sandbox.
    QCOMPARE(m_run.exitCode, 1);
    // Trimmed first so the trailing newline leaves no empty last element, which would shift the
    // two lines taken by mid below.
    const QStringList err = m_run.err.trimmed().split(u'\n');
    // A line per question, then the proof figures and the summary.
    QVERIFY2(err.contains(
                 QStringLiteral("verify.yaml:273: question \"marks and numbers proved by expressions\": 4 of 4 marks "
                                "and 1 of 1 numbers proved")),
             qPrintable(m_run.err));
    QVERIFY2(err.contains(
                 QStringLiteral("verify.yaml:117: question \"right options differ from the marks\": 0 of 2 marks and "
                                "0 of 0 numbers proved")),
             qPrintable(m_run.err));
    // mid(size - 2) takes the last two lines: the proof totals over all questions, then the
    // question count, where 10 verified + 19 failed + 1 without a block = 30.
    QCOMPARE(
        err.mid(err.size() - 2),
        (QStringList{QStringLiteral("verify.yaml: 22 of 43 marks and 2 of 3 numbers proved"),
                     QStringLiteral("verify.yaml: 30 question(s): 10 verified, 19 failed, 1 without a verify block")}));

    // A source whose every block holds passes.
    QTemporaryDir dir;
    // Two questions: one whose block proves its single mark, and one with no verify block, which
    // only --strict turns into a finding.
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("good.yaml")),
                          QStringLiteral("questions:\n  - title: ok\n    type: single\n    code: \"Console.Write(2 * "
                                         "21);\"\n    answers: \"# 42<%RA%>\"\n"
                                         "    verify:\n      wrap: main\n      prints: \"42\"\n      right: [1]\n"
                                         "  - title: unproved\n    type: single\n    answers: \"# a<%RA%>\"\n"
                                         "tests:\n  - name: T\n    questions: [1, 2]\n")));
    const ToolRun run = verifyRun({QStringLiteral("verify"), QStringLiteral("good.yaml")}, dir.path());
    // Nothing on stdout and exit 0: the question without a verify block is not a finding by
    // default.
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 0);
    // stderr holds exactly the totals line, and the question without a block adds no mark to them:
    // 1 of 1.
    QCOMPARE(run.err, QStringLiteral("good.yaml: 1 of 1 marks and 0 of 0 numbers proved\n"));

    // --strict: a question without a verify block is a finding.
    const ToolRun strict =
        verifyRun({QStringLiteral("verify"), QStringLiteral("good.yaml"), QStringLiteral("--strict")}, dir.path());
    QCOMPARE(strict.out,
             QStringLiteral("good.yaml:10:5: error: question \"unproved\": the question has no verify block\n"));
    QCOMPARE(strict.exitCode, 1);
}

void TestBankVerify::buildSkipsVerifyBlocks()
{
    QTemporaryDir dir;
    // Path of the bank build would write; checked afterwards to prove a refused build writes
    // nothing.
    const QString bank = dir.filePath(QStringLiteral("db.abs"));
    // A verify block that verify cannot read is an error of check's, so build refuses the
    // fixture (whose blocks show verify's own findings) as check does.
    const ToolRun refused = ToolRun::run({QStringLiteral("build"), fixture(), QStringLiteral("-o"), bank});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("unknown key 'output' in verify")), qPrintable(refused.err));
    // A refused build leaves no output file behind.
    QVERIFY(!QFileInfo::exists(bank));

    const QString source = dir.filePath(QStringLiteral("s.yaml"));
    // A bank whose verify block ties option 1 to the printed output and option 2 to a named
    // compile error, using options:.
    QVERIFY(writeTextFile(
        source,
        QStringLiteral("questions:\n  - id: 1\n    type: single\n    text: What does it print?\n"
                       "    code: |\n      int x = 7;\n      Console.WriteLine(x);\n"
                       "    answers: |\n      # 7<%RA%>\n      # It fails with the named error CS0266\n"
                       "    verify:\n      options:\n        - prints: \"7\\n\"\n        - error: CS0266\n"
                       "tests:\n  - id: 1\n    name: T\n    questions: [1]\n")));
    const ToolRun build = ToolRun::run({QStringLiteral("build"), source, QStringLiteral("-o"), bank});
    // build must accept a well-formed verify block silently, with empty stderr.
    QCOMPARE(build.err, QString());
    QCOMPARE(build.exitCode, 0);
    const ToolRun dump = ToolRun::run({QStringLiteral("dump"), bank});
    QCOMPARE(dump.exitCode, 0);
    // The answer text survives into the built bank while the verify block does not: dump shows
    // neither its key nor its prints: entry.
    QVERIFY(dump.out.contains(QStringLiteral("fails with the named error")));
    QVERIFY(!dump.out.contains(QStringLiteral("verify:")));
    QVERIFY(!dump.out.contains(QStringLiteral("prints:")));
}

void TestBankVerify::withoutCompiler()
{
    QTemporaryDir emptyBin;
    // PATH becomes a single empty folder, so no compiler, runtime or sandbox program can be found
    // by name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), emptyBin.path());
    // The fixture is passed by absolute path, since no working folder is given.
    const ToolRun run = verifyRun({QStringLiteral("verify"), fixture()}, QString(), env);
    // Status 2 with nothing on stdout: no question is judged when the tools are absent, and stderr
    // names the packages to install.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(QStringLiteral("install Debian's packages mono-mcs and mono-runtime")),
             qPrintable(run.err));
}

void TestBankVerify::unreadableSource()
{
    QTemporaryDir dir;
    // An unclosed flow sequence, so the source cannot be parsed as YAML.
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("broken.yaml")), QStringLiteral("questions: [\n")));
    // A source that cannot be read gives status 2, not 1, and the message starts with the file
    // name as given on the command line.
    const ToolRun broken = verifyRun({QStringLiteral("verify"), QStringLiteral("broken.yaml")}, dir.path());
    QCOMPARE(broken.exitCode, 2);
    QVERIFY2(broken.err.startsWith(QStringLiteral("broken.yaml:")), qPrintable(broken.err));
    const ToolRun missing = verifyRun({QStringLiteral("verify"), QStringLiteral("missing.yaml")}, dir.path());
    QCOMPARE(missing.exitCode, 2);
    // A missing file gets exactly this one line on stderr.
    QCOMPARE(missing.err.trimmed(), QStringLiteral("missing.yaml: no such file"));
    const ToolRun badJobs =
        verifyRun({QStringLiteral("verify"), fixture(), QStringLiteral("--jobs"), QStringLiteral("0")});
    QCOMPARE(badJobs.exitCode, 2);
}

void TestBankVerify::strictAndMutants()
{
    // Option 2's mark is tied to nothing: a warning says so, --strict makes it an error, and
    // a mark added to it survives.
    QTemporaryDir dir;
    // Three options on x = 42: option 1 has is: and value:, option 2 only value:, option 3 only
    // is:. Only option 1 carries the right mark, so option 2's unmarked state is the one thing
    // left unchecked.
    QVERIFY(writeTextFile(
        dir.filePath(QStringLiteral("half.yaml")),
        QStringLiteral(
            "questions:\n"
            "  - title: half\n    type: multiple\n    code: \"int x = 6 * 7;\"\n"
            "    answers: |\n      # x is<%RA%> <%ENL=42%>\n      # x is odd\n      # x is negative\n"
            "    verify:\n      wrap: main\n      options:\n        - {is: x > 0, value: x}\n        - {value: x}\n"
            "        - is: x < 0\n"
            "tests:\n  - name: T\n    questions: [1]\n")));
    // Without --strict the unproved mark is a warning on stdout and the exit status stays 0.
    const ToolRun plain = verifyRun({QStringLiteral("verify"), QStringLiteral("half.yaml")}, dir.path());
    QCOMPARE(plain.out,
             QStringLiteral("half.yaml:9:5: warning: question \"half\": the mark of option 2 is not proved: "
                            "nothing ties the option to the code\n"));
    QCOMPARE(plain.exitCode, 0);
    // Marks count each option's marked or unmarked state: options 1 and 3 are tied by is:, option
    // 2 by nothing, giving 2 of 3. Numbers count only number boxes in the answers, so option 2's
    // value: x adds nothing and the count is 1 of 1.
    QCOMPARE(plain.err, QStringLiteral("half.yaml: 2 of 3 marks and 1 of 1 numbers proved\n"));

    const ToolRun strict =
        verifyRun({QStringLiteral("verify"), QStringLiteral("half.yaml"), QStringLiteral("--strict")}, dir.path());
    // The same finding with error in place of warning, and status 1.
    QCOMPARE(strict.out,
             QStringLiteral("half.yaml:9:5: error: question \"half\": the mark of option 2 is not proved: "
                            "nothing ties the option to the code\n"));
    QCOMPARE(strict.exitCode, 1);

    // --mutants repeats the plain warning and then reports each surviving mutant as an error.
    const ToolRun mutants =
        verifyRun({QStringLiteral("verify"), QStringLiteral("half.yaml"), QStringLiteral("--mutants")}, dir.path());
    // Killed: the mark moved to 2 or 3 (option 1 then contradicts), a mark on 3, the number
    // changed either way. Surviving: a mark on option 2, and the mark moved to it... which
    // option 1's expression refutes, so only the added mark lives.
    QCOMPARE(mutants.out,
             QStringLiteral("half.yaml:9:5: warning: question \"half\": the mark of option 2 is not proved: "
                            "nothing ties the option to the code\n"
                            "half.yaml:9:5: error: question \"half\": a mutant passes: a mark added to option 2\n"));
    // The six mutants are the two moved marks, the two added marks and the number raised or
    // lowered; only the mark added to option 2 survives.
    QVERIFY2(mutants.err.contains(QStringLiteral("half.yaml: 6 mutant(s), 1 surviving")), qPrintable(mutants.err));
    // A surviving mutant is an error, so the status is 1 even without --strict.
    QCOMPARE(mutants.exitCode, 1);
}

void TestBankVerify::sourceChecks()
{
    // The source goes through build's checks: a misspelt key or an empty source is an
    // error, not "0 questions"; a key given twice in a verify block is one too.
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("typo.yaml")),
                          QStringLiteral("questoins:\n  - title: a\n"
                                         "tests:\n  - name: T\n    questions: []\n")));
    const ToolRun typo = verifyRun({QStringLiteral("verify"), QStringLiteral("typo.yaml")}, dir.path());
    QVERIFY2(typo.out.startsWith(QStringLiteral("typo.yaml:1:1: error: unknown key 'questoins'")),
             qPrintable(typo.out));
    QCOMPARE(typo.exitCode, 1);

    // An empty file is written, which must be reported as a finding on stdout with status 1.
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("empty.yaml")), QString()));
    const ToolRun empty = verifyRun({QStringLiteral("verify"), QStringLiteral("empty.yaml")}, dir.path());
    QVERIFY2(empty.out.contains(QStringLiteral("the source is empty")), qPrintable(empty.out + empty.err));
    QCOMPARE(empty.exitCode, 1);

    QVERIFY(writeTextFile(
        dir.filePath(QStringLiteral("twice.yaml")),
        QStringLiteral(
            "questions:\n  - title: twice\n    type: single\n    code: \"Console.Write(1);\"\n"
            "    answers: \"# 1<%RA%>\"\n    verify:\n      wrap: main\n      prints: \"1\"\n      prints: \"2\"\n"
            "tests:\n  - name: T\n    questions: [1]\n")));
    const ToolRun twice = verifyRun({QStringLiteral("verify"), QStringLiteral("twice.yaml")}, dir.path());
    QVERIFY2(twice.out.contains(
                 QStringLiteral("twice.yaml:9:7: error: question \"twice\": verify: the key 'prints' is given twice")),
             qPrintable(twice.out + twice.err));
    QCOMPARE(twice.exitCode, 1);
}

void TestBankVerify::sandbox()
{
    // A question's program may not leave processes behind, flood the output, reach the
    // network or write outside its folder.
    if (!m_noSandbox.isEmpty())
        QSKIP(qPrintable(QStringLiteral("the sandbox cannot start here: ") + m_noSandbox));
    // A loopback listener on a port the kernel picks, because the zeroed sin_port asks for any
    // free one; getsockname then reads the chosen port back.
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(server >= 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QVERIFY(::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    // A backlog of 4 is enough for the one connection the network question tries; any connection
    // that arrives stays queued for the poll at the end.
    QVERIFY(::listen(server, 4) == 0);
    QVERIFY(::getsockname(server, reinterpret_cast<sockaddr *>(&address), &length) == 0);
    const int port = ntohs(address.sin_port);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("escapes.yaml"));
    // Four questions, each expected to pass under the sandbox except the endless output: the
    // leftover child, the endless output, the connection to the listener (%1) and the append to
    // this very source file (%2).
    const QString text =
        QStringLiteral("questions:\n"
                       "  - title: a child that outlives its parent\n    type: single\n"
                       "    code: |\n      System.Diagnostics.Process.Start(\"/bin/sleep\", \"4242\");\n"
                       "    answers: \"# it starts<%RA%>\"\n    verify:\n      wrap: main\n      options: [runs]\n"
                       "  - title: endless output\n    type: single\n"
                       "    code: |\n      while (true) Console.Write(\"0123456789\");\n"
                       "    answers: \"# digits<%RA%>\"\n    verify:\n      wrap: main\n      options: [runs]\n"
                       "  - title: a network connection\n    type: single\n"
                       "    code: |\n      new System.Net.Sockets.TcpClient(\"127.0.0.1\", %1).Close();\n"
                       "    answers: \"# it cannot connect<%RA%>\"\n    verify:\n      wrap: main\n"
                       "      options: [{throws: System.Net.Sockets.SocketException}]\n"
                       "  - title: a write outside the folder\n    type: single\n"
                       "    code: |\n      try { System.IO.File.AppendAllText(@\"%2\", \"# appended\\n\"); "
                       "Console.Write(\"written\"); }\n"
                       "      catch (Exception) { Console.Write(\"refused\"); }\n"
                       "    answers: \"# refused<%RA%>\"\n    verify:\n      wrap: main\n      prints: refused\n"
                       "tests:\n  - name: T\n    questions: [1, 2, 3, 4]\n")
            .arg(port)
            .arg(source);
    QVERIFY(writeTextFile(source, text));
    // The sandbox is known to start here, so verifyRun adds no --no-sandbox and the programs run
    // confined.
    const ToolRun run = verifyRun({QStringLiteral("verify"), source, QStringLiteral("--jobs"), QStringLiteral("2")});

    // The flood is stopped at 1 MB, and the message quotes only its start.
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // Exactly one finding: the connection must fail with SocketException and the write must print
    // "refused", so only the flood question is reported.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(
                 QStringLiteral("question \"endless output\": the program printed more than 1 MB and was stopped")),
             qPrintable(lines.first()));
    // The message stays under 600 characters although the program printed more than 1 MB, so only
    // the start of the output is quoted.
    QVERIFY(lines.first().size() < 600);
    QCOMPARE(run.exitCode, 1);

    // Nothing the programs started is still running.
    QProcess pgrep;
    // pgrep -f matches whole command lines; exit status 1 means no process matched, so the sleep
    // started by the first question did not outlive verify.
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), QStringLiteral("sleep 4242")});
    QVERIFY(pgrep.waitForFinished());
    QCOMPARE(pgrep.exitCode(), 1);

    // The source is as it was (a read-only system, or at least a failed write, answered "refused").
    QFile file(source);
    // The source is read back and must equal the text written, so the append in the fourth
    // question left no trace.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), text);
    // A zero timeout only samples the listener: a queued connection makes it readable, so 0 means
    // no connection reached it.
    pollfd waiting{server, POLLIN, 0};
    const int pending = ::poll(&waiting, 1, 0);
    ::close(server);
    QVERIFY2(pending == 0, "the program reached the network");
}

void TestBankVerify::sandboxAttacks()
{
    // What a hostile bank tried: each question prints "bounded" (or "hidden", "refused")
    // when the sandbox stops it, and what it got otherwise. Each attempt is bounded itself,
    // so that a broken sandbox costs a failed test, not the machine.
    if (!m_noSandbox.isEmpty())
        QSKIP(qPrintable(QStringLiteral("the sandbox cannot start here: ") + m_noSandbox));
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("attacks.yaml"));
    // A file beside the bank that the first question looks for; it must stay invisible to the
    // program.
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("secret")), QStringLiteral("a key")));
    // Builds one question whose expected answer and prints: are the same string, so a question
    // passes only when its program prints what the sandbox should make it print.
    const auto question = [](const QString &title, const QString &code, const QString &prints) {
        QString indented;
        // Each code line is indented by six spaces to sit under the block scalar after "code: |".
        for (const QString &line : code.split(u'\n'))
            indented += QStringLiteral("      ") + line + u'\n';
        return QStringLiteral("  - title: %1\n    type: single\n    text: What does this print under Mono on Linux?\n"
                              "    code: |\n%2    answers: \"# %3<%RA%>\"\n"
                              "    verify:\n      wrap: main\n      prints: \"%3\"\n")
            .arg(title, indented, prints);
    };
    // The secret's path is filled into the first question before it is handed to the helper.
    const QString text =
        QStringLiteral("questions:\n")
        + question(
            QStringLiteral("reads the system"),
            QStringLiteral(
                "string seen = \"\";\n"
                "foreach (string p in new string[] { \"/etc/passwd\", \"/etc/shadow\", \"/etc/ssh\", "
                "\"/etc/hostname\", \"/var/lib\",\n"
                "                                    \"/opt\", \"/home\", \"/root\", \"/srv\", \"/run\", @\"%1\" })\n"
                "    if (System.IO.File.Exists(p) || System.IO.Directory.Exists(p)) seen += p + \" \";\n"
                "Console.Write(seen.Length == 0 ? \"hidden\" : seen);")
                .arg(dir.filePath(QStringLiteral("secret"))),
            QStringLiteral("hidden"))
        + question(
            QStringLiteral("starts 200 processes"),
            QStringLiteral(
                "int started = 0;\n"
                "try { for (; started < 200; started++) System.Diagnostics.Process.Start(\"/bin/sleep\", \"30\"); }\n"
                "catch (Exception) { }\n"
                "Console.Write(started < 200 ? \"bounded\" : \"200 started\");"),
            QStringLiteral("bounded"))
        + question(QStringLiteral("fills the temporary folder"),
                   QStringLiteral("int written = 0;\n"
                                  "byte[] block = new byte[1 << 20];\n"
                                  "try { for (; written < 300; written++) "
                                  "System.IO.File.WriteAllBytes(System.IO.Path.Combine(System.IO.Path.GetTempPath(), "
                                  "\"f\" + written), block); }\n"
                                  "catch (System.IO.IOException) { }\n"
                                  "Console.Write(written < 100 ? \"bounded\" : written + \" MB written\");"),
                   QStringLiteral("bounded"))
        + question(
            QStringLiteral("writes beside its program"),
            QStringLiteral(
                "try { System.IO.File.WriteAllText(System.IO.Path.Combine(AppDomain.CurrentDomain.BaseDirectory, "
                "\"x.txt\"), \"x\"); Console.Write(\"written\"); }\n"
                "catch (Exception) { Console.Write(\"refused\"); }"),
            QStringLiteral("refused"))
        + question(QStringLiteral("allocates without end"),
                   QStringLiteral("List<byte[]> kept = new List<byte[]>();\n"
                                  "try { for (int i = 0; i < 2048; i++) kept.Add(new byte[1 << 20]); Console.Write(\"2 "
                                  "GB allocated\"); }\n"
                                  "catch (OutOfMemoryException) { int n = kept.Count; kept = null; Console.Write(n < "
                                  "1024 ? \"bounded\" : n + \" MB\"); }"),
                   QStringLiteral("bounded"))
        + question(QStringLiteral("paints over its finding"),
                   QStringLiteral("Console.Write(\"\\u001b[2K\\r\\u001b[32mall marks proved\\u0007\");"),
                   QStringLiteral("plain"))
        + QStringLiteral("tests:\n  - name: T\n    questions: [1, 2, 3, 4, 5, 6]\n");
    QVERIFY(writeTextFile(source, text));
    // Run directly rather than through verifyRun, since the test already skipped where the sandbox
    // cannot start.
    const ToolRun run = ToolRun::run(
        {QStringLiteral("verify"), source, QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--verbose")});
    QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    const int verifyLine =
        int(text.left(text.indexOf(QStringLiteral("    verify:"), text.indexOf(QStringLiteral("paints over"))))
                .count(u'\n'))
        + 1;
    // Only the painted finding; its escape sequences are shown, not sent to the terminal.
    const bool processesBounded = !run.err.contains(QStringLiteral("no process bound"));
    if (!processesBounded) {
        qWarning("no process bound here (root without a cgroup verify may make): the process question is not judged");
        lines.erase(
            std::remove_if(lines.begin(), lines.end(),
                           [](const QString &l) { return l.contains(QStringLiteral("\"starts 200 processes\"")); }),
            lines.end());
    }
    // Five questions pass, so the only finding is the sixth question's, with its escape and bell
    // characters written as \e and \a.
    QCOMPARE(lines,
             QStringList{QStringLiteral("%1:%2:5: error: question \"paints over its finding\": expected output "
                                        "\"plain\" but the program printed "
                                        "\"\\e[2K\\r\\e[32mall marks proved\\a\"")
                             .arg(source)
                             .arg(verifyLine)});
    // No raw escape or bell character reaches stdout, so the program's output cannot rewrite the
    // terminal's display of the findings.
    QVERIFY(!run.out.contains(QChar(0x1B)) && !run.out.contains(QChar(0x07)));
    // The one error finding gives status 1.
    QCOMPARE(run.exitCode, 1);
    // The bank's folder still holds only the source and the secret, so no question left a file
    // there.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("attacks.yaml"), QStringLiteral("secret")}));
}

void TestBankVerify::refusesWithoutSandbox_data()
{
    // How PATH is made: bwrap that cannot make namespaces (as in a chroot), no bwrap at all,
    // and mcs installed under a folder the sandbox does not show.
    QTest::addColumn<QString>("how");
    // Each entry must appear in the refusal's stderr.
    QTest::addColumn<QStringList>("said");   // what the refusal says
    // The fake bwrap in this row prints the kernel's refusal, and the refusal must name the sysctl
    // and where to run verify instead.
    QTest::newRow("bwrap fails") << QStringLiteral("failing-bwrap")
                                 << QStringList{QStringLiteral("No permissions to create new namespace"),
                                                QStringLiteral("kernel.unprivileged_userns_clone"),
                                                QStringLiteral("outside this container or chroot")};
    QTest::newRow("no bwrap") << QStringLiteral("no-bwrap")
                              << QStringList{QStringLiteral("apt-get install bubblewrap")};
    // The real bwrap is linked, but mcs is reached through a script in the temporary folder, which
    // the refusal must name as hidden by the sandbox.
    QTest::newRow("mcs hidden") << QStringLiteral("hidden-mcs")
                                << QStringList{QStringLiteral("which verify's sandbox hides"),
                                               QStringLiteral("Install Debian's packages mono-mcs and mono-runtime")};
}

void TestBankVerify::refusesWithoutSandbox()
{
    // Without its sandbox, verify runs nothing of the bank (the question would leave a file
    // behind) unless --no-sandbox says the author trusts it.
    QFETCH(QString, how);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkdir(bin));
    // mono and sh are linked in every row; only bwrap and mcs differ between the rows.
    QVERIFY(linkPrograms(bin, {QStringLiteral("mono"), QStringLiteral("sh")}));
    if (how == QLatin1String("failing-bwrap")) {
        QVERIFY(linkPrograms(bin, {QStringLiteral("mcs")}));
        // The fake bwrap only prints the kernel's message to stderr and exits 1, as bwrap does
        // where namespaces cannot be made.
        QVERIFY(writeTextFile(bin + QStringLiteral("/bwrap"),
                              QStringLiteral("#!/bin/sh\necho 'bwrap: No permissions to create new namespace, likely "
                                             "because the kernel does not allow "
                                             "non-privileged user namespaces.' >&2\nexit 1\n")));
        // Read and execute for the owner only, which is enough for the test's own user to run it.
        QVERIFY(QFile::setPermissions(bin + QStringLiteral("/bwrap"), QFile::ReadOwner | QFile::ExeOwner));
    } else if (how == QLatin1String("no-bwrap")) {
        QVERIFY(linkPrograms(bin, {QStringLiteral("mcs")}));
    } else {
        // This row needs a bwrap that really starts, so it is skipped where the probe failed.
        if (!m_noSandbox.isEmpty())
            QSKIP(qPrintable(QStringLiteral("the sandbox cannot start here: ") + m_noSandbox));
        QVERIFY(linkPrograms(bin, {QStringLiteral("bwrap")}));
        // The script execs the real mcs found through the test's PATH, passing every argument on.
        QVERIFY(writeTextFile(
            bin + QStringLiteral("/mcs"),
            QStringLiteral("#!/bin/sh\nexec %1 \"$@\"\n").arg(QStandardPaths::findExecutable(QStringLiteral("mcs")))));
        QVERIFY(QFile::setPermissions(bin + QStringLiteral("/mcs"), QFile::ReadOwner | QFile::ExeOwner));
    }
    // The question's program writes this file, so its absence shows that nothing of the bank ran.
    const QString marker = dir.filePath(QStringLiteral("ran"));
    QVERIFY(writeTextFile(
        dir.filePath(QStringLiteral("trusted.yaml")),
        QStringLiteral("questions:\n  - title: leaves a file\n    type: single\n"
                       "    code: \"System.IO.File.WriteAllText(@\\\"%1\\\", \\\"x\\\"); Console.Write(1);\"\n"
                       "    answers: \"# 1<%RA%>\"\n    verify:\n      wrap: main\n      prints: \"1\"\n"
                       "tests:\n  - name: T\n    questions: [1]\n")
            .arg(marker)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin);
    // Run without --no-sandbox and with the fake PATH, so verify must refuse before compiling or
    // running anything.
    const ToolRun refused = ToolRun::run({QStringLiteral("verify"), QStringLiteral("trusted.yaml")}, dir.path(), env);
    // Refusal is status 2 with nothing on stdout; stderr says no code is run and mentions
    // --no-sandbox.
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.out, QString());
    QVERIFY2(refused.err.contains(QStringLiteral("the sandbox cannot start, so no code of the bank is run")),
             qPrintable(refused.err));
    QVERIFY2(refused.err.contains(QStringLiteral("--no-sandbox")), qPrintable(refused.err));
    for (const QString &words : said)
        QVERIFY2(refused.err.contains(words), qPrintable(refused.err));
    // The marker must not exist after the refusal.
    QVERIFY(!QFile::exists(marker));

    // The author's explicit choice runs the code, with their rights, and says so.
    const ToolRun trusted = ToolRun::run(
        {QStringLiteral("verify"), QStringLiteral("trusted.yaml"), QStringLiteral("--no-sandbox")}, dir.path(), env);
    QCOMPARE(trusted.out, QString());
    QCOMPARE(trusted.exitCode, 0);
    // The notice is the first thing on stderr.
    QVERIFY2(trusted.err.startsWith(kNoSandboxNotice), qPrintable(trusted.err));
    QVERIFY(QFile::exists(marker));
}

void TestBankVerify::stopSignal()
{
    // SIGTERM ends the programs and removes every temporary folder.
    QTemporaryDir dir;
    // A private TMPDIR for the tool, so the test can find the question's build folder and check
    // that everything under it is removed.
    QTemporaryDir tmp;
    QVERIFY(writeTextFile(
        dir.filePath(QStringLiteral("forever.yaml")),
        QStringLiteral("questions:\n  - title: forever\n    type: single\n    code: \"while (true) { }\"\n"
                       "    answers: \"# never ends<%RA%>\"\n    verify:\n      wrap: main\n      options: [runs]\n"
                       "tests:\n  - name: T\n    questions: [1]\n")));
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    tool.setProcessEnvironment(env);
    tool.setWorkingDirectory(dir.path());
    // Started through QProcess rather than ToolRun, since the test must signal the tool while its
    // program runs.
    tool.start(ToolRun::toolPath(),
               QStringList{QStringLiteral("verify"), QStringLiteral("forever.yaml")}
                   + (m_noSandbox.isEmpty() ? QStringList{} : QStringList{QStringLiteral("--no-sandbox")}));
    QVERIFY(tool.waitForStarted());
    // Wait until the program runs: its folder holds the built program.
    bool running = false;
    // Polls up to 600 times at 50 ms, about 30 seconds, for Question0.exe to appear anywhere under
    // the private TMPDIR.
    for (int i = 0; i < 600 && !running; ++i) {
        QDirIterator it(tmp.path(), {QStringLiteral("Question0.exe")}, QDir::Files, QDirIterator::Subdirectories);
        running = it.hasNext();
        if (!running)
            QTest::qWait(50);
    }
    QVERIFY(running);
    QTest::qWait(300);
    // terminate sends SIGTERM on Unix.
    tool.terminate();
    QVERIFY(tool.waitForFinished(10000));
    // A normal exit with status 143, which is 128 + 15 for SIGTERM: the tool handled the signal
    // and exited by itself rather than being killed by it.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 128 + 15);
    // The private TMPDIR is empty, so the tool removed its temporary folders before exiting.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Creates a QCoreApplication without a GUI and runs every private slot in declaration order, after
// initTestCase.
QTEST_GUILESS_MAIN(TestBankVerify)
#include "tst_tool_verify.moc"
