// check: one line per finding, naming the test or question; exit 1 on errors (and on
// warnings with --strict), 0 for a clean bank; the bank is never changed.

#include "FixtureBank.h"
#include "ToolRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Registers FixtureBank with Qt's meta-type system, which QTest::addColumn<FixtureBank> and QFETCH
// need to carry whole banks as rows of data.
Q_DECLARE_METATYPE(FixtureBank)

class TestBankCheck : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for
    // the slot of the same name without that suffix.
    void findings_data();
    void findings();
    void sourceFindingsNameTheLine();
    void sourceFindings_data();
    void sourceFindings();
    void yamlErrorsSayTheFix_data();
    void yamlErrorsSayTheFix();
};

namespace {

// Fills every text column with fixed, non-empty values so that only the id, type and answers
// differ between questions; the title is built from the id, so id 2 gets "Q2". Answers is a
// QVariant so that a row can pass QVariant() for the NULL-answers case.
FixtureQuestion question(qint64 id, int type, const QVariant &answers)
{
    FixtureQuestion q;
    q.id = id;
    q.qType = type;
    q.answers = answers;
    q.question = QStringLiteral("int x;");
    q.notes = QStringLiteral("Why.");
    q.title = QStringLiteral("Q%1").arg(id);
    q.textQuestion = QStringLiteral("What?");
    return q;
}

// A clean test 1 with a clean question 1, plus question 2 (in test 1) with the given answers.
FixtureBank bankWith(int type, const QVariant &answers)
{
    // Question 1 is always of type 0 with one right and one wrong option, so any finding in a
    // row's expected output belongs to question 2.
    FixtureBank bank;
    bank.tests = {{1, QStringLiteral("T")}};
    bank.questions = {question(1, 0, QStringLiteral("# right<%RA%>\n# wrong\n")), question(2, type, answers)};
    // Each link pairs a test id with a question id; linking both questions to test 1 keeps test 1
    // from being empty and question 2 from being in no test.
    bank.links = {{1, 1}, {1, 2}};
    return bank;
}

// Test 1 holding one single-choice question of three options per entry, right at that
// position, then one multiple-choice question per entry of `multipleRightAt`.
FixtureBank bankWithRightAt(const QList<int> &singleRightAt, const QList<int> &multipleRightAt = {})
{
    FixtureBank bank;
    bank.tests = {{1, QStringLiteral("T")}};
    // The lambda pre-increments id, so questions are numbered 1, 2, 3 and so on, single-choice
    // entries first and multiple-choice entries after them.
    qint64 id = 0;
    const auto add = [&](int type, int rightAt) {
        QString answers;
        // For rightAt 2 this builds "# option 1\n# option 2<%RA%>\n# option 3\n"; a rightAt
        // outside 1 to 3 marks no option right.
        for (int k = 1; k <= 3; ++k)
            answers +=
                QStringLiteral("# option %1%2\n").arg(k).arg(k == rightAt ? QStringLiteral("<%RA%>") : QString());
        bank.questions << question(++id, type, answers);
        bank.links << FixtureLink{1, id};
    };
    for (int at : singleRightAt)
        add(0, at);
    for (int at : multipleRightAt)
        add(1, at);
    return bank;
}

// Recreates a table without its UNIQUE constraint, so that a duplicate id can be stored.
QStringList withoutUnique(const QString &table, const QString &columns)
{
    // The rows are copied into the new table before the old one is dropped, and SELECT * fills
    // columns by position, so `columns` must list the table's columns in its own order. Without
    // UNIQUE, a later INSERT of an existing id is accepted.
    return {QStringLiteral("CREATE TABLE copy (%1)").arg(columns),
            QStringLiteral("INSERT INTO copy SELECT * FROM %1").arg(table), QStringLiteral("DROP TABLE %1").arg(table),
            QStringLiteral("ALTER TABLE copy RENAME TO %1").arg(table)};
}

// The columns of Questions in the order the "wrong column order" row names as the one the program
// reads, with UNIQUE left out for withoutUnique.
const QString kQuestionColumns = QStringLiteral("id INTEGER NOT NULL, question TEXT, qType INTEGER, answers TEXT, "
                                                "notes TEXT, title VARCHAR(255), textQuestion TEXT");

}   // namespace

