// Damaged, hostile and vanishing banks through the whole program: start-up (the main window
// opens the bank and fills the catalogue), every test of the catalogue started, walked with
// Next, ended, and walked again in review mode. For each bank: no crash, no hang (CTest's
// timeout), the error reported names the bank file and the table or question where the case
// is an error, and the bank's bytes and its folder are as they were.
#include "BankDamage.h"
#include "ExclusiveLockHolder.h"
#include "FixtureBank.h"
#include "ReadDenial.h"

#include <core/TextLines.h>

#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/ErrorReporter.h>
#include <widgets/GroupBarGroup.h>
#include <widgets/GroupBarItem.h>
#include <widgets/PageControl.h>
#include <widgets/ReviewGrid.h>

#include <Main/TForm1.h>
#include <QuestionForm/TForm2.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The promise a case makes about what ErrorReporter collects during the run. It is checked in
// wholeProgram after the windows are gone.
enum class Outcome {
    Error,     // at least one error naming the bank file and every word of `mentions`
    NoError,   // the bank is good enough to use: nothing reported
    Any        // errors or none; the other promises still hold
};

struct DamageCase
{
    QByteArray name;
    // Puts the bank (or what stands in for it) at `bank`. Returns an error text on failure.
    std::function<QString(const QString &bank)> write;
    Outcome outcome = Outcome::Error;
    QStringList mentions;
    // Held from before start-up to the end of the run (a lock, a denied read). Returns null
    // and sets `skip` when this machine cannot set the case up.
    std::function<std::shared_ptr<void>(const QString &bank, QString &skip)> hold;
    // Runs after start-up, before the tests are started.
    std::function<void(const QString &bank)> whileRunning;
    // Checks on the first attempt that starts (the question window right after StartTest).
    std::function<void(TForm2 &form)> check;
    // These names are left out of both folder listings, so another process creating or removing
    // them does not fail the listing comparison.
    QStringList foreignFiles;   // files another process may leave beside the bank
};

FixtureQuestion question(int id, int type, const QString &answers, const QString &code = QString())
{
    FixtureQuestion q;
    q.id = id;
    q.qType = type;
    q.answers = answers;
    // An empty code text gets a one-line default that carries the id, e.g. id 3 gives "int x3 = 3;
    // // question 3".
    q.question = code.isEmpty() ? QStringLiteral("int x%1 = %1; // question %1").arg(id) : code;
    q.notes = QStringLiteral("Why question %1 is so.").arg(id);
    q.title = QStringLiteral("Title %1").arg(id);
    q.textQuestion = QStringLiteral("What does question %1 print?").arg(id);
    return q;
}

// Two tests over four questions: single and multiple choice, a number box.
FixtureBank baseBank()
{
    FixtureBank bank;
    bank.tests = {{1, QStringLiteral("Generics")}, {2, QStringLiteral("Delegates")}};
    bank.questions = {question(1, 0, QStringLiteral("# one<%RA%>\n# two\n# three")),
                      question(2, 1, QStringLiteral("# a<%RA%>\n# b<%RA%><%ENL=3%>\n# c")),
                      question(3, 0, QStringLiteral("# yes\n# no<%RA%>")),
                      question(4, 1, QStringLiteral("# x<%RA%>\n  more of x\n# y"))};
    // Pairs are (test id, question id): test 1 holds questions 1, 2, 3 in that order, and test 2
    // holds 4 and 1.
    bank.links = {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 1}};
    return bank;
}

// Three hundred questions of about 1.5 KB of code each: the Questions table spans many pages.
FixtureBank bigBank()
{
    FixtureBank bank;
    bank.tests = {{1, QStringLiteral("All of them")}, {2, QStringLiteral("A few")}};
    QString code;
    for (int line = 0; line < 40; ++line)
        code += QStringLiteral("    total += items[%1] * 0x%2; // line %1\r\n").arg(line).arg(line * 7, 0, 16);
    for (int id = 1; id <= 300; ++id) {
        // id % 2 alternates qType: odd ids get 1 and even ids get 0.
        bank.questions << question(id, id % 2, QStringLiteral("# first<%RA%>\n# second\n# third"), code);
        bank.links.append({1, id});
    }
    // Test 2 takes ids 30, 60, …, 300, spread through the whole Questions table.
    for (int id = 1; id <= 10; ++id)
        bank.links.append({2, id * 30});
    return bank;
}

