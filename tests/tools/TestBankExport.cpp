// export: each test a category, each question as Moodle holds it, questions Moodle cannot
// hold skipped with a line each; export then import gives the sample bank's questions
// back in both formats. Also the writing rules every command shares (no FIFO or device
// replaced, symlinks written through) and the import's refusals of unreadable input.

#include "BankReader.h"
#include "SourceLoader.h"
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Each slot runs the tool through ToolRun in a working directory and checks what it wrote to
// stdout, stderr and files along with its exit code; tests that need their own files use a fresh
// QTemporaryDir so rows do not see each other's output.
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
    void refusesOutputsThatAreNotRegularFiles_data();
    void refusesOutputsThatAreNotRegularFiles();
    void writesThroughASymlink();
    void unreadableImports_data();
    void unreadableImports();

private:
    // Shared working directory of rules(), holding the rules.yaml written by initTestCase.
    QTemporaryDir m_dir;
};

namespace {

// Two questions and two tests sharing question 1, so an export must repeat it under each test.
// Text, code and answers contain <, {, }, = and ~ to exercise both formats' escaping, and test 1's
// name contains a slash that category paths must double.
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

// One line per question, for comparing questions whatever their ids: the test's name and
// the columns the program shows. Trailing white space of the code and the explanation is
// no part of what is shown.
QStringList questionLines(const BankContent &content, const QSet<qint64> &left_out = {})
{
    QHash<qint64, const QuestionRow *> byId;
    for (const QuestionRow &q : content.questions)
        byId.insert(q.id.toLongLong(), &q);
    QHash<qint64, QString> testName;
    for (const TestRow &t : content.tests)
        testName.insert(t.id.toLongLong(), t.name.toString());
    QStringList lines;
    // One line per link, not per question, so a question in two tests appears twice and the order
    // follows content.links; links to unknown or left-out questions add nothing.
    for (const LinkRow &l : content.links) {
        if (left_out.contains(l.questionId.toLongLong()))
            continue;
        const QuestionRow *q = byId.value(l.questionId.toLongLong());
        if (!q)
            continue;
        auto chopped = [](QString s) {
            while (!s.isEmpty() && s.back().isSpace())
                s.chop(1);
            return s;
        };
        // The text is trimmed at both ends but code and notes only at the end, so leading
        // indentation of code must survive the round trip.
        lines << QStringList{testName.value(l.testId.toLongLong()), q->title.toString(), q->qType.toString(),
                             q->text.toString().trimmed(), chopped(q->code.toString()), q->answers.toString(),
                             chopped(q->notes.toString())}
                     .join(QStringLiteral(" | "));
    }
    return lines;
}

} // namespace

void TestBankExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeTextFile(m_dir.filePath(QStringLiteral("rules.yaml")), QString::fromLatin1(kRulesSource)));
}

