// verify: each rule of a verify block against the real C# 2.0 compiler and runtime, the
// exit status, the summary, and what happens without the compiler.

#include "ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
    void stopSignal();
    void unreadableSource();

private:
    QString fixture() const;
    ToolRun m_run;
    ToolRun m_proof;   // verify --strict of fixtures/proof.yaml
};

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
    m_run = ToolRun::run({QStringLiteral("verify"), QStringLiteral("verify.yaml"), QStringLiteral("--jobs"),
                          QStringLiteral("2"), QStringLiteral("--verbose")},
                         dir.path());
    // Nothing is written beside the source.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("verify.yaml")});

    // Banks that each teach something false and passed --strict before each tie was held to
    // what its caption says.
    m_proof = ToolRun::run({QStringLiteral("verify"), QDir(qEnvironmentVariable("KELVO_SOURCE_DIR"))
                                                          .filePath(QStringLiteral("tests/tools/fixtures/proof.yaml")),
                            QStringLiteral("--strict"), QStringLiteral("--jobs"), QStringLiteral("2")});
}

void TestBankVerify::proofRules_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");   // a part of each finding line about the question, in order

    const auto q = [](const char *title, QStringList parts) { QTest::newRow(title) << QString::fromUtf8(title) << parts; };
    // .NET 2.0 is what its reference assemblies have.
    q("a member that .NET 2.0 does not have",
      {QStringLiteral("proof.yaml:8:32: error: question \"a member that .NET 2.0 does not have\": the code uses what .NET "
                      "Framework 2.0 does not have (CS0117 against its reference assemblies, at line 1 of the code): `string' "
                      "does not contain a definition for `IsNullOrWhiteSpace'")});
    q("an own type named like a later one", {QStringLiteral("proof.yaml:24:18: error: question \"an own type named like a later "
                                                            "one\": the code uses what .NET Framework 2.0 does not have (CS0234")});
    q("net20 of a later member", {QStringLiteral("option 1 is marked right, but '.NET Framework 2.0 has what bool b = "
                                                 "string.IsNullOrWhiteSpace(null); uses' is false: against .NET 2.0's reference "
                                                 "assemblies it fails with CS0117")});
    // A tie says what the caption says.
    q("a constant expression", {QStringLiteral("the mark of option 1 is not proved: the expression true uses no name of the shown code")});
    q("contains a part of a number", {QStringLiteral("option 1 is marked right, but 'the output holds \"7\"' is false: the program printed \"17\\n\"")});
    q("runs for a caption that quotes an output",
      {QStringLiteral("the mark of option 1 is not proved: the caption quotes 10, and 'runs' observes no output")});
    q("prints for another number", {QStringLiteral("the mark of option 1 is not proved: the caption quotes 3.5, which the tie's text \"3\" does not hold")});
    q("an expression with a side effect", {QStringLiteral("option 2 is marked right, but '!list.Contains(3)' is false")});
    q("a value that is not the printed number",
      {QStringLiteral("the number 4 of option 1 is not proved: the question asks what the code prints, and the value of x (4) is not in the output \"3\\n\"")});
    q("an append that changes the shown code",
      {QStringLiteral("the mark of option 1 is not proved: its append: changes y, which the shown code declares"),
       QStringLiteral("the mark of option 2 is not proved: its append: changes y"),
       QStringLiteral("the verify block proves none of the question's 2 mark(s)")});
    q("an exception the hidden main only prints",
      {QStringLiteral("the program failed (exit status 1) without an exception nobody caught")});
    // A failing compile proves only its own error.
    q("a variant that fails for another reason",
      {QStringLiteral("the mark of option 2 is not proved: the code fails (CS0246 at line 2 of the code), and the option names no error")});
    q("a line the compiler never reached",
      {QStringLiteral("option 2 is not marked right, but 'the code fails with CS0029 on line 4' is true: alone, line 4 fails with CS0029")});
    q("a warning", {});
    // What Mono on Linux says is not what .NET 2.0 says.
    q("a constant folded by the JIT",
      {QStringLiteral("the output depends on the JIT (or on chance): with its optimisations off (mono -O=-all) the program printed \"2\\n\"")});
    q("Hashtable order", {QStringLiteral("proof.yaml:219:26: error: question \"Hashtable order\": what the code does depends on "
                                         "Hashtable's enumeration order")});
    q("Hashtable order on Mono", {});
    q("culture in a variant", {QStringLiteral("the code of option 1 (with its append:) depends on the culture (or on chance): under de_DE the program printed \"1,5\\n\"")});
    q("culture in an expression", {QStringLiteral("under de_DE the expression d.ToString() == \"1.5\" gave \"false\" instead of \"true\"")});
    q("a captured foreach variable", {QStringLiteral("proof.yaml:274:25: error: question \"a captured foreach variable\": an anonymous "
                                                     "method captures the foreach variable i")});
    q("type inference from an anonymous method",
      {QStringLiteral("question \"type inference from an anonymous method\": line 5 of the code compiles only with C# 3's type "
                      "inference, which mcs uses: C# 2.0 infers no type argument from an anonymous method or a method group "
                      "(CS0411 without them")});
    // Each run starts from the same folder, so the second run does not see the first one's file.
    q("a program that appends to a file", {});
    // What the author reads.
    q("a missing last line break", {QStringLiteral("expected output \"42\\n\" but the program printed \"42\"; only the last line "
                                                   "break differs: 'prints: |' keeps one at the end, so write 'prints: |-'")});
}