// Each row gives a bank, SQL statements passed to FixtureBank::write along with it, extra
// command-line options, the expected output lines and the exit code.
void TestBankCheck::findings_data()
{
    QTest::addColumn<FixtureBank>("bank");
    QTest::addColumn<QStringList>("extraSql");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("expectedLines");   // each output line starts with its entry
    QTest::addColumn<int>("exitCode");

    // One right and one wrong option: the rows below show it draws no finding as type 0 or as type
    // 1.
    const QString clean = QStringLiteral("# a<%RA%>\n# b\n");
    // With no finding the expected output is empty and the exit code 0.
    QTest::newRow("clean bank") << bankWith(0, clean) << QStringList() << QStringList() << QStringList() << 0;
    // Type 1 here: a multiple-choice question with a single right option draws nothing, even under
    // --strict.
    QTest::newRow("clean bank, strict") << bankWith(1, clean) << QStringList()
                                        << QStringList{QStringLiteral("--strict")} << QStringList() << 0;

    QTest::newRow("bad number")
        << bankWith(0, QStringLiteral("# a<%RA%>\n# b<%ENL=x%>\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: question 2: answers line 2: '<%ENL=x%>' does not hold a valid integer")}
        << 1;
    QTest::newRow("marker without %>") << bankWith(0, QStringLiteral("# a<%RA%>\n\n# b<%ENL=3\n")) << QStringList()
                                       << QStringList()
                                       << QStringList{QStringLiteral("db.abs: error: question 2: answers line 3: ")}
                                       << 1;
    QTest::newRow("%> before the marker")
        << bankWith(1, QStringLiteral("# a %> <%ENL=3%><%RA%>\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral("db.abs: error: question 2: answers line 1: ")} << 1;
    // Options 1 and 3 both carry <%RA%>; for type 0 that is an error, while the next row shows the
    // same text passes as type 1.
    QTest::newRow("single choice, two right options")
        << bankWith(0, QStringLiteral("# a<%RA%>\n# b\n# c<%RA%>\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: question 2: single choice with 2 right options (options 1 and 3): "
               "only one radio button can be checked, so the question can never be graded right")}
        << 1;
    QTest::newRow("multiple choice, two right options is fine")
        << bankWith(1, QStringLiteral("# a<%RA%>\n# b\n# c<%RA%>\n")) << QStringList() << QStringList() << QStringList()
        << 0;
    // A number box holds 1 to 999, so a right option expecting 1000 can never be answered.
    QTest::newRow("right number above 999")
        << bankWith(1, QStringLiteral("# a\n# b<%RA%> <%ENL=1000%>\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: question 2: option 2 (answers line 2) is right and its number box "
               "expects 1000, which a box of 1 to 999 can never hold")}
        << 1;
    // 0 falls below the box's range of 1 to 999, just as 1000 falls above it.
    QTest::newRow("right number below 1")
        << bankWith(0, QStringLiteral("# a<%ENL=0%><%RA%>\n# b\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: question 2: option 1 (answers line 1) is right and its number box expects 0")}
        << 1;
    // Only right options have their expected number checked: 5000 on a wrong option draws nothing.
    QTest::newRow("number out of range on a wrong option is fine")
        << bankWith(0, QStringLiteral("# a<%RA%>\n# b<%ENL=5000%>\n")) << QStringList() << QStringList()
        << QStringList() << 0;
    // Missing <%RA%> is only a warning, so the exit code stays 0; the message's second half
    // depends on the type, as the next row shows.
    QTest::newRow("no right option") << bankWith(0, QStringLiteral("# a\n# b\n")) << QStringList() << QStringList()
                                     << QStringList{QStringLiteral(
                                            "db.abs: warning: question 2: no option is marked right with <%RA%>: "
                                            "the question is graded right whatever the learner does")}
                                     << 0;
    QTest::newRow("no right option, multiple choice")
        << bankWith(1, QStringLiteral("# a\n# b\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral("db.abs: warning: question 2: no option is marked right with <%RA%>: "
                                      "the question is graded right only when the learner checks nothing")}
        << 0;
    // Under --strict the line still says warning, but the exit code becomes 1.
    QTest::newRow("no right option, strict")
        << bankWith(0, QStringLiteral("# a\n# b\n")) << QStringList() << QStringList{QStringLiteral("--strict")}
        << QStringList{QStringLiteral("db.abs: warning: question 2: no option is marked right")} << 1;
    // Types other than 0 and 1 are errors even when the answers are clean.
    QTest::newRow("type 2")
        << bankWith(2, clean) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: question 2: type 2 is neither 0 (single choice) nor 1 (multiple choice)")}
        << 1;
    // Text ahead of the first "#" line is reported with the offending text quoted.
    QTest::newRow("text before the first option")
        << bankWith(0, QStringLiteral("Pick one:\n# a<%RA%>\n# b\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: question 2: answers line 1: text before the first option line ('Pick one:')")}
        << 1;
    // An empty answers string and a NULL answers value (next row) give the same message.
    QTest::newRow("no options") << bankWith(1, QString()) << QStringList() << QStringList()
                                << QStringList{QStringLiteral(
                                       "db.abs: error: question 2: the answers text holds no option line")}
                                << 1;
    QTest::newRow("no options, NULL answers")
        << bankWith(0, QVariant()) << QStringList() << QStringList()
        << QStringList{QStringLiteral("db.abs: error: question 2: the answers text holds no option line")} << 1;
    // The character right after "#" is dropped from the caption, so "#-a" shows "a"; this is only
    // a warning.
    QTest::newRow("character after # dropped")
        << bankWith(0, QStringLiteral("#-a<%RA%>\n# b\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: warning: question 2: answers line 1: the character after '#' is dropped")}
        << 0;
    QTest::newRow("marker in a continuation line")
        << bankWith(1, QStringLiteral("# a<%RA%>\n# b\n  also right <%RA%>\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: warning: question 2: answers line 3: a marker in a continuation line is shown as text")}
        << 0;
    // Mistakes the parser takes without a word: the learner would see them.
    QTest::newRow("unknown marker")
        << bankWith(0, QStringLiteral("# a<%RA%>\n# b <%ra%>\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: question 2: option 2 (answers line 2): '<%ra%>' is not a marker (the "
               "markers are <%RA%> and <%ENL=n%>, in capitals), so the learner sees it as text")}
        << 1;
    // A second <%RA%> on the same option is an error even for multiple choice.
    QTest::newRow("right marker twice")
        << bankWith(1, QStringLiteral("# a<%RA%> <%RA%>\n# b\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: question 2: option 1 (answers line 1): '<%RA%>' stands a second time")}
        << 1;
    // One option is a warning; for type 0 the message speaks of a radio button.
    QTest::newRow("one option")
        << bankWith(0, QStringLiteral("# a<%RA%>\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: warning: question 2: the question has only one option (answers line 1): a "
               "single radio button leaves nothing to choose")}
        << 0;
    QTest::newRow("one option, strict")
        << bankWith(1, QStringLiteral("\n# a<%RA%>\n")) << QStringList() << QStringList{QStringLiteral("--strict")}
        << QStringList{QStringLiteral(
               "db.abs: warning: question 2: the question has only one option (answers line 2): a "
               "single check box")}
        << 1;
    // "#  b " loses the first space after "#" and is compared without surrounding spaces, so
    // options 2 and 3 both read 'b' and draw a warning.
    QTest::newRow("two options alike")
        << bankWith(1, QStringLiteral("# a<%RA%>\n# b\n#  b \n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: warning: question 2: options 2 and 3 (answers lines 2 and 3) have the same "
               "caption 'b': the learner cannot tell them apart")}
        << 0;
    // When only one of two alike captions is right, the learner cannot tell which to pick, so this
    // is an error rather than a warning.
    QTest::newRow("two options alike but for the mark")
        << bankWith(0, QStringLiteral("# b<%RA%>\n# a\n# b\n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: question 2: options 1 and 3 (answers lines 1 and 3) have the same "
               "caption 'b', and only one of them is right")}
        << 1;
    // Two empty captions draw one warning each and no "same caption" warning.
    QTest::newRow("empty captions are not alike")
        << bankWith(1, QStringLiteral("# a<%RA%>\n#\n# \n")) << QStringList() << QStringList()
        << QStringList{QStringLiteral("db.abs: warning: question 2: option 2 (answers line 2) has an empty caption"),
                       QStringLiteral("db.abs: warning: question 2: option 3 (answers line 3) has an empty caption")}
        << 0;
    {
        // The name is 61 characters, one over the 60 the message allows.
        FixtureBank bank = bankWith(0, clean);
        bank.tests[0].name = QString(61, QLatin1Char('n'));
        QTest::newRow("test name longer than 60")
            << bank << QStringList() << QStringList()
            << QStringList{QStringLiteral(
                   "db.abs: warning: test 1: the name is 61 characters long; the catalogue and the "
                   "review page have room for 60")}
            << 0;
        // 59 letters plus one character outside ASCII makes 60 characters but more than 60 bytes
        // in UTF-8; no warning even under --strict shows the limit counts characters.
        bank.tests[0].name = QString(59, QLatin1Char('n')) + QStringLiteral("\u00e9");
        QTest::newRow("test name of 60 characters")
            << bank << QStringList() << QStringList{QStringLiteral("--strict")} << QStringList() << 0;
    }

    {
        FixtureBank bank = bankWith(0, clean);
        // Question 99 is never added, so test 1's extra link points at nothing.
        bank.links << FixtureLink{1, 99};
        QTest::newRow("link to a missing question")
            << bank << QStringList() << QStringList()
            << QStringList{QStringLiteral("db.abs: error: test 1: links to question 99, which the bank does not hold")}
            << 1;
    }
    {
        FixtureBank bank = bankWith(0, clean);
        // Test 3 gets no links, so it holds no questions.
        bank.tests << FixtureTest{3, QStringLiteral("Empty")};
        QTest::newRow("test with no questions")
            << bank << QStringList() << QStringList()
            << QStringList{QStringLiteral("db.abs: error: test 3: holds no questions")} << 1;
    }
    {
        FixtureBank bank = bankWith(0, clean);
        // Question 5 is added without a link, so it belongs to no test; this is only a warning.
        bank.questions << question(5, 0, clean);
        QTest::newRow("question in no test")
            << bank << QStringList() << QStringList()
            << QStringList{QStringLiteral("db.abs: warning: question 5: is in no test")} << 0;
    }
    // bankWithRightAt gives five single-choice questions with option 1 right in 3 of them (the
    // first, third and fifth), which draws a warning.
    QTest::newRow("right answers clustered on option 1")
        << bankWithRightAt({1, 2, 1, 3, 1}) << QStringList() << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: warning: test 1: option 1 is the right answer of 3 of its 5 single-choice "
               "questions")}
        << 0;
    // Option 3 is right in 4 of 6 questions; --strict turns the warning into exit code 1.
    QTest::newRow("right answers clustered, strict")
        << bankWithRightAt({3, 3, 1, 3, 2, 3}) << QStringList() << QStringList{QStringLiteral("--strict")}
        << QStringList{QStringLiteral(
               "db.abs: warning: test 1: option 3 is the right answer of 4 of its 6 single-choice "
               "questions")}
        << 1;
    // No option is right in more than 2 of these 5 questions, so nothing is reported even under
    // --strict.
    QTest::newRow("right answers spread") << bankWithRightAt({1, 2, 1, 3, 2}) << QStringList()
                                          << QStringList{QStringLiteral("--strict")} << QStringList() << 0;
    // All four questions have option 2 right, yet with only four single-choice questions nothing
    // is reported.
    QTest::newRow("four single-choice questions are too few to tell")
        << bankWithRightAt({2, 2, 2, 2}) << QStringList() << QStringList{QStringLiteral("--strict")} << QStringList()
        << 0;
    // The three multiple-choice questions all have option 1 right, but they are left out of the
    // count, so only the spread single-choice questions are seen.
    QTest::newRow("multiple-choice questions do not count")
        << bankWithRightAt({1, 2, 1, 3, 2}, {1, 1, 1}) << QStringList() << QStringList{QStringLiteral("--strict")}
        << QStringList() << 0;
    // Questions already holds questions 1 and 2, so the inserted copy of id 1 becomes the third
    // row, hence "1st and 3rd rows".
    QTest::newRow("duplicate question id")
        << bankWith(0, clean)
        << (withoutUnique(QStringLiteral("Questions"), kQuestionColumns) << QStringLiteral(
                "INSERT INTO Questions (id, qType, answers) VALUES (1, 0, '# x<%RA%>' || char(10) || '# y')"))
        << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: question 1: duplicate id: the 1st and 3rd rows of table Questions "
               "both have id 1")}
        << 1;
    // Test holds one row, so the inserted "again" row is the 2nd.
    QTest::newRow("duplicate test id")
        << bankWith(0, clean)
        << (withoutUnique(QStringLiteral("Test"), QStringLiteral("id INTEGER NOT NULL, name VARCHAR(60)"))
            << QStringLiteral("INSERT INTO Test (id, name) VALUES (1, 'again')"))
        << QStringList()
        << QStringList{QStringLiteral("db.abs: error: test 1: duplicate id: the 1st and 2nd rows of table Test "
                                      "both have id 1")}
        << 1;
    // Drops table tests outright; the check reports the missing table as an error.
    QTest::newRow("missing table") << bankWith(0, clean) << QStringList{QStringLiteral("DROP TABLE tests")}
                                   << QStringList()
                                   << QStringList{QStringLiteral("db.abs: error: table tests: is missing")} << 1;
    // Test is recreated with only its id column, so the name column is reported missing.
    QTest::newRow("missing column") << bankWith(0, clean)
                                    << QStringList{QStringLiteral("DROP TABLE Test"),
                                                   QStringLiteral("CREATE TABLE Test (id INTEGER NOT NULL UNIQUE)")}
                                    << QStringList()
                                    << QStringList{QStringLiteral("db.abs: error: table Test: has no column name")}
                                    << 1;
    // Questions is recreated with qType before question, and rows 1 and 2 are put back with the
    // ids bankWith links to; the only expected line is the column-order error.
    QTest::newRow("wrong column order")
        << bankWith(0, clean)
        << QStringList{QStringLiteral("DROP TABLE Questions"),
                       QStringLiteral(
                           "CREATE TABLE Questions (id INTEGER NOT NULL UNIQUE, qType INTEGER, question TEXT, "
                           "answers TEXT, notes TEXT, title VARCHAR(255), textQuestion TEXT)"),
                       QStringLiteral(
                           "INSERT INTO Questions (id, qType, answers) VALUES "
                           "(1, 0, '# a<%RA%>' || char(10) || '# b'), (2, 0, '# a<%RA%>' || char(10) || '# b')")}
        << QStringList()
        << QStringList{QStringLiteral(
               "db.abs: error: table Questions: columns are in the order id, qType, question, answers, "
               "notes, title, textQuestion; the program reads id, question, qType, answers, notes, "
               "title, textQuestion at these positions")}
        << 1;
    // SQL stores the text 'abc' in the integer column, which the check reports as an error.
    QTest::newRow("text in qType") << bankWith(0, clean)
                                   << QStringList{QStringLiteral("UPDATE Questions SET qType = 'abc' WHERE id = 2")}
                                   << QStringList()
                                   << QStringList{QStringLiteral(
                                          "db.abs: error: question 2: qType holds the text 'abc', not an integer")}
                                   << 1;
    // Notes gets a byte sequence cast to text that is not valid UTF-8, which the check reports as
    // an error.
    QTest::newRow("text that is not UTF-8")
        << bankWith(0, clean)
        << QStringList{QStringLiteral("UPDATE Questions SET notes = CAST(X'61E962' AS TEXT) WHERE id = 2")}
        << QStringList() << QStringList{QStringLiteral("db.abs: error: question 2: notes is not valid UTF-8 text")}
        << 1;
}

