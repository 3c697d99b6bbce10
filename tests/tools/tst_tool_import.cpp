// import: GIFT and Moodle XML files with every supported construct become the rows
// they describe; unsupported questions are skipped with one line each, the rest imported.

#include "FixtureBank.h"
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Registers FixtureBank as a Qt meta-type so that a whole expected bank can travel through
// QTest::addColumn<FixtureBank> and QFETCH as one data column.
Q_DECLARE_METATYPE(FixtureBank)

class TestBankImport : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this slot first, and each QTest::newRow it adds becomes one run of the slot
    // below, which fetches the columns by name.
    void importsEverySupportedConstruct_data();
    void importsEverySupportedConstruct();
};

namespace {

// Builds one expected question row in a single call so that each data row below reads as one
// entry; a QVariant() for code or notes stands for a question that has none, and type 1 is used
// for the rows where more than one option is right.
FixtureQuestion imported(qint64 id, const QString &title, int type, const QString &text, const QVariant &code,
                         const QString &answers, const QVariant &notes)
{
    FixtureQuestion q;
    q.id = id;
    q.title = title;
    q.qType = type;
    q.textQuestion = text;
    q.question = code;
    q.answers = answers;
    q.notes = notes;
    return q;
}

}   // namespace

// Each row gives the fixture file name, the --format value, the bank that the import must yield
// and every line that stderr must hold.
void TestBankImport::importsEverySupportedConstruct_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("format");
    QTest::addColumn<FixtureBank>("expected");
    QTest::addColumn<QStringList>("skippedLines");

    {
        // The GIFT row expects three tests: "quiz", named after the file, for the question that
        // comes before any $CATEGORY line, then one test for each category in the file.
        FixtureBank bank;
        bank.tests = {
            {1, QStringLiteral("quiz")}, {2, QStringLiteral("C# 2.0/Generics")}, {3, QStringLiteral("Delegates")}};
        bank.questions = {
            // Before any $CATEGORY: a test named after the file. True/false as two options.
            imported(1, QStringLiteral("Static classes"), 0, QStringLiteral("A static class can be created with new."),
                     QVariant(), QStringLiteral("# True\n# False<%RA%>\n"),
                     QStringLiteral("Static classes are abstract and sealed.")),
            // Escapes, per-answer feedback dropped, general feedback as the explanation.
            imported(2, QStringLiteral("Constraint"), 0,
                     QStringLiteral("Which constraint lets a generic method write { new T() }?"), QVariant(),
                     QStringLiteral("# where T : new()<%RA%>\n# where T : class\n# where T : struct\n"),
                     QStringLiteral("The new() constraint allows new T().")),
            // [markdown] with an indented code block; weights: positive ones are right.
            imported(3, QStringLiteral("Iterators"), 1,
                     QStringLiteral("Which statements may appear in an iterator block?"),
                     QStringLiteral("IEnumerable<int> Count() {\n\tyield return 1;\n}"),
                     QStringLiteral("# yield return<%RA%>\n# yield break<%RA%>\n# return 1;\n"), QVariant()),
            // A fenced code block, no title (taken from the text), a two-line answer from "\n".
            imported(4, QStringLiteral("What is printed?"), 0, QStringLiteral("What is printed?"),
                     QStringLiteral("string s = \"a\\nb\";\nConsole.Write(s);"),
                     QStringLiteral("# It prints a, a backslash, n and b<%RA%>\non one line\n# It prints two lines\n"),
                     QVariant()),
            // [html]: tags stripped, entities decoded, <pre> as the code.
            imported(5, QStringLiteral("Html"), 0, QStringLiteral("Which keyword & why?"), QStringLiteral("int x = 1;"),
                     QStringLiteral("# one<%RA%>\n# two\n"), QVariant()),
            // A missing-word question: the gap is marked in the text.
            imported(6, QStringLiteral("Missing word"), 0,
                     QStringLiteral("The keyword _____ hands out the next value of an iterator."), QVariant(),
                     QStringLiteral("# yield<%RA%>\n# return\n"), QVariant()),
        };
        // Each pair is {test id, question id}, with test ids from 1 to 3 and question ids from 1
        // to 6, so {2, 3} puts question 3 ("Iterators") in test 2.
        bank.links = {{1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}};
        // The two skip lines carry the fixture's line numbers 32 and 38; the last line counts the
        // result, 6 imported against 2 skipped, which matches the six expected rows.
        QTest::newRow("gift")
            << QStringLiteral("quiz.gift") << QStringLiteral("gift") << bank
            << QStringList{
                   QStringLiteral("quiz.gift:32: skipped question 'Essay': essay questions are not supported"),
                   QStringLiteral("quiz.gift:38: skipped question 'Short': short answer questions are not supported"),
                   QStringLiteral("quiz.gift: 6 question(s) imported, 2 skipped")};
    }
    {
        FixtureBank bank;
        bank.tests = {{1, QStringLiteral("quiz")}, {2, QStringLiteral("Delegates")}};
        bank.questions = {
            // <pre><code> as the code, inline <code> kept in the text, fractions 50/50/-100.
            imported(
                1, QStringLiteral("Partial classes"), 1, QStringLiteral("Which are true of partial classes?"),
                QStringLiteral("partial class A { }\npartial class A { void M() { } }"),
                QStringLiteral("# The parts must be in the same assembly<%RA%>\n# The parts share one namespace<%RA%>\n"
                               "# Each part compiles to a class of its own\n"),
                QStringLiteral("All parts are merged at compile time.")),
            // Entities decoded once by XML and once as HTML; <br> makes a continuation line.
            imported(2, QStringLiteral("Type parameters"), 0, QStringLiteral("What is <T> in List<T>?"), QVariant(),
                     QStringLiteral("# A type parameter<%RA%>\n# A constraint\n# A pointer\nto a type\n"), QVariant()),
            imported(3, QStringLiteral("Events"), 0, QStringLiteral("Code outside the class can raise its event."),
                     QVariant(), QStringLiteral("# True\n# False<%RA%>\n"),
                     QStringLiteral("Only the declaring class can raise it.")),
        };
        // Question 1 is linked to test 1; questions 2 and 3 are linked to test 2 ("Delegates").
        bank.links = {{1, 1}, {2, 2}, {2, 3}};
        QTest::newRow("moodle-xml")
            << QStringLiteral("quiz.xml") << QStringLiteral("moodle-xml") << bank
            << QStringList{QStringLiteral("quiz.xml:28: skipped question 'Explain': essay questions are not supported"),
                           QStringLiteral("quiz.xml: 3 question(s) imported, 1 skipped")};
    }
}