void TestBankVerify::proofRules()
{
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    QStringList lines;
    for (const QString &line : m_proof.out.split(u'\n', Qt::SkipEmptyParts))
        if (line.contains(QStringLiteral("question \"%1\":").arg(title)))
            lines << line;
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).contains(expected.at(i)), qPrintable(lines.at(i)));
}

void TestBankVerify::rules_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");   // the finding lines for the question, in order

    const auto q = [](const char *title, QStringList lines) { QTest::newRow(title) << QString::fromUtf8(title) << lines; };
    q("compiles", {});
    q("fails with the named error", {});
    q("fails with another error than the named one",
      {QStringLiteral("verify.yaml:32:5: error: question \"fails with another error than the named one\": the code should fail with CS0266, but the compiler reported CS0029 at line 1 of the code (Cannot implicitly convert type `string' to `int')")});
    q("compiles though it should not",
      {QStringLiteral("verify.yaml:42:5: error: question \"compiles though it should not\": the code should fail with CS0266, but it compiles")});
    q("does not compile though it should",
      {QStringLiteral("verify.yaml:50:18: error: question \"does not compile though it should\": the code does not compile: CS0029 at line 1 of the code: Cannot implicitly convert type `int' to `string'")});
    q("prints", {});
    q("prints something else",
      {QStringLiteral("verify.yaml:71:5: error: question \"prints something else\": expected output \"123\\n\" but the program printed \"33\\n\"")});
    q("uses a C# 3.0 feature",
      {QStringLiteral("verify.yaml:79:7: error: question \"uses a C# 3.0 feature\": the code uses a feature that C# 2.0 does not have: implicitly typed local variable (CS1644)")});
    q("uses a type .NET 2.0 does not have",
      {QStringLiteral("verify.yaml:90:7: error: question \"uses a type .NET 2.0 does not have\": the code uses what .NET Framework 2.0 does not have (CS0246 against its reference assemblies, at line 1 of the code): The type or namespace name `HashSet' could not be found. Are you missing an assembly reference?")});
    q("right options match", {});
    q("right options differ from the marks",
      {QStringLiteral("verify.yaml:117:5: error: question \"right options differ from the marks\": verify makes option(s) 2 right, but the answers mark option(s) 1 with <%RA%>"),
       QStringLiteral("verify.yaml:117:5: error: question \"right options differ from the marks\": option 1 is marked right, but 'the output is \"12\"' is false: the program printed \"1-2\\n\""),
       QStringLiteral("verify.yaml:117:5: error: question \"right options differ from the marks\": option 2 is not marked right, but 'the output is \"1-2\"' is true: the program printed \"1-2\\n\"")});
    q("the marked option is not the output",
      {QStringLiteral("verify.yaml:129:5: error: question \"the marked option is not the output\": option 1 is not marked right, but 'the output is \"3\"' is true: the program printed \"3\\n\""),
       QStringLiteral("verify.yaml:129:5: error: question \"the marked option is not the output\": option 2 is marked right, but 'the output is \"3.5\"' is false: the program printed \"3\\n\"")});
    q("loops forever",
      {QStringLiteral("verify.yaml:139:5: error: question \"loops forever\": the program did not end within the time limit of 5 seconds")});
    q("throws", {});
    q("members run by main", {});
    q("unknown key",
      {QStringLiteral("verify.yaml:175:7: error: question \"unknown key\": unknown key 'output' in verify (expected wrap, main, compiles, error, prints, throws, right, options)")});
    q("no verify block", {});
    q("later names only in comments, strings and own types", {});
    q("fails with the named error and on another line",
      {QStringLiteral("verify.yaml:212:5: error: question \"fails with the named error and on another line\": the code should fail with CS0266 only, but the compiler also reported CS0029 at line 3 of the code (Cannot implicitly convert type `int' to `string')")});
    q("the named error only in main",
      {QStringLiteral("verify.yaml:222:5: error: question \"the named error only in main\": the code should fail with CS0029, but the compiler reported CS0029 at a line that is not shown (the wrapping or main:) (Cannot implicitly convert type `int' to `string')")});
    q("an exception the program only prints",
      {QStringLiteral("verify.yaml:236:5: error: question \"an exception the program only prints\": the program should end with InvalidOperationException, but it ended normally")});
    q("output that differs only in white space",
      {QStringLiteral("verify.yaml:247:5: error: question \"output that differs only in white space\": option 1 is marked right, but 'the output is \"a b\"' is false: the program printed \"a  b\\n\"")});
    q("a block that checks nothing",
      {QStringLiteral("verify.yaml:258:5: warning: question \"a block that checks nothing\": the mark of option 1 is not proved: nothing ties the option to the code"),
       QStringLiteral("verify.yaml:258:5: warning: question \"a block that checks nothing\": the mark of option 2 is not proved: nothing ties the option to the code"),
       QStringLiteral("verify.yaml:258:5: error: question \"a block that checks nothing\": the verify block proves none of the question's 2 mark(s): tie the options to what the code does (options:, or prints: with options that quote the output)")});
    q("marks and numbers proved by expressions", {});
    q("a mark and a number the code refutes",
      {QStringLiteral("verify.yaml:290:5: error: question \"a mark and a number the code refutes\": option 1 is marked right, but 'a[0] == 3' is false: it is false after the code has run"),
       QStringLiteral("verify.yaml:290:5: error: question \"a mark and a number the code refutes\": the number box of option 2 expects 4, but the value of a.Length is 3")});
    q("an expression that does not compile",
      {QStringLiteral("verify.yaml:303:5: warning: question \"an expression that does not compile\": the mark of option 1 is not proved: 'x == \"one\"' could not be observed (the expression does not compile: CS0019: Operator `==' cannot be applied to operands of type `int' and `string')"),
       QStringLiteral("verify.yaml:303:5: error: question \"an expression that does not compile\": the verify block proves none of the question's 1 mark(s): tie the options to what the code does (options:, or prints: with options that quote the output)"),
       QStringLiteral("verify.yaml:306:11: error: question \"an expression that does not compile\": option 1: the expression x == \"one\" does not compile: CS0019: Operator `==' cannot be applied to operands of type `int' and `string'")});
    q("output that depends on the culture",
      {QStringLiteral("verify.yaml:315:5: error: question \"output that depends on the culture\": the output depends on the culture (or on chance): under de_DE the program printed \"1,5\\n\" (exit status 0) instead of \"1.5\\n\" (exit status 0)")});
    q("a number printed as the whole output", {});
    q("one option of several code variants", {});
    q("a right mark proved only by a failing compile",
      {QStringLiteral("verify.yaml:360:5: error: question \"a right mark proved only by a failing compile\": option 1 is proved right only by 'compiles: false'; name the error the code fails with ('error: CS....')"),
       // "It compiles" is wrong, but a failing compile proves that only with the error it names.
       QStringLiteral("verify.yaml:360:5: warning: question \"a right mark proved only by a failing compile\": the mark of option 2 is not proved: the code fails (CS0029 at line 1 of the code), and the option names no error; an option is proved by a failing compile only with the error it names ('error: CS....' beside 'compiles: true')")});
}