// Writes the row's bank to a temporary file, runs the check on it and compares output, exit code
// and the file's bytes before and after.
void TestBankCheck::findings()
{
    QFETCH(FixtureBank, bank);
    QFETCH(QStringList, extraSql);
    QFETCH(QStringList, options);
    QFETCH(QStringList, expectedLines);
    QFETCH(int, exitCode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("db.abs"));
    QString error;
    // extraSql goes to write together with the bank; a failed write stops the row with the error
    // text.
    QVERIFY2(bank.write(path, &error, extraSql), qPrintable(error));
    // Hashes the file before the run so that any change made by the check shows.
    const QByteArray before = fileSha256(path);

    const ToolRun check =
        ToolRun::run(QStringList{QStringLiteral("check"), QStringLiteral("db.abs")} + options, dir.path());
    // Findings go to standard output; anything on standard error fails the row.
    QCOMPARE(check.err, QString());
    // SkipEmptyParts drops the empty piece after the final newline, so a clean bank gives an empty
    // list.
    const QStringList lines = check.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), expectedLines.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).startsWith(expectedLines.at(i)), qPrintable(lines.at(i)));
    QCOMPARE(check.exitCode, exitCode);

    // Read-only: the same bytes, and no journal or other file beside it.
    QCOMPARE(fileSha256(path), before);
    // Hidden files are listed too, so a journal or any other file left beside the bank fails the
    // row.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("db.abs")});
}

