// The JSON Schema of the YAML source and the tool's readers agree: the schema names exactly
// the keys they read, each of which loads, and a source the schema rejects is one that
// check rejects (inside a verify block, one that verify's reading rejects). The schema is
// applied with python3-jsonschema, as an editor would apply it.

#include "ToolRun.h"

#include <core/KelvoError.h>

#include <source/SourceLoader.h>
#include <verify/VerifySource.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <yaml-cpp/yaml.h>

namespace {

using KeySets = QMap<QString, QSet<QString>>;   // context (root, question, ...) -> keys

// Every key of a source, by where it stands.
void collectKeys(const YAML::Node &node, const QString &context, KeySets &keys)
{
    // Non-mappings add no keys. These include the ids in a test's list, link pairs and bare
    // observation words.
    if (!node.IsMap())
        return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const QString key = QString::fromStdString(it->first.Scalar());
        keys[context].insert(key);
        const YAML::Node value = it->second;
        QString inner;
        // The context of the children depends on the parent's context and key. For example, a
        // mapping inside a test's questions list is an in-place question, so its keys count under
        // "question".
        if (context == QLatin1String("root") && key == QLatin1String("questions"))
            inner = QStringLiteral("question");
        else if (context == QLatin1String("root") && key == QLatin1String("tests"))
            inner = QStringLiteral("test");
        else if (context == QLatin1String("test") && key == QLatin1String("questions"))
            inner = QStringLiteral("question");
        else if (context == QLatin1String("verify") && key == QLatin1String("options"))
            inner = QStringLiteral("observation");
        // verify holds one mapping, not a list, so it is walked directly. Other known keys are
        // walked only when their value is a sequence, and only their mapping items add keys.
        if (context == QLatin1String("question") && key == QLatin1String("verify"))
            collectKeys(value, QStringLiteral("verify"), keys);
        else if (!inner.isEmpty() && value.IsSequence())
            for (const YAML::Node &item : value)
                collectKeys(item, inner, keys);
    }
}

// Gives the key names of a JSON Schema "properties" object; values are ignored.
QSet<QString> propertyNames(const QJsonObject &object)
{
    QSet<QString> names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.insert(it.key());
    return names;
}

// A question with code, for the verify rows.
QString withVerify(const QString &verifyLines)
{
    // verifyLines must be indented six spaces to land inside the verify mapping. The test block
    // follows them, so each row gives a complete source.
    return QStringLiteral("questions:\n"
                          "  - id: 1\n"
                          "    type: single\n"
                          "    code: |\n"
                          "      Console.WriteLine(3);\n"
                          "    answers: |\n"
                          "      # 3<%RA%>\n"
                          "      # 4\n"
                          "    verify:\n")
        + verifyLines + QStringLiteral("tests:\n  - name: T\n    questions: [1]\n");
}

// kMinimal defines one valid single-choice question and no test. The rows append kOneTest or their
// own tests to it, or edit it by string replacement.
const char kMinimal[] = "questions:\n"
                        "  - id: 1\n"
                        "    type: single\n"
                        "    answers: |\n"
                        "      # a<%RA%>\n"
                        "      # b\n";
const char kOneTest[] = "tests:\n  - name: T\n    questions: [1]\n";

}   // namespace

// initTestCase loads the schema and looks for python. validate starts one validator process on
// first use and keeps it running for every test function. cleanupTestCase ends it.
class TestToolSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printedAsInstalled();
    void namesExactlyTheKeysThatLoad();
    void agreesWithCheck_data();
    void agreesWithCheck();
    void agreesWithVerifyBlocks_data();
    void agreesWithVerifyBlocks();
    void acceptsTheSampleAndTheStarter();
    void cleanupTestCase();

private:
    // "valid", or "invalid: why", or an empty text when the validator failed.
    QString validate(const QString &yamlPath);
    QString writeSource(const QString &name, const QString &text);
    QString schemaPath() const;

    // Every source is written here, and rows reuse the same file names, so each row overwrites the
    // last row's file.
    QTemporaryDir m_dir;
    QString m_python;   // a python3 with jsonschema and yaml, or empty
    // The validator stays running between calls. One line in gives one verdict out.
    QProcess m_validator;
    // The schema as parsed JSON. namesExactlyTheKeysThatLoad reads its properties and definitions.
    QJsonObject m_schema;
};