// Inputs the fuzzer found, kept as they were found (fuzz/run.sh).
QString findingsFolder()
{
    // If the variable is unset, the path becomes a relative-looking "/tests/…" folder, and
    // initTestCase fails on it.
    return qEnvironmentVariable("KELVO_SOURCE_DIR") + QStringLiteral("/tests/robustness/findings/bank_reader");
}

QString tenMegabytesOfCode()
{
    const QString line = QStringLiteral("for (int i = 0; i < 10; i++) { /* body */ sum += \"text\".Length; }\r\n");
    QString code;
    // Reserving once avoids regrowing the string. The loop stops at the first size of at least
    // 10,000,000, so it overshoots by less than one line.
    code.reserve(10'000'000 + line.size());
    while (code.size() < 10'000'000)
        code += line;
    return code;
}

// Every write function follows one convention: an empty string means success, and any other text
// is the error that wholeProgram prints.
QString writeBank(const FixtureBank &bank, const QString &path, const QStringList &extraSql = {})
{
    QString error;
    return bank.write(path, &error, extraSql) ? QString() : error;
}

QString writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure, like a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QStringLiteral("cannot write %1").arg(path);
    return QString();
}

QString writeSchema(const QString &path, const QStringList &statements)
{
    // Removing any file at the path first means the statements build the whole schema from
    // nothing.
    QFile::remove(path);
    QString error;
    return execSqlOnFile(path, statements, &error) ? QString() : error;
}