// Checks a YAML source where each finding names the file, line and column of the item it is about.
void TestBankCheck::sourceFindingsNameTheLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("bank.yaml")),
                          QStringLiteral("questions:\n"
                                         "  - id: 1\n"
                                         "    type: single\n"
                                         "    answers: |\n"
                                         "      # a<%RA%>\n"
                                         "      # b<%RA%>\n"
                                         "  - id: 2\n"
                                         "    type: multiple\n"
                                         "    answer: typo\n"
                                         "tests:\n"
                                         "  - id: 4\n"
                                         "    name: T\n"
                                         "    questions: [1, 2]\n")));
    // The source is named by a relative path, so messages start with "bank.yaml:".
    const ToolRun check = ToolRun::run({QStringLiteral("check"), QStringLiteral("bank.yaml")}, dir.path());
    QCOMPARE(check.err, QString());
    const QStringList lines = check.out.split(u'\n', Qt::SkipEmptyParts);
    // The misspelt key is the one mistake: no second line about the answers it left out.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("bank.yaml:9:5: error: unknown key 'answer' in a question (did you "
                                                   "mean 'answers'? expected id, title")),
             qPrintable(lines.at(0)));
    // Question 1 is reported at 2:5, where its "id" key stands after "  - "; this line comes
    // second although it lies earlier in the file.
    QVERIFY2(
        lines.at(1).startsWith(QStringLiteral("bank.yaml:2:5: error: question 1: single choice with 2 right options")),
        qPrintable(lines.at(1)));
    QCOMPARE(check.exitCode, 1);
}