void TestBankVerify::rules()
{
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    QStringList lines;
    for (const QString &line : m_run.out.split(u'\n', Qt::SkipEmptyParts))
        if (line.contains(QStringLiteral("question \"%1\":").arg(title)))
            lines << line;
    QCOMPARE(lines, expected);
}

void TestBankVerify::exitStatusAndSummary()
{
    QCOMPARE(m_run.exitCode, 1);
    const QStringList err = m_run.err.trimmed().split(u'\n');
    // A line per question, then the proof figures and the summary.
    QVERIFY2(err.contains(QStringLiteral("verify.yaml:273: question \"marks and numbers proved by expressions\": 4 of 4 marks "
                                         "and 1 of 1 numbers proved")),
             qPrintable(m_run.err));
    QVERIFY2(err.contains(QStringLiteral("verify.yaml:117: question \"right options differ from the marks\": 0 of 2 marks and "
                                         "0 of 0 numbers proved")),
             qPrintable(m_run.err));
    QCOMPARE(err.mid(err.size() - 2),
             (QStringList{QStringLiteral("verify.yaml: 22 of 43 marks and 2 of 3 numbers proved"),
                          QStringLiteral("verify.yaml: 30 question(s): 10 verified, 19 failed, 1 without a verify block")}));

    // A source whose every block holds passes.
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("good.yaml")), QStringLiteral(
        "questions:\n  - title: ok\n    type: single\n    code: \"Console.Write(2 * 21);\"\n    answers: \"# 42<%RA%>\"\n"
        "    verify:\n      wrap: main\n      prints: \"42\"\n      right: [1]\n"
        "  - title: unproved\n    type: single\n    answers: \"# a<%RA%>\"\n"
        "tests:\n  - name: T\n    questions: [1, 2]\n")));
    const ToolRun run = ToolRun::run({QStringLiteral("verify"), QStringLiteral("good.yaml")}, dir.path());
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QStringLiteral("good.yaml: 1 of 1 marks and 0 of 0 numbers proved\n"));

    // --strict: a question without a verify block is a finding.
    const ToolRun strict = ToolRun::run({QStringLiteral("verify"), QStringLiteral("good.yaml"), QStringLiteral("--strict")}, dir.path());
    QCOMPARE(strict.out, QStringLiteral("good.yaml:10:5: error: question \"unproved\": the question has no verify block\n"));
    QCOMPARE(strict.exitCode, 1);
}