// Built once, on the first call, and then shared. wholeProgram_data and wholeProgram index the
// same vector, so row i is always the same case. The fuzz rows reflect the findings folder as it
// was at that first call.
const std::vector<DamageCase> &damageCases()
{
    static const std::vector<DamageCase> cases = [] {
        std::vector<DamageCase> c;
        // Adds a case; the optional parts are set on the reference it returns, at once.
        const auto add = [&c](const QByteArray &name, std::function<QString(const QString &)> write, Outcome outcome,
                              const QStringList &mentions = {}) -> DamageCase & {
            DamageCase d;
            d.name = name;
            d.write = std::move(write);
            d.outcome = outcome;
            d.mentions = mentions;
            c.push_back(std::move(d));
            return c.back();
        };
        // Shared writer for cases whose damage comes later, from hold or whileRunning, rather than
        // from the file's bytes.
        const auto base = [](const QString &bank) { return writeBank(baseBank(), bank); };

        add("0-byte file", [](const QString &bank) { return writeBytes(bank, QByteArray()); }, Outcome::Error,
            {QStringLiteral("'Questions'")});
        add(
            "text file",
            [](const QString &bank) {
                return writeBytes(bank, QByteArray("This is a question bank, honestly.\n").repeated(200));
            },
            Outcome::Error);
        add(
            "file cut at half",
            [](const QString &bank) {
                const QString error = writeBank(bigBank(), bank);
                if (!error.isEmpty())
                    return error;
                // Cuts bigBank at half its size, so the file ends in the middle of its pages.
                return truncateFile(bank, QFileInfo(bank).size() / 2) ? QString() : QStringLiteral("cannot cut");
            },
            Outcome::Error);
        add("damaged page inside Questions",
            [](const QString &bank) {
                QString error = writeBank(bigBank(), bank);
                if (error.isEmpty())
                    damageMiddleLeafPage(bank, QStringLiteral("Questions"), &error);
                return error;
            },
            Outcome::Error, {QStringLiteral("'Questions'")});
        // One case per table. For example, "table Test missing" expects an error that contains
        // 'Test' in single quotes.
        for (const char *table : {"Test", "Questions", "tests"}) {
            const QString name = QString::fromLatin1(table);
            add(QByteArray("table ") + table + " missing",
                [name](const QString &bank) {
                    return writeBank(baseBank(), bank, {QStringLiteral("DROP TABLE %1").arg(name)});
                },
                Outcome::Error, {QLatin1Char('\'') + name + QLatin1Char('\'')});
        }
        add("column title missing from Questions",
            [](const QString &bank) {
                return writeBank(baseBank(), bank, {QStringLiteral("ALTER TABLE Questions DROP COLUMN title")});
            },
            Outcome::Error, {QStringLiteral("'Questions'"), QStringLiteral("'title'")});
        add("column testId missing from tests",
            [](const QString &bank) {
                // The index is dropped first because SQLite refuses to drop a column that an index
                // uses.
                return writeBank(baseBank(), bank,
                                 {QStringLiteral("DROP INDEX tests_testId"),
                                  QStringLiteral("ALTER TABLE tests DROP COLUMN testId")});
            },
            Outcome::Error, {QStringLiteral("'tests'"), QStringLiteral("testId")});
        add(
            "columns in another order",
            [](const QString &bank) {
                // Every table declares its columns in reverse order. The check expects each value
                // to be found by column name, not by position.
                return writeSchema(
                    bank,
                    {QStringLiteral("CREATE TABLE Test (name VARCHAR(60), id INTEGER NOT NULL UNIQUE)"),
                     QStringLiteral("CREATE TABLE Questions (textQuestion TEXT, title VARCHAR(255), notes TEXT,"
                                    " answers TEXT, qType INTEGER, question TEXT, id INTEGER NOT NULL UNIQUE)"),
                     QStringLiteral("CREATE TABLE tests (questionId INTEGER, testId INTEGER)"),
                     QStringLiteral("INSERT INTO Test VALUES ('Reversed', 7)"),
                     QStringLiteral("INSERT INTO Questions VALUES ('Which one?', 'Reversed title', 'Notes',"
                                    " '# first\n# second<%RA%>', 0, 'int reversed = 1;', 5)"),
                     QStringLiteral("INSERT INTO tests VALUES (5, 7)")});
            },
            Outcome::NoError)
            .check = [](TForm2 &form) {
            QCOMPARE(form.lblQuestion->text(), QStringLiteral("Which one?"));
            QCOMPARE(form.memoQuestion->toPlainText(), QStringLiteral("int reversed = 1;"));
            QCOMPARE(int(form.shownOptions().size()), 2);
            QCOMPARE(form.AdvStringGrid1->cellText(1, 1), QStringLiteral("Reversed title"));
        };
        add("text in an integer column (qType)",
            [](const QString &bank) {
                FixtureBank b = baseBank();
                // questions[1] is question id 2, so the expected error names "question 2" and the
                // column.
                b.questions[1].qType = QStringLiteral("multiple");
                return writeBank(b, bank);
            },
            Outcome::Error, {QStringLiteral("qType"), QStringLiteral("question 2")});
        add("text in an integer column (Test.id)",
            [](const QString &bank) {
                FixtureBank b = baseBank();
                // tests[1] is the test with id 2; its id becomes the text 'two', which the error
                // must quote.
                b.tests[1].id = QStringLiteral("two");
                return writeBank(b, bank);
            },
            Outcome::Error, {QStringLiteral("Test.id"), QStringLiteral("'two'")});
        // Rows with null ids and null text may be rejected or shown, so no particular report is
        // required.
        add(
            "null ids and null text everywhere",
            [](const QString &bank) {
                return writeSchema(
                    bank,
                    {QStringLiteral("CREATE TABLE Test (id INTEGER, name VARCHAR(60))"),
                     QStringLiteral("CREATE TABLE Questions (id INTEGER, question TEXT, qType INTEGER, answers TEXT,"
                                    " notes TEXT, title VARCHAR(255), textQuestion TEXT)"),
                     QStringLiteral("CREATE TABLE tests (testId INTEGER, questionId INTEGER)"),
                     QStringLiteral("INSERT INTO Test VALUES (NULL, NULL), (1, NULL)"),
                     QStringLiteral("INSERT INTO Questions VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                                    " (1, NULL, NULL, NULL, NULL, NULL, NULL)"),
                     QStringLiteral("INSERT INTO tests VALUES (NULL, NULL), (1, NULL), (1, 1), (NULL, 1), (0, NULL)")});
            },
            Outcome::Any);
        add(
            "10 MB code text",
            [](const QString &bank) {
                FixtureBank b = baseBank();
                // questions[0] is question 1, the first question of test 1, so the first check
                // sees this code.
                b.questions[0].question = tenMegabytesOfCode();
                return writeBank(b, bank);
            },
            Outcome::NoError)
            .check = [](TForm2 &form) {
            // The viewer holds every line, with its own line ends and no empty line after the last.
            QCOMPARE(form.memoQuestion->toPlainText(), splitTextLines(tenMegabytesOfCode()).join(QLatin1Char('\n')));
        };
        add(
            "5,000-line answers text",
            [](const QString &bank) {
                FixtureBank b = baseBank();
                QStringList lines;
                // Every seventh option is marked right, which gives 714 right options out of 5000.
                for (int k = 1; k <= 5000; ++k)
                    lines << QStringLiteral("# option %1%2")
                                 .arg(k)
                                 .arg(k % 7 == 0 ? QStringLiteral("<%RA%>") : QString());
                b.questions[0].answers = lines.join(QStringLiteral("\r\n"));
                return writeBank(b, bank);
            },
            Outcome::NoError)
            .check = [](TForm2 &form) { QCOMPARE(int(form.shownOptions().size()), 5000); };
        add(
            "link to a missing question",
            [](const QString &bank) {
                FixtureBank b = baseBank();
                // Inserted at position 1, so test 1's links become 1, 99, 2, 3. The check expects
                // five grid rows, row 2 naming 99 and row 3 showing question 2's title.
                b.links.insert(1, {1, 99});
                return writeBank(b, bank);
            },
            Outcome::NoError)
            .check = [](TForm2 &form) {
            // The review grid names the question the bank lacks, in its own row.
            QCOMPARE(form.AdvStringGrid1->gridRowCount(), 5);
            QVERIFY2(form.AdvStringGrid1->cellText(2, 1).contains(QStringLiteral("99")),
                     qPrintable(form.AdvStringGrid1->cellText(2, 1)));
            QCOMPARE(form.AdvStringGrid1->cellText(3, 1), QStringLiteral("Title 2"));
        };
        add(
            "bank in WAL mode",
            [](const QString &bank) {
                // The check expects test 1's three questions to be read from a WAL-mode file.
                return writeBank(baseBank(), bank, {QStringLiteral("PRAGMA journal_mode = WAL")});
            },
            Outcome::NoError)
            .check = [](TForm2 &form) { QCOMPARE(form.attempt().questionCount(), 3); };
        // What the fuzzer found in the bank reader, each file as it was found.
        const QDir findings(findingsFolder());
        // Sorted by name so the rows keep a stable order between runs. Each file is copied byte
        // for byte.
        for (const QFileInfo &finding : findings.entryInfoList(QDir::Files, QDir::Name)) {
            const QString source = finding.absoluteFilePath();
            add(
                "fuzz finding " + finding.fileName().toUtf8(),
                [source](const QString &bank) {
                    return QFile::copy(source, bank) ? QString() : QStringLiteral("cannot copy %1").arg(source);
                },
                Outcome::Any);
        }
        add("directory named db.abs",
            [](const QString &bank) {
                // Puts a directory where the bank file should be. The error must say "directory".
                return QDir().mkpath(bank) ? QString() : QStringLiteral("cannot make the directory");
            },
            Outcome::Error, {QStringLiteral("directory")});
        // A good bank is written, and the read denial is applied by hold just before start-up. The
        // case is skipped when the file stays readable, e.g. when the capabilities cannot be
        // dropped.
        add("file without read permission", base, Outcome::Error, {QStringLiteral("cannot be read")}).hold =
            [](const QString &bank, QString &skip) -> std::shared_ptr<void> {
            auto denial = std::make_shared<ReadDenial>(bank);
            if (!denial->active()) {
                skip = QStringLiteral("this process reads the file in spite of its mode: %1").arg(denial->failure());
                return nullptr;
            }
            return denial;
        };
        // No mentions are required beyond the bank path itself.
        DamageCase &locked = add("held under an exclusive lock by another process", base, Outcome::Error);
        // The lock holder may leave this journal beside the bank, so it is kept out of the
        // listings.
        locked.foreignFiles = {QStringLiteral("db.abs-journal")};
        locked.hold = [](const QString &bank, QString &skip) -> std::shared_ptr<void> {
            // Without the sqlite3 shell no second process can hold the lock, so the case is
            // skipped instead of failed.
            if (!ExclusiveLockHolder::shellAvailable()) {
                skip = QStringLiteral("the sqlite3 shell is not installed");
                return nullptr;
            }
            auto holder = std::make_shared<ExclusiveLockHolder>();
            QString error;
            if (!holder->acquire(bank, &error)) {
                skip = error;
                return nullptr;
            }
            return holder;
        };
        // After this removal the baseline hash and listing are retaken, so the later checks show
        // whether the program recreated or changed anything.
        add("deleted while the program runs", base, Outcome::Any).whileRunning = [](const QString &bank) {
            QVERIFY(QFile::remove(bank));
        };
        add("replaced by another bank while the program runs", base, Outcome::Any).whileRunning =
            [](const QString &bank) {
                // Writing beside the bank and renaming puts a new file at the same path. The file
                // the program opened stays as it was.
                const QString other = bank + QStringLiteral(".new");
                QCOMPARE(writeBank(bigBank(), other), QString());
                QVERIFY(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(bank).constData()) == 0);
            };
        add("overwritten in place with text while the program runs", base, Outcome::Error).whileRunning =
            [](const QString &bank) {
                // Unlike the rename cases, this changes the bytes of the file the program already
                // has open.
                QVERIFY(overwriteFile(bank, QByteArray("not a bank any more\n").repeated(500)));
            };
        add("overwritten in place with another bank while the program runs", base, Outcome::Any).whileRunning =
            [](const QString &bank) {
                const QString other = bank + QStringLiteral(".new");
                QCOMPARE(writeBank(bigBank(), other), QString());
                // The bigger bank's bytes go into the open file, and the temporary copy is removed
                // so the listing matches again.
                QVERIFY(overwriteFile(bank, readFile(other)));
                QVERIFY(QFile::remove(other));
            };
        return c;
    }();
    return cases;
}