namespace {

// A source of one test holding the questions given (YAML list items at two spaces).
QString sourceWith(const QString &questions, const QString &testQuestions = QStringLiteral("[1]"))
{
    // Appends one test of id 1 and name T after the given questions; by default it holds question
    // 1, so a single question with id 1 is in a test.
    return QStringLiteral("questions:\n") + questions
        + QStringLiteral("tests:\n  - id: 1\n    name: T\n    questions: %1\n").arg(testQuestions);
}

const QString kVerifiedQuestion = QStringLiteral("  - id: 1\n"
                                                 "    type: single\n"
                                                 "    code: |\n"
                                                 "      Console.WriteLine(1);\n"
                                                 "    answers: |\n"
                                                 "      # It prints 1<%RA%>\n"
                                                 "      # It prints 2\n");

}   // namespace

// What the parser reads without complaint but is not what the author meant, and mistakes
// that used to come with a second line caused by the first.
void TestBankCheck::sourceFindings_data()
{
    // Each row gives the whole source text, one regular expression per expected output line and
    // the exit code.
    QTest::addColumn<QString>("yaml");
    QTest::addColumn<QStringList>("expected");   // a pattern per output line, in order
    QTest::addColumn<int>("exitCode");

    QTest::newRow("folded answers")
        << sourceWith(
               QStringLiteral("  - id: 1\n    type: single\n    answers: >\n      # a<%RA%>\n      # b\n      # c\n"))
        << QStringList{QStringLiteral(
               "^s.yaml:4:14: error: answers is a folded block \\('>'\\), which joins its lines with "
               "spaces: its 3 option lines make 1 option\\(s\\); write 'answers: \\|'")}
        << 1;
    // A folded block is reported only for answers; a folded text passes.
    QTest::newRow("folded text elsewhere is fine")
        << sourceWith(QStringLiteral("  - id: 1\n    type: single\n    text: >\n      a long\n      question\n    "
                                     "answers: |\n      # a<%RA%>\n      # b\n"))
        << QStringList() << 0;
    // The second line of a plain text starts with an apostrophe and is read as part of the text,
    // not as an opening quote.
    QTest::newRow("an apostrophe starting a text's second line is no quote")
        << sourceWith(QStringLiteral("  - id: 1\n    type: single\n    text: A text running\n      'over two lines\n   "
                                     " answers: |\n      # a<%RA%>\n      # b\n"))
        << QStringList() << 0;
    QTest::newRow("answers as a YAML list")
        << sourceWith(
               QStringLiteral("  - id: 1\n    type: single\n    answers:\n      - \"# a<%RA%>\"\n      - \"# b\"\n"))
        << QStringList{QStringLiteral(
               "^s.yaml:5:7: error: answers is a YAML list; write the options as a '\\|' block of "
               "option lines instead: 'answers: \\|', then below it one line per option such as "
               "'# It prints 7<%RA%>'$")}
        << 1;
    // Only one message: the missing type is reported at the question's "id" key, 2:5, with no
    // second line about the answers.
    QTest::newRow("missing type, one message")
        << sourceWith(QStringLiteral("  - id: 1\n    answers: |\n      # a<%RA%>\n      # b\n"))
        << QStringList{QStringLiteral(
               "^s.yaml:2:5: error: the question has no type \\(add 'type: single' or 'type: multiple'\\)$")}
        << 1;
    // Column 11 is where 'several' starts after "    type: ".
    QTest::newRow("wrong type, one message")
        << sourceWith(QStringLiteral("  - id: 1\n    type: several\n    answers: |\n      # a<%RA%>\n      # b\n"))
        << QStringList{QStringLiteral(
               "^s.yaml:3:11: error: type \\(single, multiple or a number\\) must be an integer, not 'several'$")}
        << 1;
    QTest::newRow("misspelt observation in verify")
        << sourceWith(
               kVerifiedQuestion
               + QStringLiteral("    verify:\n      options:\n        - prnts: \"1\"\n        - prints: \"2\"\n"))
        << QStringList{QStringLiteral("^s.yaml:11:11: error: .*'prnts'")} << 1;
    QTest::newRow("misspelt wrap in verify")
        << sourceWith(kVerifiedQuestion + QStringLiteral("    verify:\n      wrap: mian\n      prints: \"1\\n\"\n"))
        << QStringList{QStringLiteral("^s.yaml:10:13: error: .*'mian'")} << 1;
    QTest::newRow("misspelt verify key") << sourceWith(kVerifiedQuestion
                                                       + QStringLiteral("    verify:\n      prnts: \"1\\n\"\n"))
                                         << QStringList{QStringLiteral("^s.yaml:10:7: error: .*'prnts'")} << 1;
    QTest::newRow("duplicate question id names both places")
        << sourceWith(QStringLiteral("  - id: 1\n    type: single\n    answers: |\n      # a<%RA%>\n      # b\n"
                                     "  - id: 1\n    type: multiple\n    answers: |\n      # a<%RA%>\n      # b\n"))
        << QStringList{QStringLiteral(
               "^s.yaml:7:5: error: question 1: duplicate id: the question at line 2, column 5 has "
               "id 1 as well; give each question its own id$")}
        << 1;
}

