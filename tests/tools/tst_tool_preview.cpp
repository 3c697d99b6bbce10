// preview: the program's own question window on a source, one question or a whole test, in
// question mode and in review mode, read from a temporary bank that is gone afterwards (also
// after a stop signal); a source that check rejects is refused with check's lines.

#include "ToolRun.h"

#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/SizePanel.h>

#include <forms/Form2Style.h>

#include <QuestionForm/TForm2.h>

#include <source/SourceLoader.h>

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <preview/PreviewSelection.h>
#include <preview/PreviewSession.h>

#include <csignal>

namespace {

// Builds the path of the starter source from KELVO_SOURCE_DIR. initTestCase loads it for the
// in-process checks, and the child-process tests pass it to the tool as their source.
QString starterPath()
{
    return QDir(qEnvironmentVariable("KELVO_SOURCE_DIR"))
        .filePath(QStringLiteral("tools/kelvo-bank/authoring/starter.yaml"));
}

// A shown option carries a radio button or a check box, and the other one is null. The cast gives
// both branches of the conditional one pointer type. If neither is set the result is null, and the
// visibility check below fails on that.
QAbstractButton *control(const TAnswer &record)
{
    return record.Radio ? static_cast<QAbstractButton *>(record.Radio.data()) : record.Check.data();
}

// Hidden and system entries are listed too, so a leftover bank is caught even when its name starts
// with a dot; only . and .. are left out.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}   // namespace

// QtTest runs these slots in declaration order. It calls cleanup after every test function and
// after every data row, so each row must remove its own bank.
class TestToolPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void showsOneQuestion_data();
    void showsOneQuestion();
    void showsAWholeTest();
    void namesWhatIsNotThere();
    void refusesWhatCheckRejects();
    void refusesBadUsage_data();
    void refusesBadUsage();
    void stopSignalRemovesTheBank_data();
    void stopSignalRemovesTheBank();

private:
    // The root folder holds both m_temp and m_runtime, and it is deleted with the test object.
    QTemporaryDir m_root;
    QString m_temp;      // TMPDIR of this test: the preview's temporary banks go here
    QString m_runtime;   // XDG_RUNTIME_DIR of the programs it starts
    // The starter source is loaded once in initTestCase and shared by every in-process
    // PreviewSelection::choose call.
    BankContent m_starter;
};