void TestBankVerify::buildSkipsVerifyBlocks()
{
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("db.abs"));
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
    env.insert(QStringLiteral("PATH"), emptyBin.path());
    const ToolRun run = ToolRun::run({QStringLiteral("verify"), fixture()}, QString(), env);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(QStringLiteral("install Debian's packages mono-mcs and mono-runtime")), qPrintable(run.err));
}

void TestBankVerify::unreadableSource()
{
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("broken.yaml")), QStringLiteral("questions: [\n")));
    const ToolRun broken = ToolRun::run({QStringLiteral("verify"), QStringLiteral("broken.yaml")}, dir.path());
    QCOMPARE(broken.exitCode, 2);
    QVERIFY2(broken.err.startsWith(QStringLiteral("broken.yaml:")), qPrintable(broken.err));
    const ToolRun missing = ToolRun::run({QStringLiteral("verify"), QStringLiteral("missing.yaml")}, dir.path());
    QCOMPARE(missing.exitCode, 2);
    QCOMPARE(missing.err.trimmed(), QStringLiteral("missing.yaml: no such file"));
    const ToolRun badJobs = ToolRun::run({QStringLiteral("verify"), fixture(), QStringLiteral("--jobs"), QStringLiteral("0")});
    QCOMPARE(badJobs.exitCode, 2);
}

