// new: the starter source it writes passes check, verify and build, carries a comment on
// every key and names the installed schema in its first line; an existing file, or a name
// that is not a source's, is refused with nothing written.

#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Before each slot, init() gives it a new empty folder. So a starter written by one test cannot
// make a later test's "new" refuse with "already exists".
class TestToolNew : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstLineNamesTheInstalledSchema();
    void checkAndBuildPass();
    void verifyProvesEveryMark();
    void everyKeyHasAComment();
    void refuses_data();
    void refuses();

private:
    QString writeStarter();
    // Replaced in init() before every slot. Resetting the unique_ptr deletes the previous
    // QTemporaryDir, which removes its folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestToolNew::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Runs "new starter.yaml" with the temporary folder as the working directory. A nonzero exit, or
// any text on stdout or stderr, counts as failure: it logs stderr and returns an empty string,
// which every caller checks with QVERIFY(!source.isEmpty()).
QString TestToolNew::writeStarter()
{
    const ToolRun run = ToolRun::run({QStringLiteral("new"), QStringLiteral("starter.yaml")}, m_dir->path());
    if (run.exitCode != 0 || !run.out.isEmpty() || !run.err.isEmpty()) {
        qWarning("%s", qPrintable(run.err));
        return QString();
    }
    return m_dir->filePath(QStringLiteral("starter.yaml"));
}

// Gives an empty string when the file cannot be opened. A missing schema file then fails as a
// mismatch with the printed schema rather than as an error of its own.
static QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestToolNew::firstLineNamesTheInstalledSchema()
{
    const QString source = writeStarter();
    QVERIFY(!source.isEmpty());
    // Section 0 to 0 is the text before the first newline, or the whole text if it has none.
    const QString first = readText(source).section(QLatin1Char('\n'), 0, 0);
    const QString prefix = QStringLiteral("# yaml-language-server: $schema=");
    QVERIFY2(first.startsWith(prefix), qPrintable(first));
    // The schema in share/kelvo beside the tool's folder, and the one the tool prints.
    const QString schema = first.mid(prefix.size());
    // The expected path is cleaned, so "<bin>/../share/kelvo/..." compares as "<parent of
    // bin>/share/kelvo/...". The line in the file must hold that cleaned form.
    QCOMPARE(schema,
             QDir::cleanPath(qEnvironmentVariable("KELVO_BIN_DIR")
                             + QStringLiteral("/../share/kelvo/kelvo-source.schema.json")));
    const ToolRun printed = ToolRun::run({QStringLiteral("schema")});
    QCOMPARE(printed.exitCode, 0);
    // Reading the named file and comparing it with the output of "schema" proves the line points
    // at the schema the tool prints, not merely at a path of the right shape.
    QCOMPARE(readText(schema), printed.out);
}

void TestToolNew::checkAndBuildPass()
{
    const QString source = writeStarter();
    QVERIFY(!source.isEmpty());
    // Not even a warning.
    const ToolRun check = ToolRun::run({QStringLiteral("check"), QStringLiteral("--strict"), source});
    QCOMPARE(check.out, QString());
    QCOMPARE(check.exitCode, 0);

    const QString bank = m_dir->filePath(QStringLiteral("db.abs"));
    const ToolRun build = ToolRun::run({QStringLiteral("build"), source, QStringLiteral("-o"), bank});
    QVERIFY2(build.exitCode == 0, qPrintable(build.err));
    // The anchored, case-sensitive patterns keep "Test|", "Questions|" and "tests|" rows apart, so
    // each count is of one kind of row only.
    const QStringList rows = bankRows(bank);
    QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^Test\\|"))).size(), 2);
    QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^Questions\\|"))).size(), 3);
    QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^tests\\|"))).size(), 4);
    // The built bank passes check too.
    const ToolRun checkBank = ToolRun::run({QStringLiteral("check"), QStringLiteral("--strict"), bank});
    QCOMPARE(checkBank.out, QString());
    QCOMPARE(checkBank.exitCode, 0);
}

void TestToolNew::verifyProvesEveryMark()
{
    // verify needs both the compiler and the runtime. Without either, the test is skipped, not
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("mcs")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("mono")).isEmpty())
        QSKIP("mcs and mono (Debian's mono-mcs, mono-runtime) are not installed: verify cannot run");
    const QString source = writeStarter();
    QVERIFY(!source.isEmpty());
    const ToolRun run = ToolRun::run(
        {QStringLiteral("verify"), QStringLiteral("--strict"), QStringLiteral("--mutants"), source}, m_dir->path());
    // Only exit code 2 together with "bwrap" in stderr counts as the sandbox being unavailable.
    // Any other failure reaches the QVERIFY2 below and fails.
    if (run.exitCode == 2 && run.err.contains(QStringLiteral("bwrap")))
        QSKIP(qPrintable(QStringLiteral("verify does not run here without bubblewrap: ") + run.err.trimmed()));
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(run.out, QString());
    // Every option's mark (3 options in each of 3 questions) and the one number.
    QVERIFY2(run.err.contains(QStringLiteral("starter.yaml: 9 of 9 marks and 1 of 1 numbers proved")),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral(", 0 surviving")), qPrintable(run.err));
}