void TestToolPreview::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Both folders sit under m_root, so the banks of one run cannot mix with those of another.
    m_temp = m_root.filePath(QStringLiteral("tmp"));
    m_runtime = m_root.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(m_temp));
    // The runtime folder is owner-only, because Qt expects XDG_RUNTIME_DIR to be private to its
    // user.
    QVERIFY(QDir().mkdir(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("TMPDIR", QFile::encodeName(m_temp));
    // QDir::tempPath returns a canonical path, so it is compared with the canonical form of
    // m_temp. This check proves that TMPDIR took effect before any bank is written.
    QCOMPARE(QDir::tempPath(), QDir(m_temp).canonicalPath());
    const SourceLoader::Result loaded = SourceLoader::loadFile(starterPath());
    // If the starter does not load, every in-process test would run on empty content, so the whole
    // case stops here.
    QVERIFY(loaded.errors.empty());
    m_starter = loaded.content;
}

void TestToolPreview::cleanup()
{
    // No test leaves a temporary bank behind.
    QCOMPARE(entries(m_temp), QStringList());
}

void TestToolPreview::showsOneQuestion_data()
{
    // Each row names a question id, and each question is checked in both modes.
    QTest::addColumn<qint64>("questionId");
    QTest::addColumn<bool>("review");
    QTest::addColumn<QString>("caption");   // the name of the first test that asks it
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("options");   // as question mode shows them
    QTest::addColumn<QList<int>>("right");      // 0-based
    QTest::addColumn<bool>("checkBoxes");
    QTest::addColumn<int>("numberBoxOption");   // -1 for none
    QTest::addColumn<QString>("notes");

    // Each of the three rows is added once per mode, which gives six rows. The question-mode rows
    // come first.
    for (const bool review : {false, true}) {
        const char *mode = review ? "review" : "question";
        QTest::addRow("single choice, %s mode", mode)
            << qint64(1) << review << "First steps"
            << "What does this code print?"
            << "int a = 7;\nint b = 2;\nConsole.WriteLine(a / b);" << QStringList{"3", "3.5", "4"} << QList<int>{0}
            << false << -1 << "Both operands are int, so / divides whole numbers and drops the remainder.";
        QTest::addRow("multiple choice, %s mode", mode)
            << qint64(2) << review << "First steps"
            << "Which statements are true after these lines have run?"
            << "int? x = null;\nint? y = x + 5;" << QStringList{"y is null", "y is 5", "y.HasValue is false"}
            << QList<int>{0, 2} << true << -1
            << "Arithmetic on a null nullable value gives null, without an exception.";
        // Only option 0 of this question has a number box, and it is the one right option.
        // numberBoxOption is 0 here, while the other two rows use -1.
        QTest::addRow("number box, %s mode", mode)
            << qint64(3) << review << "Loops"
            << "What does this code print?"
            << "int count = 0;\nfor (int i = 0; i < 10; i += 3)\n    count++;\nConsole.WriteLine(count);"
            << QStringList{"A number: ", "Nothing: it does not compile", "Nothing: it throws IndexOutOfRangeException"}
            << QList<int>{0} << false << 0 << "The loop runs for i = 0, 3, 6 and 9, so count ends at 4.";
    }
}

void TestToolPreview::showsOneQuestion()
{
    QFETCH(qint64, questionId);
    QFETCH(bool, review);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(QStringList, options);
    QFETCH(QList<int>, right);
    QFETCH(bool, checkBoxes);
    QFETCH(int, numberBoxOption);
    QFETCH(QString, notes);

    // No test id and one question id: the selection holds just that question, with the caption
    // taken from the first test that asks it.
    const PreviewSelection selection = PreviewSelection::choose(m_starter, std::nullopt, questionId);
    QCOMPARE(selection.error, QString());
    // bankPath outlives the block, so that after the session is destroyed the check below can test
    // that the bank's folder is gone.
    QString bankPath;
    {
        // The session writes the bank under QDir::tempPath, which is m_temp, and opens the window
        // on it. Its destructor at the end of this block removes the bank.
        PreviewSession session(selection, review);
        bankPath = session.bankPath();
        QVERIFY(QFileInfo(bankPath).isFile());
        QVERIFY(bankPath.startsWith(QDir::tempPath() + QLatin1Char('/')));
        TForm2 &window = session.window();
        // A child's isVisible is true only while every ancestor is shown, so the window is shown
        // and exposed before any visibility check below.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(window.windowTitle(), caption);
        // The window asks only the chosen question, even though its test holds more.
        QCOMPARE(window.attempt().questionCount(), 1);
        QCOMPARE(window.RzPageControl1->currentIndex(), 0);
        QCOMPARE(window.lblQuestion->text(), text);
        // The code is trimmed so that whitespace the viewer adds around it does not count.
        QCOMPARE(window.memoQuestion->toPlainText().trimmed(), code);

        const std::vector<TAnswer> &shown = window.shownOptions();
        QCOMPARE(int(shown.size()), options.size());
        for (int i = 0; i < options.size(); ++i) {
            QAbstractButton *button = control(shown[i]);
            QVERIFY(button && button->isVisible());
            // Single-choice and number-box rows use radio buttons, and multiple choice uses check
            // boxes. Exactly one of the two is set on each option.
            QCOMPARE(bool(shown[i].Check), checkBoxes);
            QCOMPARE(bool(shown[i].Radio), !checkBoxes);
            QCOMPARE(bool(shown[i].Spinner), i == numberBoxOption);
            if (shown[i].Spinner)
                QVERIFY(shown[i].Spinner->isVisible());
            // Both parts are needed: the palette colour is painted only when autoFillBackground is
            // on.
            const bool marked =
                button->autoFillBackground() && button->palette().color(QPalette::Window) == Form2Style::kRightColour;
            // Review marks the right options, and only them; question mode marks none.
            QCOMPARE(marked, review && right.contains(i));
            // In review, a right option with a number box shows more than its label. For the
            // number-box row, option 0 reads "A number: " followed by more text. Every other
            // option shows its label unchanged.
            if (review && right.contains(i) && shown[i].Spinner)
                QVERIFY2(button->text().startsWith(options[i]) && button->text() != options[i],
                         qPrintable(button->text()));
            else
                QCOMPARE(button->text(), options[i]);
        }
        // Review: the verdict and the explanation are shown; question mode shows neither.
        QCOMPARE(window.lblStatus->isVisible(), review);
        // Every row expects kVerdictWrong in review, whichever question it shows.
        if (review)
            QCOMPARE(window.lblStatus->text(), Form2Style::kVerdictWrong);
        QCOMPARE(window.RzSizePanel1->isVisible(), review);
        // The notes text is filled in both modes. Only the panel around it is hidden in question
        // mode.
        QCOMPARE(window.RzRichEdit1->toPlainText().trimmed(), notes);
    }
    // The whole folder of the bank must be gone, not just the bank file.
    QVERIFY(!QFileInfo::exists(QFileInfo(bankPath).path()));
}

void TestToolPreview::showsAWholeTest()
{
    // The test asked for, every question in its order; without one, the first test.
    PreviewSession second(PreviewSelection::choose(m_starter, qint64(2), std::nullopt), false);
    TForm2 &window = second.window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Loops"));
    // Test 2 ("Loops") asks two questions. The loop question comes first, and Next leads to the
    // integer-division question.
    QCOMPARE(window.attempt().questionCount(), 2);
    QCOMPARE(window.lblQuestion->text(), QStringLiteral("What does this code print?"));
    QVERIFY(window.memoQuestion->toPlainText().startsWith(QStringLiteral("int count = 0;")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The click needs the window shown and exposed, so the show comes first.
    QTest::mouseClick(window.btnNext, Qt::LeftButton);
    QVERIFY(window.memoQuestion->toPlainText().startsWith(QStringLiteral("int a = 7;")));

    // With neither a test nor a question given, choose picks test 1, and `what` describes it with
    // its id, name and question count.
    const PreviewSelection first = PreviewSelection::choose(m_starter, std::nullopt, std::nullopt);
    QCOMPARE(first.testId, 1);
    QCOMPARE(first.what, QStringLiteral("test 1 'First steps' (2 questions)"));
    PreviewSession firstSession(first, true);
    QCOMPARE(firstSession.window().windowTitle(), QStringLiteral("First steps"));
    QCOMPARE(firstSession.window().attempt().questionCount(), 2);
    // A review session does not start a test run.
    QVERIFY(!firstSession.window().attempt().testInProgress());
}

void TestToolPreview::namesWhatIsNotThere()
{
    // The error names every test with its id and name, so the user sees which ids exist.
    QCOMPARE(PreviewSelection::choose(m_starter, qint64(7), std::nullopt).error,
             QStringLiteral("no test 7; the tests are 1 'First steps', 2 'Loops'"));
    QCOMPARE(PreviewSelection::choose(m_starter, std::nullopt, qint64(9)).error, QStringLiteral("no question 9"));
    BankContent noTests = m_starter;
    noTests.tests.clear();
    // The links are cleared with the tests, so that none is left pointing at a test that is gone.
    noTests.links.clear();
    // With no tests and no question given there is nothing to show, and the error points the user
    // at --question.
    QVERIFY(PreviewSelection::choose(noTests, std::nullopt, std::nullopt).error.contains(QStringLiteral("--question")));
    // A question in no test takes its own title as the caption.
    const PreviewSelection alone = PreviewSelection::choose(noTests, std::nullopt, qint64(2));
    // Question 2 is in no test once the tests are cleared, so its own title becomes the caption.
    QCOMPARE(alone.caption, QStringLiteral("Lifted operators"));
    QCOMPARE(int(alone.bank.questions.size()), 1);
}

void TestToolPreview::refusesWhatCheckRejects()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("bad.yaml"));
    // The source has two options marked right on a single-choice question, a question without a
    // type, and a test that lists question 3, which is not defined.
    QVERIFY(writeTextFile(source,
                          QStringLiteral("questions:\n"
                                         "  - id: 1\n"
                                         "    type: single\n"
                                         "    answers: |\n"
                                         "      # a<%RA%>\n"
                                         "      # b<%RA%>\n"
                                         "  - id: 2\n"
                                         "    title: no type\n"
                                         "tests:\n"
                                         "  - name: T\n"
                                         "    questions: [1, 2, 3]\n")));
    const ToolRun check = ToolRun::run({QStringLiteral("check"), source});
    // check exits 1 when it reports findings. This is the same source whose refusal preview must
    // relay.
    QCOMPARE(check.exitCode, 1);
    const ToolRun preview = ToolRun::run({QStringLiteral("preview"), source});
    QCOMPARE(preview.exitCode, 1);
    // A refused preview prints nothing on stdout. Its report goes to stderr.
    QCOMPARE(preview.out, QString());
    QStringList lines = preview.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    // The last stderr line is preview's own summary. Every line before it must equal check's
    // stdout, line for line and in the same order.
    QVERIFY2(lines.takeLast().endsWith(QStringLiteral("found by check; nothing shown")), qPrintable(preview.err));
    QCOMPARE(lines, check.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

void TestToolPreview::refusesBadUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    // display says whether the child is given the offscreen platform. Without it the child has no
    // display at all.
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString starter = starterPath();
    // --help exits 0 without a display, and its text goes to stdout. refusesBadUsage reads stdout
    // only when the expected exit code is 0.
    QTest::newRow("help needs no display") << QStringList{QStringLiteral("--help")} << false << 0
                                           << "Usage: kelvo-bank [options] preview SOURCE.yaml|BANK";
    // Usage errors exit 2, and their message goes to stderr.
    QTest::newRow("test and question") << QStringList{starter, QStringLiteral("--test"), QStringLiteral("1"),
                                                      QStringLiteral("--question"), QStringLiteral("1")}
                                       << true << 2 << "--test and --question exclude each other";
    QTest::newRow("id not a number") << QStringList{starter, QStringLiteral("--question"), QStringLiteral("one")}
                                     << true << 2 << "--question takes an id, a whole number, not 'one'";
    // This is the same message as the in-process selection gives in namesWhatIsNotThere.
    QTest::newRow("no such test") << QStringList{starter, QStringLiteral("--test"), QStringLiteral("7")} << true << 2
                                  << "no test 7; the tests are 1 'First steps', 2 'Loops'";
    QTest::newRow("no input") << QStringList{} << true << 2 << "no source or bank given";
    QTest::newRow("no such file") << QStringList{QStringLiteral("missing.yaml")} << true << 2
                                  << "missing.yaml: no such file";
    // A valid source with no display is refused before any bank is shown.
    QTest::newRow("no display") << QStringList{starter} << false << 2 << "no display to show the window on";
}

void TestToolPreview::refusesBadUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TMPDIR points at m_temp, so any bank a child might leave is caught by cleanup.
    environment.insert(QStringLiteral("TMPDIR"), m_temp);
    // Every way Qt could find a display is removed, so only the display column decides whether the
    // child has one.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ToolRun run = ToolRun::run(QStringList{QStringLiteral("preview")} + arguments, QString(), environment);
    QCOMPARE(run.exitCode, exitCode);
    // The message may be only part of the output, so contains is used. On failure the message
    // prints both streams.
    QVERIFY2((exitCode == 0 ? run.out : run.err).contains(message), qPrintable(run.out + run.err));
}

void TestToolPreview::stopSignalRemovesTheBank_data()
{
    QTest::addColumn<int>("signal");
    // Each signal runs as its own row, with a fresh child process.
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestToolPreview::stopSignalRemovesTheBank()
{
    // The real tool runs as a child: it shows test 1 in review mode offscreen, announces its bank
    // on stderr with --verbose, and is then stopped by the row's signal.
    QFETCH(int, signal);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), m_temp);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Else Qt makes its runtime folder in TMPDIR, beside the preview's.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(ToolRun::toolPath(),
                  {QStringLiteral("preview"), starterPath(), QStringLiteral("--review"), QStringLiteral("--verbose")});
    QVERIFY(process.waitForStarted());
    // If a check below fails and returns early, the guard kills the child and waits for it, so no
    // preview outlives the row and cleanup can still check m_temp.
    const auto stop = qScopeGuard([&process] {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    });
    QString err;
    const QString showing = QStringLiteral("kelvo-bank preview: showing test 1 'First steps' (2 questions) in review "
                                           "mode from the temporary bank ");
    // stderr may arrive in pieces, so every poll appends what has been read. The retry stops once
    // the full announcement is there, or after 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromUtf8(process.readAllStandardError())).contains(showing), 30000);
    // The bank path is the rest of the announcement line. It must lie in m_temp and exist while
    // the window is up.
    const QString bank = err.mid(err.indexOf(showing) + showing.size()).section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(bank.startsWith(m_temp) && QFileInfo(bank).isFile(), qPrintable(bank));
    QVERIFY(process.state() == QProcess::Running);

    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(30000));
    // The tool handles the signal and exits normally with 128 plus the signal number. For example,
    // SIGTERM (15) gives 143 and SIGINT (2) gives 130.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signal);
    // The handler must have removed the bank's whole folder before exiting.
    QVERIFY(!QFileInfo::exists(QFileInfo(bank).path()));
}

QTEST_MAIN(TestToolPreview)
#include "tst_tool_preview.moc"