QStringList folderListing(const QString &folder, const QStringList &ignored)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Every occurrence of each ignored name is removed, so these files may appear or vanish
    // without failing the comparison.
    for (const QString &name : ignored)
        names.removeAll(name);
    return names;
}

// Delivers posted events and then processes pending ones, so each click's effects land before the
// next step.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Every move a user can make through one attempt, in question mode and then in review mode.
void walkAttempt(TForm2 &form)
{
    // Capped at 40 so the walk stays bounded. For bigBank's 300-question test 1, each pass makes
    // 39 Next clicks.
    const int steps = qMin(form.attempt().questionCount(), 40);
    form.RzBitBtn3->click();   // Review
    settle();
    form.RzBitBtn2->click();   // Continue Test
    settle();
    for (int i = 1; i < steps; ++i) {
        form.btnNext->click();
        settle();
    }
    form.btnPrev->click();
    settle();
    form.RzBitBtn1->click();   // End testing
    settle();
    // The double-click on the last grid row runs under ErrorReporter::guard, the same wrapper used
    // around StartTest.
    ErrorReporter::guard([&] { form.AdvStringGrid1DblClickCell(form.AdvStringGrid1->gridRowCount() - 1, 0); });
    settle();
    form.btnNextIncorrect->click();
    settle();
    for (int i = 1; i < steps; ++i) {
        form.btnNext->click();
        settle();
    }
}

}   // namespace