// Writes the row's YAML to s.yaml, runs the check and matches each output line against its pattern
// in order.
void TestBankCheck::sourceFindings()
{
    QFETCH(QString, yaml);
    QFETCH(QStringList, expected);
    QFETCH(int, exitCode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("s.yaml")), yaml));
    const ToolRun check = ToolRun::run({QStringLiteral("check"), QStringLiteral("s.yaml")}, dir.path());
    QCOMPARE(check.err, QString());
    const QStringList lines = check.out.split(u'\n', Qt::SkipEmptyParts);
    // On a count mismatch the whole output is printed, so the extra or missing line can be seen.
    QVERIFY2(lines.size() == expected.size(), qPrintable(check.out));
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(QRegularExpression(expected.at(i)).match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
    QCOMPARE(check.exitCode, exitCode);
}

namespace {

// Copies the string's UTF-16 code units as they lie in memory, two bytes each, with no byte order
// mark and no terminator.
QByteArray utf16le(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

}   // namespace

// A source the YAML parser refuses: the message points at the mistake and says the fix.
void TestBankCheck::yamlErrorsSayTheFix_data()
{
    // The source is given as raw bytes so that rows can hold byte order marks, CR LF line ends and
    // bytes that are not UTF-8.
    QTest::addColumn<QByteArray>("yaml");
    QTest::addColumn<QString>("expected");   // a pattern for stderr

    // "Lookup" fills columns 12 to 17 after "    title: ", so the ': ' inside the text starts at
    // column 18.
    QTest::newRow("unquoted ': '")
        << QByteArray("questions:\n  - id: 1\n    title: Lookup: missing key\n    type: single\n")
        << QStringLiteral(
               "^s.yaml:3:18: not valid YAML \\(.*\\): the text of 'title' holds ': ', which YAML reads as the "
               "start of another key; quote a text that holds ': ', as in title: \"Lookup: missing key\"\n$");
    // The suggested fix quotes the title and escapes its own double quotes and backslash.
    QTest::newRow("unquoted ': ' in a list item")
        << QByteArray("questions:\n  - title: Say \"hi\": a \\ b\n    type: single\n")
        << QStringLiteral("^s.yaml:2:\\d+: not valid YAML .*as in title: \"Say \\\\\"hi\\\\\": a \\\\\\\\ b\"\n$");
    QTest::newRow("unclosed quote, closed lines later")
        << QByteArray("questions:\n  - id: 1\n    title: \"Lookup missing key\n    type: single\n  - id: 2\n"
                      "    title: \"other\"\n    type: single\ntests: []\n")
        << QStringLiteral(
               "^s.yaml:3:12: not valid YAML: the quote opened here is not closed on its line, so the text runs "
               "on to the next \" on line 6, column 12, where the parser gives up \\(.* at line 6, column 13\\); "
               "close the quote on line 3");
    // Same column 18 with CR LF line ends; the pattern's trailing "\n$" also requires the
    // suggested text to carry no carriage return.
    QTest::newRow("unquoted ': ', CR LF line ends")
        << QByteArray("questions:\r\n  - id: 1\r\n    title: Lookup: missing key\r\n    type: single\r\n")
        << QStringLiteral("^s.yaml:3:18: not valid YAML \\(.*\\): .*as in title: \"Lookup: missing key\"\n$");
    // With no later quote in the file, the message says the text runs to the end instead of naming
    // a closing position.
    QTest::newRow("unclosed quote, never closed")
        << QByteArray("questions:\n  - id: 1\n    title: 'Lookup missing key\n    type: single\ntests: []\n")
        << QStringLiteral(
               "^s.yaml:3:12: not valid YAML: the quote opened here is never closed, so everything after it, "
               "to the end of the file, is read as one text; close the quote on line 3\n$");
    // Columns count bytes, as in the parser's own messages.
    QTest::newRow("unclosed quote after a letter outside ASCII")
        << QByteArray("questions:\n  - id: 1\n    t\xc3\xa9xt: 'never closed\n")
        << QStringLiteral("^s.yaml:3:12: not valid YAML: the quote opened here is never closed");
    QTest::newRow("key indented less than the line above")
        << QByteArray("questions:\n  - id: 1\n    title: x\n   type: single\n")
        << QStringLiteral("^s.yaml:4:4: not valid YAML \\(.*\\): line 4 is indented 3 spaces and line 3 above it 4; "
                          "indent the keys of one question or test alike");
    QTest::newRow("key indented more than the line above")
        << QByteArray("questions:\n  - id: 1\n    title: x\n      type: single\n")
        << QStringLiteral("^s.yaml:4:7: not valid YAML \\(.*\\): line 4 is indented 6 spaces and line 3 above it 4");
    QTest::newRow("key back at the item's dash")
        << QByteArray("questions:\n  - id: 1\n    title: x\n    code: |\n      int x;\n\n  type: single\n")
        << QStringLiteral("^s.yaml:7:3: not valid YAML \\(.*\\): line 7 is indented 2 spaces and line 4 above it 4");
    // "\xFF\xFE" is the UTF-16 little-endian byte order mark, followed by the text's code units;
    // no position is given, only the file name.
    QTest::newRow("UTF-16 with a byte order mark")
        << QByteArray("\xFF\xFE") + utf16le(QStringLiteral("questions: []\ntests: []\n"))
        << QStringLiteral("^s.yaml: the file is UTF-16 text \\(it begins with a UTF-16 byte order mark\\), not UTF-8; "
                          "save it as UTF-8");
    // Without a mark, the zero high bytes of the ASCII text give the file away as UTF-16.
    QTest::newRow("UTF-16 without one")
        << utf16le(QStringLiteral("questions: []\ntests: []\n"))
        << QStringLiteral(
               "^s.yaml: the file is UTF-16 text \\(every second byte is zero\\), not UTF-8; save it as UTF-8");
    QTest::newRow("Latin-1 byte")
        << QByteArray("questions: []\ntests:\n  - id: 1\n    name: Caf\xe9 cr\xe8me\n")
        << QStringLiteral("^s.yaml:4:14: the file is not UTF-8 text: byte 0xE9 is not part of a UTF-8 character "
                          "\\(Latin-1 or Windows-1252, perhaps\\); save it as UTF-8\n$");
}

// Writes the row's raw bytes to s.yaml, runs the check and expects it to refuse the file before
// reporting any finding.
void TestBankCheck::yamlErrorsSayTheFix()
{
    QFETCH(QByteArray, yaml);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QFile writes the bytes unchanged; comparing the written size with the array's size catches a
    // short write.
    QFile file(dir.filePath(QStringLiteral("s.yaml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(yaml), yaml.size());
    file.close();
    const ToolRun check = ToolRun::run({QStringLiteral("check"), QStringLiteral("s.yaml")}, dir.path());
    // Exit code 2 marks a source that cannot be read at all, apart from the 1 used when findings
    // are reported.
    QCOMPARE(check.exitCode, 2);
    QCOMPARE(check.out, QString());
    // The message goes to standard error and standard output stays empty.
    QVERIFY2(QRegularExpression(expected).match(check.err).hasMatch(), qPrintable(check.err));
}

// Builds a main that runs TestBankCheck without a GUI application object.
QTEST_GUILESS_MAIN(TestBankCheck)
#include "tst_tool_check.moc"
