/*
 * Sets up both windows over a fixture bank written into a temporary folder, and builds small banks
 * of single-choice questions for tests. The constructor sends error reports into `errors`, writes
 * the bank, and then creates the main window before the question window, which is given the main
 * window's bank. The destructor undoes these steps in reverse order.
 */
#include "UiHarness.h"

UiHarness::UiHarness(const FixtureBank &bank, bool writeBank)
{
    // The sink captures `this`, so the destructor resets it before the harness goes away.
    ErrorReporter::setSink([this](const QString &message) { errors << message; });
    if (writeBank) {
        QString error;
        if (!bank.write(bankPath(), &error))
            qFatal("cannot write the fixture bank: %s", qPrintable(error));
    }
    // The main window gets a path inside the temporary folder, the same folder where bankPath()
    // puts db.abs.
    m_form1 = std::make_unique<TForm1>(m_dir.path() + QStringLiteral("/kelvo"));
    Form1 = m_form1.get();
    m_form2 = std::make_unique<TForm2>(m_form1->bank());
    Form2 = m_form2.get();
}

UiHarness::~UiHarness()
{
    // The globals are cleared before the windows are destroyed, so they never point at a destroyed
    // window.
    Form2 = nullptr;
    Form1 = nullptr;
    m_form2.reset();
    m_form1.reset();
    ErrorReporter::resetSink();
}

void UiHarness::start(int testId, const QString &caption)
{
    m_form2->setWindowTitle(caption);
    m_form2->StartTest(testId);
}

FixtureBank oneTestBank(const QVector<FixtureQuestion> &questions)
{
    FixtureBank bank;
    bank.tests = {{1, QStringLiteral("Fixture test")}};
    bank.questions = questions;
    // Each question is linked to test 1 in the order given.
    for (const FixtureQuestion &q : questions)
        bank.links.append({1, q.id});
    return bank;
}

FixtureQuestion rightWrong(int id, const QString &title)
{
    FixtureQuestion q;
    q.id = id;
    q.qType = 0;
    q.answers = QStringLiteral("# right<%RA%>\n# wrong");
    q.title = title.isEmpty() ? QStringLiteral("Title %1").arg(id) : title;
    q.textQuestion = QStringLiteral("Question %1?").arg(id);
    q.question = QStringLiteral("// code of %1").arg(id);
    q.notes = QStringLiteral("Notes of %1").arg(id);
    return q;
}

QVector<FixtureQuestion> rightWrongQuestions(int count)
{
    QVector<FixtureQuestion> out;
    for (int i = 1; i <= count; ++i)
        out << rightWrong(i);
    return out;
}
