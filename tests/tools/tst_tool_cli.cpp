// The command line: help for the tool and each command, exit 2 for bad usage and
// unreadable input, exit 1 when dump meets a bank it cannot give back exactly.

#include "FixtureBank.h"
#include "ToolRun.h"

#include <QTemporaryDir>
#include <QtTest>

class TestBankCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void help_data();
    void help();
    void helpArguments_data();
    void helpArguments();
    void refusals_data();
    void refusals();

private:
    QTemporaryDir m_dir;
};

void TestBankCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeTextFile(m_dir.filePath(QStringLiteral("good.yaml")),
                          QStringLiteral("questions:\n  - id: 1\n    type: single\n    answers: \"# "
                                         "a<%RA%>\"\ntests:\n  - id: 1\n    name: T\n    questions: [1]\n")));
    QVERIFY(writeTextFile(m_dir.filePath(QStringLiteral("notes.txt")), QStringLiteral("just text\n")));
    QVERIFY(writeTextFile(m_dir.filePath(QStringLiteral("garbage.abs")), QStringLiteral("not a database\n")));
    QVERIFY(writeTextFile(m_dir.filePath(QStringLiteral("bad.xml")), QStringLiteral("<quiz>\n<question>\n</quiz>\n")));
    QVERIFY(writeTextFile(m_dir.filePath(QStringLiteral("other.xml")), QStringLiteral("<html><body/></html>\n")));

    FixtureBank bank;
    bank.tests = {{1, QStringLiteral("T")}};
    bank.questions = {FixtureQuestion{1, QString(), 0, QStringLiteral("# a<%RA%>"), QString(), QString(), QString()}};
    bank.links = {{1, 1}};
    QString error;
    QVERIFY2(bank.write(m_dir.filePath(QStringLiteral("db.abs")), &error), qPrintable(error));
    QVERIFY2(bank.write(m_dir.filePath(QStringLiteral("no-links.abs")), &error, {QStringLiteral("DROP TABLE tests")}),
             qPrintable(error));
    QVERIFY2(bank.write(m_dir.filePath(QStringLiteral("text-type.abs")), &error,
                        {QStringLiteral("UPDATE Questions SET qType = 'single'")}),
             qPrintable(error));
}

void TestBankCli::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usageLine");

    QTest::newRow("tool") << QStringList{QStringLiteral("--help")}
                          << QStringLiteral("Usage: kelvo-bank [options] COMMAND");
    QTest::newRow("build") << QStringList{QStringLiteral("build"), QStringLiteral("--help")}
                           << QStringLiteral("Usage: kelvo-bank [options] build SOURCE.yaml -o BANK");
    QTest::newRow("check") << QStringList{QStringLiteral("check"), QStringLiteral("-h")}
                           << QStringLiteral("Usage: kelvo-bank [options] check BANK|SOURCE.yaml [--strict]");
    QTest::newRow("dump") << QStringList{QStringLiteral("dump"), QStringLiteral("--help")}
                          << QStringLiteral("Usage: kelvo-bank [options] dump BANK");
    QTest::newRow("import") << QStringList{QStringLiteral("import"), QStringLiteral("--help")}
                            << QStringLiteral("Usage: kelvo-bank [options] import FILE --format gift|moodle-xml");
    QTest::newRow("export") << QStringList{QStringLiteral("export"), QStringLiteral("--help")}
                            << QStringLiteral(
                                   "Usage: kelvo-bank [options] export BANK|SOURCE.yaml --format gift|moodle-xml");
    QTest::newRow("verify") << QStringList{QStringLiteral("verify"), QStringLiteral("--help")}
                            << QStringLiteral("Usage: kelvo-bank [options] verify SOURCE.yaml [--jobs N]");
    QTest::newRow("install") << QStringList{QStringLiteral("install"), QStringLiteral("--help")}
                             << QStringLiteral("Usage: kelvo-bank [options] install BANK|SOURCE.yaml --name NAME "
                                               "[--title TITLE] [--system] [--program PATH]");
    QTest::newRow("list") << QStringList{QStringLiteral("list"), QStringLiteral("--help")}
                          << QStringLiteral("Usage: kelvo-bank [options] list [--system]");
    QTest::newRow("uninstall") << QStringList{QStringLiteral("uninstall"), QStringLiteral("--help")}
                               << QStringLiteral("Usage: kelvo-bank [options] uninstall NAME [--system] [--force]");
}

void TestBankCli::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usageLine);
    const ToolRun run = ToolRun::run(arguments, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.startsWith(usageLine), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("Exit status")));
}

// The "Arguments:" section names the input whole, its description in the options' column
// (or below the name when the name is wider); a command without an input has none.
void TestBankCli::helpArguments_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("section");   // from "Arguments:" to the end; empty: no section

    QTest::newRow("check") << "check"
                           << "Arguments:\n  BANK|SOURCE.yaml\n                 The bank or source to check.\n";
    QTest::newRow("build") << "build"
                           << "Arguments:\n  SOURCE.yaml          The YAML source to build.\n";
    QTest::newRow("uninstall") << "uninstall"
                               << "Arguments:\n  NAME           The name the bank was installed under.\n";
    QTest::newRow("list") << "list"
                          << "";
}