void TestBankExport::rules_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("fragments");   // in this order in the output

    // "First/one" must appear as "First//one", and Compare must appear again under Second.
    QTest::newRow("gift: tests as categories, in order, a question once per test")
        << QStringLiteral("gift")
        << QStringList{QStringLiteral("$CATEGORY: $course$/top/First//one\n"), QStringLiteral("::Compare::"),
                       QStringLiteral("::Several::"), QStringLiteral("$CATEGORY: $course$/top/Second\n"),
                       QStringLiteral("::Compare::")};
    QTest::newRow("gift: text then code as HTML, with GIFT's escapes")
        << QStringLiteral("gift")
        << QStringList{QStringLiteral("::Compare::[html]<p>Is a &lt; b?<br>Say so.</p><pre>if (a &lt; b) \\{ f(); \\}</pre> {")};
    // The escaped ':', '=' and '~' of the answer text are checked, together with "####"
    // introducing the notes.
    QTest::newRow("gift: single choice, the right option at full grade; the explanation as general feedback")
        << QStringLiteral("gift")
        << QStringList{QStringLiteral("  =yes\\: a \\= b\\~1\n  ~no\n  ####Because a is 1.\n}")};
    // Three right options share 100% as 33.33333 each; the other option gets 0.
    QTest::newRow("gift: multiple choice, right options share 100%, the others 0")
        << QStringLiteral("gift")
        << QStringList{QStringLiteral("  ~%33.33333%a\n  ~%0%b\n  ~%33.33333%c\n  ~%33.33333%d\n}")};
    QTest::newRow("xml: categories in order")
        << QStringLiteral("moodle-xml")
        << QStringList{QStringLiteral("<text>$course$/top/First//one</text>"), QStringLiteral("<text>Compare</text>"),
                       QStringLiteral("<text>Several</text>"), QStringLiteral("<text>$course$/top/Second</text>"),
                       QStringLiteral("<text>Compare</text>")};
    QTest::newRow("xml: text then code as HTML")
        << QStringLiteral("moodle-xml")
        << QStringList{QStringLiteral("<questiontext format=\"html\">"),
                       QStringLiteral("<text>&lt;p&gt;Is a &amp;lt; b?&lt;br&gt;Say so.&lt;/p&gt;&lt;pre&gt;if (a &amp;lt; b) { f(); }&lt;/pre&gt;</text>")};
    // In XML no GIFT escapes apply: the answer text appears with ':', '=' and '~' unchanged.
    QTest::newRow("xml: single choice, full grade, feedback")
        << QStringLiteral("moodle-xml")
        << QStringList{QStringLiteral("<text>Because a is 1.</text>"), QStringLiteral("<single>true</single>"),
                       QStringLiteral("<answer fraction=\"100\" format=\"html\">"), QStringLiteral("<text>yes: a = b~1</text>"),
                       QStringLiteral("<answer fraction=\"0\" format=\"html\">"), QStringLiteral("<text>no</text>")};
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
    const ToolRun run = ToolRun::run({QStringLiteral("export"), QStringLiteral("rules.yaml"), QStringLiteral("--format"), format},
                                     m_dir.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // Each fragment is searched from where the previous one ended, so a row also checks the order.
    qsizetype from = 0;
    for (const QString &fragment : fragments) {
        const qsizetype at = run.out.indexOf(fragment, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing after %1: %2\n%3").arg(from).arg(fragment, run.out)));
        from = at + fragment.size();
    }
}

void TestBankExport::skipsWhatMoodleCannotHold_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("reason");

    // Each row's text is spliced into question 7 of the generated source; question 8 is a plain
    // single choice that must still be exported.
    QTest::newRow("a number box") << QStringLiteral("type: single\n    answers: \"# a<%RA%><%ENL=3%>\\n# b\"")
                                  << QStringLiteral("option 1 has a number box");
    QTest::newRow("another type") << QStringLiteral("type: 2\n    answers: \"# a<%RA%>\\n# b\"")
                                  << QStringLiteral("type 2 is neither single nor multiple choice");
    QTest::newRow("no right option") << QStringLiteral("type: multiple\n    answers: \"# a\\n# b\"")
                                     << QStringLiteral("no option is right");
    QTest::newRow("one option") << QStringLiteral("type: single\n    answers: \"# a<%RA%>\"")
                                << QStringLiteral("needs at least two options");
    // Eleven options carrying the right-answer marker, one more than the export can share 100%
    // among.
    QTest::newRow("eleven right options") << QStringLiteral("type: multiple\n    answers: \"%1\"")
                                                 .arg(QStringLiteral("# x<%RA%>\\n").repeated(11))
                                          << QStringLiteral("cannot share 100% among 11 right options");
}

void TestBankExport::skipsWhatMoodleCannotHold()
{
    QFETCH(QString, question);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("s.yaml")),
        QStringLiteral("questions:\n  - id: 7\n    title: Odd\n    %1\n  - id: 8\n    title: Fine\n    type: single\n"
                       "    answers: \"# a<%RA%>\\n# b\"\ntests:\n  - id: 1\n    name: T\n    questions: [7, 8]\n")
            .arg(question)));
    // Both formats must report the same skip and still write the rest.
    for (const QString &format : {QStringLiteral("gift"), QStringLiteral("moodle-xml")}) {
        const ToolRun run = ToolRun::run({QStringLiteral("export"), QStringLiteral("s.yaml"), QStringLiteral("-f"), format,
                                          QStringLiteral("-o"), QStringLiteral("out")}, dir.path());
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        // Exactly one stderr line: only question 7 is reported.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QLatin1String("s.yaml:2: skipped question 7 'Odd' in test 'T': ")),
                 qPrintable(lines.first()));
        QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
        // A skip gives exit code 1 while the output file is still written.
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
    // The sample bank is taken from the directory named by the environment variable.
    const QString bank = QDir(qEnvironmentVariable("KELVO_BIN_DIR")).filePath(QStringLiteral("db.abs"));
    const BankReadResult original = readBankFile(bank);
    QVERIFY(original.problems.empty());

    // Questions with number boxes have no Moodle multiple-choice form; everything else comes back.
    QSet<qint64> numberBoxes;
    for (const QuestionRow &q : original.content.questions)
        if (q.answers.toString().contains(QLatin1String("<%ENL=")))
            numberBoxes.insert(q.id.toLongLong());
    // The bank must hold number-box questions so that skipping is exercised.
    QVERIFY(!numberBoxes.isEmpty());

    QTemporaryDir dir;
    const ToolRun exported = ToolRun::run({QStringLiteral("export"), bank, QStringLiteral("--format"), format,
                                           QStringLiteral("-o"), QStringLiteral("sample.out")}, dir.path());
    // Every stderr line must be a number-box skip, so no other question was left out.
    QCOMPARE(exported.exitCode, 1);
    QCOMPARE(exported.err.split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("has a number box")).size(),
             exported.err.split(u'\n', Qt::SkipEmptyParts).size());

    const ToolRun imported = ToolRun::run({QStringLiteral("import"), QStringLiteral("sample.out"), QStringLiteral("--format"),
                                           format, QStringLiteral("-o"), QStringLiteral("back.yaml")}, dir.path());
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.exitCode, 0);

    const SourceLoader::Result back = SourceLoader::loadFile(dir.filePath(QStringLiteral("back.yaml")));
    QVERIFY(back.errors.empty());
    const QStringList expected = questionLines(original.content, numberBoxes);
    // A floor on the count so an empty or near-empty comparison cannot pass.
    QVERIFY(expected.size() > 20);
    QCOMPARE(questionLines(back.content), expected);
}