QString TestToolSchema::schemaPath() const
{
    return QDir(qEnvironmentVariable("KELVO_SOURCE_DIR"))
        .filePath(QStringLiteral("tools/kelvo-bank/authoring/kelvo-source.schema.json"));
}

void TestToolSchema::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile file(schemaPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // The schema must parse as JSON. The tests that read its keys have nothing to work on
    // otherwise.
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    m_schema = document.object();

    // Debian's python3 first: python3-jsonschema and python3-yaml are installed for it.
    for (const QString &candidate :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        // findExecutable gives an empty string when python3 is not on PATH, so that candidate is
        // skipped.
        if (candidate.isEmpty())
            continue;
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import jsonschema, yaml")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
            m_python = candidate;
            break;
        }
    }
}

QString TestToolSchema::writeSource(const QString &name, const QString &text)
{
    const QString path = m_dir.filePath(name);
    // On a failed write the path is empty, and every caller checks for that.
    return writeTextFile(path, text) ? path : QString();
}

QString TestToolSchema::validate(const QString &yamlPath)
{
    // One validator for the whole test case: it reads a path a line and answers a line.
    if (m_validator.state() == QProcess::NotRunning) {
        // The script checks the schema itself against Draft 7 first and stops if that check fails.
        // It then validates each path it reads on stdin and prints the first error, sorted by its
        // location in the document, or "valid".
        static const char script[] =
            "import json, sys, yaml, jsonschema\n"
            "schema = json.load(open(sys.argv[1]))\n"
            "jsonschema.Draft7Validator.check_schema(schema)\n"
            "validator = jsonschema.Draft7Validator(schema)\n"
            "for path in sys.stdin:\n"
            "    data = yaml.safe_load(open(path.rstrip('\\n'), encoding='utf-8'))\n"
            "    errors = sorted(validator.iter_errors(data), key=lambda e: list(e.path))\n"
            "    print(('invalid: ' + errors[0].message.replace('\\n', ' ')) if errors else 'valid', flush=True)\n";
        m_validator.start(m_python, {QStringLiteral("-c"), QString::fromLatin1(script), schemaPath()});
        if (!m_validator.waitForStarted())
            return QString();
    }
    // Each request is one path followed by a newline. The script strips the newline before opening
    // the file.
    m_validator.write(QFile::encodeName(yamlPath) + '\n');
    // The loop waits for a full answer line. A validator that has died or stays silent for 60
    // seconds gives an empty result, and its stderr is logged.
    while (!m_validator.canReadLine())
        if (!m_validator.waitForReadyRead(60000)) {
            qWarning("%s", m_validator.readAllStandardError().constData());
            return QString();
        }
    return QString::fromUtf8(m_validator.readLine()).trimmed();
}