void TestBankCli::helpArguments()
{
    QFETCH(QString, command);
    QFETCH(QString, section);
    const ToolRun run = ToolRun::run({command, QStringLiteral("--help")}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    const qsizetype at = run.out.indexOf(QStringLiteral("Arguments:"));
    if (section.isEmpty()) {
        QVERIFY2(at < 0, qPrintable(run.out));
        QVERIFY2(!run.out.contains(QStringLiteral("The command")), qPrintable(run.out));
        return;
    }
    QVERIFY2(at >= 0, qPrintable(run.out));
    QCOMPARE(run.out.mid(at), section);
    // The description starts in the column of the options' descriptions.
    const qsizetype helpLine = run.out.indexOf(QStringLiteral("Show this help."));
    const qsizetype lineStart = run.out.lastIndexOf(u'\n', helpLine) + 1;
    const QString last = section.split(u'\n', Qt::SkipEmptyParts).last();
    QCOMPARE(last.indexOf(QStringLiteral("The ")), helpLine - lineStart);
}

void TestBankCli::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expectedError");

    auto args = [](const char *line) { return QString::fromLatin1(line).split(u' '); };
    QTest::newRow("no command") << QStringList() << 2 << QStringLiteral("kelvo-bank: no command given");
    QTest::newRow("unknown command") << args("compile good.yaml") << 2
                                     << QStringLiteral("kelvo-bank: unknown command 'compile'");
    QTest::newRow("unknown option") << args("build good.yaml -o x.abs --fast") << 2
                                    << QStringLiteral("kelvo-bank build: Unknown option 'fast'");
    QTest::newRow("build without -o") << args("build good.yaml") << 2
                                      << QStringLiteral("kelvo-bank build: no bank file given (-o BANK)");
    QTest::newRow("build, two sources") << args("build good.yaml notes.txt -o x.abs") << 2
                                        << QStringLiteral("kelvo-bank build: one input file expected, got 2");
    QTest::newRow("build over its own source")
        << args("build good.yaml -o good.yaml") << 2 << QStringLiteral("the output good.yaml is the input file");
    QTest::newRow("build, missing source")
        << args("build missing.yaml -o x.abs") << 2 << QStringLiteral("missing.yaml: no such file");
    QTest::newRow("build into a missing folder")
        << args("build good.yaml -o nowhere/x.abs") << 2 << QStringLiteral("nowhere/x.abs: the folder");
    QTest::newRow("check, no file") << args("check") << 2 << QStringLiteral("kelvo-bank check: no input file given");
    QTest::newRow("check, missing file") << args("check missing.abs") << 2
                                         << QStringLiteral("missing.abs: no such file");
    QTest::newRow("check, neither bank nor source")
        << args("check notes.txt") << 2 << QStringLiteral("notes.txt: neither an SQLite bank nor a YAML source");
    QTest::newRow("check, not a database")
        << args("check garbage.abs") << 2 << QStringLiteral("garbage.abs: neither an SQLite bank nor a YAML source");
    QTest::newRow("dump, not a database")
        << args("dump garbage.abs") << 2 << QStringLiteral("garbage.abs: not an SQLite bank");
    QTest::newRow("dump over its own bank")
        << args("dump db.abs -o db.abs") << 2 << QStringLiteral("the output db.abs is the input file");
    QTest::newRow("dump, missing table") << args("dump no-links.abs -o out.yaml") << 1
                                         << QStringLiteral("no-links.abs: error: table tests: is missing");
    QTest::newRow("dump, text in an integer column")
        << args("dump text-type.abs -o out.yaml") << 1
        << QStringLiteral("text-type.abs: error: question 1: qType holds the text 'single', not an integer");
    QTest::newRow("import, no format") << args(
        "import bad.xml") << 2 << QStringLiteral("kelvo-bank import: no format given (--format gift|moodle-xml|aiken)");
    QTest::newRow("import, unknown format")
        << args("import bad.xml --format qti") << 2 << QStringLiteral("kelvo-bank import: unknown format 'qti'");
    QTest::newRow("import, XML not well-formed")
        << args("import bad.xml --format moodle-xml") << 2 << QStringLiteral("bad.xml:3:7: not well-formed XML");
    QTest::newRow("import, not a Moodle quiz") << args("import other.xml --format moodle-xml") << 2
                                               << QStringLiteral("not a Moodle XML quiz: the top element is <html>");
    QTest::newRow("import, missing file")
        << args("import missing.gift --format gift") << 2 << QStringLiteral("missing.gift: no such file");
    QTest::newRow("export, no format") << args(
        "export good.yaml") << 2 << QStringLiteral("kelvo-bank export: no format given (--format gift|moodle-xml)");
    QTest::newRow("export over its own source") << args("export good.yaml -f gift -o good.yaml") << 2
                                                << QStringLiteral("the output good.yaml is the input file");
    QTest::newRow("export, neither bank nor source")
        << args("export notes.txt -f gift -o out.yaml") << 2
        << QStringLiteral("notes.txt: neither an SQLite bank nor a YAML source");
    QTest::newRow("export, a bank that cannot be read exactly")
        << args("export no-links.abs -f gift -o out.yaml") << 1
        << QStringLiteral("no-links.abs: error: table tests: is missing");
}

void TestBankCli::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expectedError);
    const ToolRun run = ToolRun::run(arguments, m_dir.path());
    QVERIFY2(run.err.contains(expectedError), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x.abs"))));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("out.yaml"))));
}

QTEST_GUILESS_MAIN(TestBankCli)
#include "tst_tool_cli.moc"