// One row per command that writes a file, so all share the same output rules.
void TestBankExport::refusesOutputsThatAreNotRegularFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString source = QStringLiteral("rules.yaml");
    const QString bank = QDir(qEnvironmentVariable("KELVO_BIN_DIR")).filePath(QStringLiteral("db.abs"));
    QTest::newRow("build") << QStringList{QStringLiteral("build"), source};
    QTest::newRow("dump") << QStringList{QStringLiteral("dump"), bank};
    QTest::newRow("import") << QStringList{QStringLiteral("import"), QStringLiteral("quiz.gift"), QStringLiteral("-f"),
                                           QStringLiteral("gift")};
    QTest::newRow("export") << QStringList{QStringLiteral("export"), source, QStringLiteral("-f"), QStringLiteral("gift")};
}

void TestBankExport::refusesOutputsThatAreNotRegularFiles()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("rules.yaml")), QString::fromLatin1(kRulesSource)));
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("quiz.gift")), QStringLiteral("::a::b {=c ~d}\n")));
    // A FIFO, a directory, a symlink to the FIFO and a dangling symlink sit next to /dev/null as
    // outputs that must be refused.
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("fifo")), dir.filePath(QStringLiteral("to-fifo"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), dir.filePath(QStringLiteral("dangling"))));

    for (const QString &output : {QStringLiteral("fifo"), QStringLiteral("/dev/null"), QStringLiteral("folder"),
                                  QStringLiteral("to-fifo"), QStringLiteral("dangling")}) {
        const ToolRun run = ToolRun::run(arguments + QStringList{QStringLiteral("-o"), output}, dir.path());
        // The refusal names the output first and exits with 2.
        QVERIFY2(run.err.startsWith(output + QStringLiteral(": ")) && run.err.contains(QLatin1String("refusing to replace it")),
                 qPrintable(run.err));
        QCOMPARE(run.exitCode, 2);
    }
    // Afterwards the FIFO is still a FIFO, the dangling link is still a link, and its target was
    // not created through it.
    struct stat info {};
    QCOMPARE(stat(fifo.constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("dangling"))).isSymLink());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("nothing"))));
}

// A symlink to a regular file is written through: the link stays, and the target gets the new
// content.
void TestBankExport::writesThroughASymlink()
{
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("rules.yaml")), QString::fromLatin1(kRulesSource)));
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("target.gift")), QStringLiteral("old\n")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("target.gift")), dir.filePath(QStringLiteral("link.gift"))));
    const ToolRun run = ToolRun::run({QStringLiteral("export"), QStringLiteral("rules.yaml"), QStringLiteral("-f"),
                                      QStringLiteral("gift"), QStringLiteral("-o"), QStringLiteral("link.gift")}, dir.path());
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
        << lines + "::t::caf\xE9 {=a ~b}\n" << QStringLiteral("gift")
        << QStringLiteral("in:503:9: not UTF-8 text: byte 0xE9 is not part of a UTF-8 character");
    QTest::newRow("xml: a bad byte named by line and column")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + lines + "<q>\xC3\x28</q></quiz>\n"
        << QStringLiteral("moodle-xml") << QStringLiteral("in:505:4: not UTF-8 text: byte 0xC3");
    // XML handed to the GIFT reader is refused with a hint naming the other format.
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
                                      QStringLiteral("-o"), QStringLiteral("out.yaml")}, dir.path());
    QVERIFY2(run.err.startsWith(error), qPrintable(run.err));
    QCOMPARE(run.exitCode, 2);
    // A refused import leaves no output file.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.yaml"))));
}

QTEST_GUILESS_MAIN(TestBankExport)
#include "TestBankExport.moc"