void TestToolSchema::printedAsInstalled()
{
    QFile file(schemaPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(file.readAll());
    const ToolRun printed = ToolRun::run({QStringLiteral("schema")});
    QCOMPARE(printed.exitCode, 0);
    QCOMPARE(printed.out, expected);
    const ToolRun written =
        ToolRun::run({QStringLiteral("schema"), QStringLiteral("-o"), QStringLiteral("schema.json")}, m_dir.path());
    QCOMPARE(written.exitCode, 0);
    QFile copy(m_dir.filePath(QStringLiteral("schema.json")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(copy.readAll()), expected);
    // The schema takes no file.
    QCOMPARE(ToolRun::run({QStringLiteral("schema"), QStringLiteral("x.yaml")}).exitCode, 2);
}

void TestToolSchema::namesExactlyTheKeysThatLoad()
{
    // The keys the schema names are grouped by context: root properties, then the properties of
    // the question, test and verify definitions.
    const QJsonObject definitions = m_schema.value(QStringLiteral("definitions")).toObject();
    KeySets named;
    named[QStringLiteral("root")] = propertyNames(m_schema.value(QStringLiteral("properties")).toObject());
    for (const QString &context : {QStringLiteral("question"), QStringLiteral("test"), QStringLiteral("verify")})
        named[context] =
            propertyNames(definitions.value(context).toObject().value(QStringLiteral("properties")).toObject());
    QSet<QString> words;
    // The observation definition is an anyOf. Its object branches add property names, and its enum
    // branches add the bare words an option may be.
    for (const QJsonValue &branch :
         definitions.value(QStringLiteral("observation")).toObject().value(QStringLiteral("anyOf")).toArray()) {
        const QJsonObject b = branch.toObject();
        named[QStringLiteral("observation")] += propertyNames(b.value(QStringLiteral("properties")).toObject());
        for (const QJsonValue &word : b.value(QStringLiteral("enum")).toArray())
            words.insert(word.toString());
    }

    // Two sources hold every key the schema names: links exclude the tests' own lists.
    const QString nested =
        QStringLiteral("questions:\n"
                       "  - id: 1\n"
                       "    title: Every key\n"
                       "    type: single\n"
                       "    text: What does it print?\n"
                       "    code: |\n"
                       "      class Program { static void Main() { int x = 3; System.Console.WriteLine(x); } }\n"
                       "    answers: |\n"
                       "      # 3<%RA%> <%ENL=3%>\n"
                       "      # 4\n"
                       "      # 5\n"
                       "      # 6\n"
                       "      # 7\n"
                       "      # 8\n"
                       "      # 9\n"
                       "      # 10\n"
                       "      # 11\n"
                       "      # 12\n"
                       "      # 13\n"
                       "      # 14\n"
                       "      # 15\n"
                       "      # 16\n"
                       "    notes: The explanation.\n"
                       "    verify:\n"
                       "      wrap: none\n"
                       "      compiles: true\n"
                       "      prints: \"3\\n\"\n"
                       "      throws: InvalidOperationException\n"
                       "      right: [1]\n"
                       "      options:\n"
                       "        - {runs: true, value: 3}\n"
                       "        - {prints: \"4\"}\n"
                       "        - {contains: \"4\"}\n"
                       "        - {throws: InvalidOperationException}\n"
                       "        - {compiles: false}\n"
                       "        - {error: CS0029, line: 1}\n"
                       "        - {warns: CS0108}\n"
                       "        - {is: \"1 == 2\", append: \"\"}\n"
                       "        - {net20: \"System.Linq.Enumerable.Empty<int>();\"}\n"
                       "        - compiles\n"
                       "        - runs\n"
                       "        - output\n"
                       "        - throws\n"
                       "        - {}\n"
                       "  - id: 2\n"
                       "    type: multiple\n"
                       "    code: |\n"
                       "      int x = 1;\n"
                       "    answers: |\n"
                       "      # a<%RA%>\n"
                       "    verify:\n"
                       "      wrap: class\n"
                       "      main: \"x = 2;\"\n"
                       "      compiles: false\n"
                       "      error: CS0029\n"
                       "      options: [error]\n"
                       "tests:\n"
                       "  - id: 1\n"
                       "    name: T\n"
                       "    questions:\n"
                       "      - 1\n"
                       "      - title: In place\n"
                       "        type: single\n"
                       "        answers: |\n"
                       "          # a<%RA%>\n"
                       "      - 2\n");
    const QString linked = QStringLiteral("questions:\n"
                                          "  - id: 1\n"
                                          "    type: single\n"
                                          "    answers: |\n"
                                          "      # a<%RA%>\n"
                                          "tests:\n"
                                          "  - id: 1\n"
                                          "    name: T\n"
                                          "links:\n"
                                          "  - [1, 1]\n");
    KeySets used;
    QSet<QString> usedWords;
    for (const QString &text : {nested, linked}) {
        const YAML::Node root = YAML::Load(text.toStdString());
        collectKeys(root, QStringLiteral("root"), used);
        // Only top-level questions are searched for bare option words. These sources have none
        // elsewhere.
        for (const YAML::Node &q : root["questions"])
            if (q["verify"] && q["verify"]["options"])
                for (const YAML::Node &o : q["verify"]["options"])
                    if (o.IsScalar())
                        usedWords.insert(QString::fromStdString(o.Scalar()));
    }
    // The loop runs over the schema's contexts. For each one, the keys used must equal the keys
    // named, so a key the schema names but no source uses fails, and so does the reverse.
    for (auto it = named.begin(); it != named.end(); ++it)
        QCOMPARE(used.value(it.key()), it.value());
    QCOMPARE(usedWords, words);

    // Each loads: no error from the loader that check and build use, nor from verify's reading.
    for (const QString &text : {nested, linked}) {
        // Each source must load without errors in the loader. Any findings are printed before the
        // check fails, to show which key was refused.
        const SourceLoader::Result loaded = SourceLoader::loadText(text.toUtf8(), QStringLiteral("every-key.yaml"));
        for (const Finding &f : loaded.errors)
            qWarning("%s", qPrintable(f.format(QStringLiteral("every-key.yaml"))));
        QVERIFY(loaded.errors.empty());
    }
    const QString path = writeSource(QStringLiteral("every-key.yaml"), nested);
    QVERIFY(!path.isEmpty());
    const VerifySource::Result verify = VerifySource::loadFile(path);
    for (const Finding &f : verify.errors)
        qWarning("%s", qPrintable(f.format(path)));
    QVERIFY(verify.errors.empty());
    // Both questions of the nested source carry a verify block, so verify reads two cases.
    QCOMPARE(int(verify.cases.size()), 2);

    // The skip comes after the checks of the tool's own readers, so those checks still run without
    // python.
    if (m_python.isEmpty())
        QSKIP("python3 with jsonschema and yaml (Debian's python3-jsonschema) is not installed");
    QCOMPARE(validate(path), QStringLiteral("valid"));
    QCOMPARE(validate(writeSource(QStringLiteral("linked.yaml"), linked)), QStringLiteral("valid"));
}

void TestToolSchema::agreesWithCheck_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("schemaAccepts");
    QTest::addColumn<bool>("checkAccepts");

    const QString minimal = QString::fromLatin1(kMinimal);
    const QString oneTest = QString::fromLatin1(kOneTest);
    // Each row gives a source and whether the schema and check each accept it.
    const auto row = [](const char *name, const QString &source, bool schema, bool check) {
        QTest::newRow(name) << source << schema << check;
    };
    // Accepted by both: the readers' own leniencies are the schema's too.
    row("minimal", minimal + oneTest, true, true);
    // A quoted id, or a type given as a number, is read by the tool, so the schema must allow it
    // too.
    row("id quoted", QString(minimal).replace(QStringLiteral("id: 1"), QStringLiteral("id: \"1\"")) + oneTest, true,
        true);
    row("type as a number", QString(minimal).replace(QStringLiteral("single"), QStringLiteral("1")) + oneTest, true,
        true);
    row("texts as numbers and ~", minimal + QStringLiteral("    title: 42\n    notes: ~\n    text: true\n") + oneTest,
        true, true);
    row("test without id", minimal + QStringLiteral("tests:\n  - questions: [\"1\"]\n"), true, true);
    row("links", minimal + QStringLiteral("tests:\n  - id: 1\n    name: T\nlinks:\n  - [1, 1]\n"), true, true);
    // Refused by both.
    row("empty source", QString(), false, false);
    row("a list at the top", QStringLiteral("- 1\n"), false, false);
    row("unknown key at the top", minimal + QStringLiteral("test:\n  - name: T\n"), false, false);
    row("unknown key in a question", minimal + QStringLiteral("    anwsers: x\n") + oneTest, false, false);
    row("unknown key in a test", minimal + QStringLiteral("tests:\n  - nmae: T\n    questions: [1]\n"), false, false);
    row("no type", QString(minimal).remove(QStringLiteral("    type: single\n")) + oneTest, false, false);
    row("type a word of its own", QString(minimal).replace(QStringLiteral("single"), QStringLiteral("multi")) + oneTest,
        false, false);
    row("id a word", QString(minimal).replace(QStringLiteral("id: 1"), QStringLiteral("id: one")) + oneTest, false,
        false);
    row("id a list", QString(minimal).replace(QStringLiteral("id: 1"), QStringLiteral("id: [1]")) + oneTest, false,
        false);
    row("title a mapping", minimal + QStringLiteral("    title: {a: b}\n") + oneTest, false, false);
    row("questions not a list", QStringLiteral("questions: 5\n") + oneTest, false, false);
    row("a question a number", QStringLiteral("questions:\n  - 5\n") + oneTest, false, false);
    row("a test's question a word", minimal + QStringLiteral("tests:\n  - questions: [first]\n"), false, false);
    row("a test's question ~", minimal + QStringLiteral("tests:\n  - questions: [~]\n"), false, false);
    row("a test's questions a mapping", minimal + QStringLiteral("tests:\n  - questions: {a: 1}\n"), false, false);
    row("a link not a pair", minimal + QStringLiteral("tests:\n  - id: 1\nlinks:\n  - [1]\n"), false, false);
    row("links and a test's list",
        minimal + QStringLiteral("tests:\n  - id: 1\n    questions: [1]\nlinks:\n  - [1, 1]\n"), false, false);
    // What only check can see: the schema is the looser of the two, never the stricter.
    row("two questions with one id", minimal + QString(minimal).remove(QStringLiteral("questions:\n")) + oneTest, true,
        false);
    // The answers text becomes the single line "a" with no "#" option lines, which is still a
    // valid string for the schema.
    row("answers without options",
        QString(minimal).replace(QStringLiteral("# a<%RA%>"), QStringLiteral("a")).remove(QStringLiteral("      # b\n"))
            + oneTest,
        true, false);
    // The test lists question 2, which is not defined. Only a check of references across the
    // source can see this.
    row("a test's question not defined", minimal + QStringLiteral("tests:\n  - questions: [2]\n"), true, false);
}

void TestToolSchema::agreesWithCheck()
{
    QFETCH(QString, source);
    QFETCH(bool, schemaAccepts);
    QFETCH(bool, checkAccepts);
    const QString path = writeSource(QStringLiteral("source.yaml"), source);
    QVERIFY(!path.isEmpty());

    const ToolRun check = ToolRun::run({QStringLiteral("check"), path});
    // Acceptance must give exit code 0. A refusal may be 1, for findings, or 2, for a failure of
    // the tool.
    QVERIFY2(check.exitCode == (checkAccepts ? 0 : 1) || (!checkAccepts && check.exitCode == 2),
             qPrintable(check.out + check.err));

    if (m_python.isEmpty())
        QSKIP("python3 with jsonschema and yaml (Debian's python3-jsonschema) is not installed");
    const QString verdict = validate(path);
    QVERIFY2(!verdict.isEmpty(), "the validator failed");
    // The verdict must be "valid" exactly when the schema should accept the source.
    QVERIFY2((verdict == QLatin1String("valid")) == schemaAccepts, qPrintable(verdict));
}

void TestToolSchema::agreesWithVerifyBlocks_data()
{
    QTest::addColumn<QString>("verifyLines");
    // Every row is the verify block of a question whose code prints 3 and whose right answer is
    // the option "3".
    QTest::addColumn<bool>("accepted");   // by the schema and by verify's reading alike

    const auto row = [](const char *name, const char *lines, bool accepted) {
        QTest::newRow(name) << QString::fromLatin1(lines) << accepted;
    };
    row("prints", "      wrap: main\n      prints: |\n        3\n", true);
    row("options",
        "      wrap: main\n      right: [\"1\"]\n      options:\n        - output\n        - {compiles: true, line: "
        "1}\n",
        true);
    // A quoted boolean is read as a boolean, and the schema allows the string form too.
    row("compiles quoted", "      wrap: main\n      compiles: \"true\"\n", true);
    row("unknown key", "      wrap: main\n      prnits: 3\n", false);
    row("unknown wrap", "      wrap: method\n", false);
    row("compiles a word", "      wrap: main\n      compiles: maybe\n", false);
    row("error not a code", "      wrap: main\n      compiles: false\n      error: 266\n", false);
    row("prints a list", "      wrap: main\n      prints: [3]\n", false);
    row("prints ~", "      wrap: main\n      prints: ~\n", false);
    row("right a word", "      wrap: main\n      right: [first]\n", false);
    // right takes 1-based option numbers, so 0 is refused.
    row("right zero", "      wrap: main\n      right: [0]\n", false);
    row("options a mapping", "      wrap: main\n      options: {a: 1}\n", false);
    row("unknown observation word", "      wrap: main\n      options:\n        - compile\n        - output\n", false);
    row("unknown observation key",
        "      wrap: main\n      options:\n        - {prints: 3, colour: red}\n        - output\n", false);
    row("runs false", "      wrap: main\n      options:\n        - {runs: false}\n        - output\n", false);
    row("line 0", "      wrap: main\n      options:\n        - {error: CS0029, line: 0}\n        - output\n", false);
    row("a list as an observation", "      wrap: main\n      options:\n        - [runs]\n        - output\n", false);
    // withVerify always opens verify as a mapping line. This row is rewritten below so that verify
    // becomes a bare scalar.
    row("verify a word", "      main\n", false);
}

void TestToolSchema::agreesWithVerifyBlocks()
{
    QFETCH(QString, verifyLines);
    QFETCH(bool, accepted);
    QString source = withVerify(verifyLines);
    if (verifyLines == QLatin1String("      main\n"))
        source.replace(QStringLiteral("    verify:\n      main\n"), QStringLiteral("    verify: main\n"));
    const QString path = writeSource(QStringLiteral("verify.yaml"), source);
    QVERIFY(!path.isEmpty());

    // check reads the verify block as verify does: it refuses what the schema refuses.
    QCOMPARE(ToolRun::run({QStringLiteral("check"), path}).exitCode, accepted ? 0 : 1);
    VerifySource::Result read;
    // A refusal must come back as findings. A thrown KelvoError fails the row instead of counting
    // as a refusal.
    try {
        read = VerifySource::loadFile(path);
    } catch (const KelvoError &e) {
        QFAIL(qPrintable(e.message()));
    }
    for (const Finding &f : read.errors)
        qDebug("%s", qPrintable(f.format(path)));
    QCOMPARE(read.errors.empty(), accepted);

    if (m_python.isEmpty())
        QSKIP("python3 with jsonschema and yaml (Debian's python3-jsonschema) is not installed");
    const QString verdict = validate(path);
    QVERIFY2(!verdict.isEmpty(), "the validator failed");
    QVERIFY2((verdict == QLatin1String("valid")) == accepted, qPrintable(verdict));
}

void TestToolSchema::acceptsTheSampleAndTheStarter()
{
    if (m_python.isEmpty())
        QSKIP("python3 with jsonschema and yaml (Debian's python3-jsonschema) is not installed");
    const QString sample =
        QDir(qEnvironmentVariable("KELVO_SOURCE_DIR")).filePath(QStringLiteral("samples/sample.yaml"));
    QCOMPARE(validate(sample), QStringLiteral("valid"));
    // "new" writes starter.yaml into the working folder of the run, here m_dir.
    const ToolRun run = ToolRun::run({QStringLiteral("new"), QStringLiteral("starter.yaml")}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(validate(m_dir.filePath(QStringLiteral("starter.yaml"))), QStringLiteral("valid"));
}

void TestToolSchema::cleanupTestCase()
{
    // Closing stdin ends the script's loop over input lines, so python exits. The wait gives it up
    // to 30 seconds to do so.
    m_validator.closeWriteChannel();
    m_validator.waitForFinished(30000);
}

QTEST_GUILESS_MAIN(TestToolSchema)
#include "tst_tool_schema.moc"