void TestBankVerify::strictAndMutants()
{
    // Option 2's mark is tied to nothing: a warning says so, --strict makes it an error, and
    // a mark added to it survives.
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("half.yaml")), QStringLiteral(
        "questions:\n"
        "  - title: half\n    type: multiple\n    code: \"int x = 6 * 7;\"\n"
        "    answers: |\n      # x is<%RA%> <%ENL=42%>\n      # x is odd\n      # x is negative\n"
        "    verify:\n      wrap: main\n      options:\n        - {is: x > 0, value: x}\n        - {value: x}\n"
        "        - is: x < 0\n"
        "tests:\n  - name: T\n    questions: [1]\n")));
    const ToolRun plain = ToolRun::run({QStringLiteral("verify"), QStringLiteral("half.yaml")}, dir.path());
    QCOMPARE(plain.out, QStringLiteral("half.yaml:9:5: warning: question \"half\": the mark of option 2 is not proved: "
                                       "nothing ties the option to the code\n"));
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(plain.err, QStringLiteral("half.yaml: 2 of 3 marks and 1 of 1 numbers proved\n"));

    const ToolRun strict = ToolRun::run({QStringLiteral("verify"), QStringLiteral("half.yaml"), QStringLiteral("--strict")}, dir.path());
    QCOMPARE(strict.out, QStringLiteral("half.yaml:9:5: error: question \"half\": the mark of option 2 is not proved: "
                                        "nothing ties the option to the code\n"));
    QCOMPARE(strict.exitCode, 1);

    const ToolRun mutants = ToolRun::run({QStringLiteral("verify"), QStringLiteral("half.yaml"), QStringLiteral("--mutants")}, dir.path());
    // Killed: the mark moved to 2 or 3 (option 1 then contradicts), a mark on 3, the number
    // changed either way. Surviving: a mark on option 2, and the mark moved to it... which
    // option 1's expression refutes, so only the added mark lives.
    QCOMPARE(mutants.out, QStringLiteral("half.yaml:9:5: warning: question \"half\": the mark of option 2 is not proved: "
                                         "nothing ties the option to the code\n"
                                         "half.yaml:9:5: error: question \"half\": a mutant passes: a mark added to option 2\n"));
    QVERIFY2(mutants.err.contains(QStringLiteral("half.yaml: 6 mutant(s), 1 surviving")), qPrintable(mutants.err));
    QCOMPARE(mutants.exitCode, 1);
}

void TestBankVerify::sourceChecks()
{
    // The source goes through build's checks: a misspelt key or an empty source is an
    // error, not "0 questions"; a key given twice in a verify block is one too.
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("typo.yaml")), QStringLiteral(
        "questoins:\n  - title: a\n"
        "tests:\n  - name: T\n    questions: []\n")));
    const ToolRun typo = ToolRun::run({QStringLiteral("verify"), QStringLiteral("typo.yaml")}, dir.path());
    QVERIFY2(typo.out.startsWith(QStringLiteral("typo.yaml:1:1: error: unknown key 'questoins'")), qPrintable(typo.out));
    QCOMPARE(typo.exitCode, 1);

    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("empty.yaml")), QString()));
    const ToolRun empty = ToolRun::run({QStringLiteral("verify"), QStringLiteral("empty.yaml")}, dir.path());
    QVERIFY2(empty.out.contains(QStringLiteral("the source is empty")), qPrintable(empty.out + empty.err));
    QCOMPARE(empty.exitCode, 1);

    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("twice.yaml")), QStringLiteral(
        "questions:\n  - title: twice\n    type: single\n    code: \"Console.Write(1);\"\n"
        "    answers: \"# 1<%RA%>\"\n    verify:\n      wrap: main\n      prints: \"1\"\n      prints: \"2\"\n"
        "tests:\n  - name: T\n    questions: [1]\n")));
    const ToolRun twice = ToolRun::run({QStringLiteral("verify"), QStringLiteral("twice.yaml")}, dir.path());
    QVERIFY2(twice.out.contains(QStringLiteral("twice.yaml:9:7: error: question \"twice\": verify: the key 'prints' is given twice")),
             qPrintable(twice.out + twice.err));
    QCOMPARE(twice.exitCode, 1);
}