class TstDamagedBanks : public QObject
{
    Q_OBJECT
private slots:
    // Fails the run when the findings folder is missing, which would otherwise make the fuzz rows
    // vanish without notice.
    void initTestCase() { QVERIFY2(QDir(findingsFolder()).exists(), qPrintable(findingsFolder())); }
    void wholeProgram_data();
    void wholeProgram();
};

void TstDamagedBanks::wholeProgram_data()
{
    QTest::addColumn<int>("index");
    // Each row is named after its case and carries only the index into damageCases().
    for (int i = 0; i < int(damageCases().size()); ++i)
        QTest::newRow(damageCases()[size_t(i)].name.constData()) << i;
}

void TstDamagedBanks::wholeProgram()
{
    QFETCH(int, index);
    const DamageCase &c = damageCases()[size_t(index)];

    // Each case gets its own temporary folder, deleted when the function returns.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString bank = folder.filePath(QStringLiteral("db.abs"));
    const QString written = c.write(bank);
    QVERIFY2(written.isEmpty(), qPrintable(written));

    // The baseline is taken after the write and before hold, so a case's lock or denial is not
    // part of what is compared.
    QByteArray shaBefore = fileSha256(bank);
    QStringList listingBefore = folderListing(folder.path(), c.foreignFiles);
    std::shared_ptr<void> held;
    if (c.hold) {
        QString skip;
        // A null result means the case could not be set up, and skip holds the reason.
        held = c.hold(bank, skip);
        if (!held)
            QSKIP(qPrintable(skip));
    }

    QStringList errors;
    // Collects every message reported during the run, for the outcome check after the windows
    // close.
    ErrorReporter::setSink([&errors](const QString &message) { errors << message; });
    int attemptsStarted = 0;
    {
        // Form1 and Form2 point at these stack objects while they live and are cleared before the
        // scope ends.
        TForm1 form1(folder.filePath(QStringLiteral("kelvo")));
        Form1 = &form1;
        TForm2 form2(form1.bank());
        Form2 = &form2;
        form1.show();
        settle();

        if (c.whileRunning) {
            c.whileRunning(bank);
            if (QTest::currentTestFailed())
                return;
            // The case changed the bank on purpose, so the baseline becomes the file and folder as
            // they are now.
            shaBefore = fileSha256(bank);
            listingBefore = folderListing(folder.path(), c.foreignFiles);
        }

        // Runs over every item of the catalogue, in order.
        for (GroupBarItem *item : form1.RzGroup1->items()) {
            // What a click on the item does, without the modal show: an item whose row could not
            // be read got no click handler and starts nothing.
            if (!item->onClick)
                continue;
            form2.setWindowTitle(item->caption());
            // When StartTest fails under the guard, this item is not shown or walked. The error
            // stays in errors.
            if (!ErrorReporter::guard([&] { form2.StartTest(item->tag()); }))
                continue;
            form2.show();
            settle();
            // check runs only on the first attempt that starts. A failing check stops the loop but
            // still closes the windows.
            if (attemptsStarted++ == 0 && c.check) {
                c.check(form2);
                if (QTest::currentTestFailed())
                    break;
            }
            walkAttempt(form2);
            form2.hide();
            settle();
        }
        form1.close();
        settle();
        Form2 = nullptr;
        Form1 = nullptr;
    }
    ErrorReporter::resetSink();
    // The lock or denial is released only after the windows are gone and the sink is reset.
    held.reset();
    if (QTest::currentTestFailed())
        return;

    switch (c.outcome) {
    case Outcome::NoError:
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY(attemptsStarted > 0);
        break;
    case Outcome::Error: {
        QVERIFY2(!errors.isEmpty(), "no error was reported");
        QStringList wanted = c.mentions;
        // The bank path is prepended, so a single message must contain the path and every mention.
        // For example, "column title missing" needs the path, 'Questions' and 'title' in one
        // error.
        wanted.prepend(bank);
        const bool named = std::any_of(errors.cbegin(), errors.cend(), [&](const QString &message) {
            return std::all_of(wanted.cbegin(), wanted.cend(), [&](const QString &w) { return message.contains(w); });
        });
        QVERIFY2(named,
                 qPrintable(QStringLiteral("no error names %1; got:\n%2")
                                .arg(wanted.join(QStringLiteral(", ")), errors.join(QLatin1Char('\n')))));
        break;
    }
    case Outcome::Any:
        break;
    }
    // Whatever the outcome, the bank's bytes and the folder's entries must match the baseline.
    QCOMPARE(fileSha256(bank), shaBefore);
    QCOMPARE(folderListing(folder.path(), c.foreignFiles), listingBefore);
}

QTEST_MAIN(TstDamagedBanks)
#include "tst_damaged_banks.moc"