// Runs the tool the way a user would, inside a temporary directory: copy the fixture, import it to
// YAML, build that YAML into an .abs bank, write the expected bank next to it, then compare the
// rows of both banks.
void TestBankImport::importsEverySupportedConstruct()
{
    QFETCH(QString, fixture);
    QFETCH(QString, format);
    QFETCH(FixtureBank, expected);
    QFETCH(QStringList, skippedLines);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The fixture is taken from KELVO_SOURCE_DIR; if the copy fails, QVERIFY2 prints the path that
    // was tried.
    const QString fixturePath =
        QDir(qEnvironmentVariable("KELVO_SOURCE_DIR")).filePath(QStringLiteral("tests/tools/fixtures/") + fixture);
    // The fixture is copied under its bare name and the tool runs with the temporary directory as
    // its working directory, so the messages name "quiz.gift" and not a full path.
    QVERIFY2(QFile::copy(fixturePath, dir.filePath(fixture)), qPrintable(fixturePath));

    const ToolRun import = ToolRun::run({QStringLiteral("import"), fixture, QStringLiteral("--format"), format,
                                         QStringLiteral("-o"), QStringLiteral("imported.yaml")},
                                        dir.path());
    // SkipEmptyParts drops the empty piece that follows the final newline, so the two lists are
    // compared line for line.
    QCOMPARE(import.err.split(u'\n', Qt::SkipEmptyParts), skippedLines);
    QCOMPARE(import.out, QString());
    QCOMPARE(import.exitCode, 1);   // some questions were skipped; the rest are written

    // The build step must accept the imported YAML with no message at all; this is why the import
    // has to write its output even though it exits with 1.
    const ToolRun build = ToolRun::run({QStringLiteral("build"), QStringLiteral("imported.yaml"), QStringLiteral("-o"),
                                        QStringLiteral("imported.abs")},
                                       dir.path());
    QCOMPARE(build.err, QString());
    QCOMPARE(build.exitCode, 0);

    QString error;
    // The expected bank is written to a file of its own so that both sides are read back by the
    // same bankRows before they are compared.
    QVERIFY2(expected.write(dir.filePath(QStringLiteral("expected.abs")), &error), qPrintable(error));
    // Comparing rows and not files checks what the built bank holds, not how the YAML text was
    // laid out.
    QCOMPARE(bankRows(dir.filePath(QStringLiteral("imported.abs"))),
             bankRows(dir.filePath(QStringLiteral("expected.abs"))));
}

// QTEST_GUILESS_MAIN starts the tests with a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(TestBankImport)
#include "tst_tool_import.moc"