void TestBankVerify::sandbox()
{
    // A question's program may not leave processes behind, flood the output, reach the
    // network or write outside its folder.
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(server >= 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QVERIFY(::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    QVERIFY(::listen(server, 4) == 0);
    QVERIFY(::getsockname(server, reinterpret_cast<sockaddr *>(&address), &length) == 0);
    const int port = ntohs(address.sin_port);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("escapes.yaml"));
    const QString text = QStringLiteral(
        "questions:\n"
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
        "    code: |\n      try { System.IO.File.AppendAllText(@\"%2\", \"# appended\\n\"); Console.Write(\"written\"); }\n"
        "      catch (Exception) { Console.Write(\"refused\"); }\n"
        "    answers: \"# refused<%RA%>\"\n    verify:\n      wrap: main\n      prints: refused\n"
        "tests:\n  - name: T\n    questions: [1, 2, 3, 4]\n").arg(port).arg(source);
    QVERIFY(writeTextFile(source, text));
    const ToolRun run = ToolRun::run({QStringLiteral("verify"), source, QStringLiteral("--jobs"), QStringLiteral("2")});

    // The flood is stopped at 1 MB, and the message quotes only its start.
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QStringLiteral("question \"endless output\": the program printed more than 1 MB and was stopped")),
             qPrintable(lines.first()));
    QVERIFY(lines.first().size() < 600);
    QCOMPARE(run.exitCode, 1);

    // Nothing the programs started is still running.
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), QStringLiteral("sleep 4242")});
    QVERIFY(pgrep.waitForFinished());
    QCOMPARE(pgrep.exitCode(), 1);

    // The source is as it was (a read-only system, or at least a failed write, answered "refused").
    QFile file(source);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), text);
    if (run.err.contains(QStringLiteral("bubblewrap (bwrap) cannot run here"))) {
        ::close(server);
        QSKIP("bubblewrap cannot run here: the network question connects");
    }
    pollfd waiting{server, POLLIN, 0};
    const int pending = ::poll(&waiting, 1, 0);
    ::close(server);
    QVERIFY2(pending == 0, "the program reached the network");
}

void TestBankVerify::stopSignal()
{
    // SIGTERM ends the programs and removes every temporary folder.
    QTemporaryDir dir;
    QTemporaryDir tmp;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("forever.yaml")), QStringLiteral(
        "questions:\n  - title: forever\n    type: single\n    code: \"while (true) { }\"\n"
        "    answers: \"# never ends<%RA%>\"\n    verify:\n      wrap: main\n      options: [runs]\n"
        "tests:\n  - name: T\n    questions: [1]\n")));
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    tool.setProcessEnvironment(env);
    tool.setWorkingDirectory(dir.path());
    tool.start(ToolRun::toolPath(), {QStringLiteral("verify"), QStringLiteral("forever.yaml")});
    QVERIFY(tool.waitForStarted());
    // Wait until the program runs: its folder holds the built program.
    bool running = false;
    for (int i = 0; i < 600 && !running; ++i) {
        QDirIterator it(tmp.path(), {QStringLiteral("Question0.exe")}, QDir::Files, QDirIterator::Subdirectories);
        running = it.hasNext();
        if (!running)
            QTest::qWait(50);
    }
    QVERIFY(running);
    QTest::qWait(300);
    tool.terminate();
    QVERIFY(tool.waitForFinished(10000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 128 + 15);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestBankVerify)
#include "tst_tool_verify.moc"