void TestToolNew::everyKeyHasAComment()
{
    const QString source = writeStarter();
    QVERIFY(!source.isEmpty());
    // The first line of each key (a key line outside the | blocks) says what the key is.
    static const QRegularExpression keyLine(QStringLiteral("^\\s*(?:- )?([a-z]+):(.*)$"));
    QSet<QString> explained;
    QSet<QString> seen;
    // Holds the column at which the current "|" block's key sits, or -1 outside a block. Blank
    // lines and deeper lines belong to the block and are skipped, so text inside it that looks
    // like "key:" is not counted as a key.
    int blockIndent = -1;
    for (const QString &line : readText(source).split(QLatin1Char('\n'))) {
        const QString content = line.trimmed();
        // Column of the first non-space character, or -1 for a blank line, so a blank line never
        // ends a block.
        const int leading = content.isEmpty() ? -1 : int(line.indexOf(content.at(0)));
        if (blockIndent >= 0) {
            if (leading < 0 || leading > blockIndent)
                continue;   // inside a | block
            blockIndent = -1;
        }
        const QRegularExpressionMatch m = keyLine.match(line);
        if (!m.hasMatch())
            continue;
        const QString key = m.captured(1);
        const QString rest = m.captured(2);
        if (rest.trimmed().startsWith(QLatin1Char('|')))
            blockIndent = leading + (content.startsWith(QLatin1String("- ")) ? 2 : 0);
        // Only a key's first line counts. If that line lacks " #", later commented repeats of the
        // key do not make it explained.
        if (!seen.contains(key) && rest.contains(QLatin1String(" #")))
            explained.insert(key);
        seen.insert(key);
    }
    const QSet<QString> expected{QStringLiteral("questions"), QStringLiteral("tests"),   QStringLiteral("id"),
                                 QStringLiteral("title"),     QStringLiteral("type"),    QStringLiteral("text"),
                                 QStringLiteral("code"),      QStringLiteral("answers"), QStringLiteral("notes"),
                                 QStringLiteral("verify"),    QStringLiteral("wrap"),    QStringLiteral("prints"),
                                 QStringLiteral("options"),   QStringLiteral("name"),    QStringLiteral("is")};
    // The two differences check both ways: the first catches a key in the starter that the
    // expected set lacks; the second catches an expected key that is missing or whose first line
    // has no comment.
    QCOMPARE(seen - expected, QSet<QString>());   // a key this test does not know
    QCOMPARE(expected - explained, QSet<QString>());
}

void TestToolNew::refuses_data()
{
    QTest::addColumn<QString>("setUp");   // what is in the folder before
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("existing file") << "file" << QStringList{QStringLiteral("starter.yaml")} << "already exists";
    QTest::newRow("existing folder") << "folder" << QStringList{QStringLiteral("starter.yaml")} << "already exists";
    QTest::newRow("link to nothing") << "dangling" << QStringList{QStringLiteral("starter.yaml")} << "already exists";
    QTest::newRow("not a source's name") << "" << QStringList{QStringLiteral("starter.txt")} << "ends in .yaml or .yml";
    QTest::newRow("no file") << "" << QStringList{} << "no file given";
    QTest::newRow("two files") << "" << QStringList{QStringLiteral("a.yaml"), QStringLiteral("b.yaml")} << "got 2";
}

void TestToolNew::refuses()
{
    QFETCH(QString, setUp);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The first three rows put something at this name beforehand; the other rows leave the folder
    // empty.
    const QString target = m_dir->filePath(QStringLiteral("starter.yaml"));
    if (setUp == QLatin1String("file"))
        QVERIFY(writeTextFile(target, QStringLiteral("questions: []  # mine\n")));
    else if (setUp == QLatin1String("folder"))
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("starter.yaml")));
    else if (setUp == QLatin1String("dangling"))
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere.yaml")), target));
    // QDir::System is in the filter so that entries such as the dangling link are listed too.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    const ToolRun run = ToolRun::run(QStringList{QStringLiteral("new")} + arguments, m_dir->path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The same listing before and after shows that the refusal wrote no file, not even a stray
    // one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
    if (setUp == QLatin1String("file"))
        QCOMPARE(readText(target), QStringLiteral("questions: []  # mine\n"));
    else if (setUp == QLatin1String("dangling"))
        QVERIFY(QFileInfo(target).isSymLink() && !QFileInfo::exists(m_dir->filePath(QStringLiteral("nowhere.yaml"))));
}

QTEST_GUILESS_MAIN(TestToolNew)
#include "tst_tool_new.moc"
