/*
 * Drives the program's main and question windows in-process to time starting a test, moving to the
 * next question, entering review and ending testing. The constructor builds both windows,
 * publishes them through the Form1 and Form2 globals and routes ErrorReporter messages into
 * errors; the destructor undoes this in reverse. Measurements finish by hiding the question window
 * through finishAttempt so the next one starts from the same state. A failed step returns empty
 * Samples; the paint and position checks also append a message to errors.
 */
#include "WindowBench.h"

#include "PaintCounter.h"

#include <widgets/ErrorReporter.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/ReviewGrid.h>

#include <Main/TForm1.h>
#include <QuestionForm/TAnswer.h>
#include <QuestionForm/TForm2.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

namespace {

double elapsedMs(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

QAbstractButton *button(TForm2 &form, const char *name)
{
    return form.findChild<QAbstractButton *>(QLatin1String(name));
}

}   // namespace

void settleEvents()
{
    // Delivers posted events first and then processes what they queued, so the layout and painting
    // caused by a click finish before the clock is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

WindowBench::WindowBench(const QString &bankFolder)
{
    // The sink is set before the windows exist, so errors raised while constructing them are also
    // collected.
    ErrorReporter::setSink([this](const QString &message) { errors << message; });
    m_form1 = std::make_unique<TForm1>(bankFolder + QStringLiteral("/kelvo"));
    Form1 = m_form1.get();
    m_form2 = std::make_unique<TForm2>(m_form1->bank());
    Form2 = m_form2.get();
    m_form1->show();
    settleEvents();
}

WindowBench::~WindowBench()
{
    finishAttempt();
    // Globals are cleared before the windows are destroyed, and Form2 before Form1, the reverse of
    // creation.
    Form2 = nullptr;
    Form1 = nullptr;
    m_form2.reset();
    m_form1.reset();
    ErrorReporter::resetSink();
}

void WindowBench::finishAttempt()
{
    // The window shown without its own event loop, as the benchmark drives it, is hidden again.
    m_form2->hide();
    settleEvents();
}

Samples WindowBench::startTest(int testId, int runs)
{
    Samples samples;
    finishAttempt();
    for (int i = 0; i < runs; ++i) {
        m_form2->setWindowTitle(QStringLiteral("Benchmark attempt"));
        QElapsedTimer clock;
        clock.start();
        // Only StartTest itself is timed; settling runs outside the clock, and a failure discards
        // the samples gathered so far.
        const bool ok = ErrorReporter::guard([&] { m_form2->StartTest(testId); });
        const double ms = elapsedMs(clock);
        if (!ok)
            return {};
        samples.add(ms);
        settleEvents();
    }
    return samples;
}

void WindowBench::chooseAnOption(int step)
{
    // step % options cycles through the shown options: with 4 options, step 6 clicks the third.
    const int options = int(m_form2->shownOptions().size());
    if (options == 0)
        return;
    const TAnswer answer = m_form2->shownOptions().at(step % options);
    if (answer.Radio)
        answer.Radio->click();
    else if (answer.Check)
        answer.Check->click();
    settleEvents();
}

Samples WindowBench::nextMoves(int testId, int moves)
{
    Samples samples;
    m_form2->setWindowTitle(QStringLiteral("Benchmark attempt"));
    if (!ErrorReporter::guard([&] { m_form2->StartTest(testId); }))
        return {};
    m_form2->show();
    settleEvents();
    // The counter watches the code editor's viewport, where its text is painted, so a move that
    // does not repaint the code is caught.
    PaintCounter codePaints(m_form2->findChild<QPlainTextEdit *>(QStringLiteral("memoQuestion"))->viewport());
    QAbstractButton *next = button(*m_form2, "btnNext");
    for (int i = 0; i < moves; ++i) {
        chooseAnOption(i);
        const int paintsBefore = codePaints.count();
        const int positionBefore = m_form2->attempt().currentQuestion();
        QElapsedTimer clock;
        clock.start();
        next->click();
        settleEvents();
        const double ms = elapsedMs(clock);
        // A move counts only if the attempt advanced exactly one question and the code viewport
        // got at least one paint within the timed span.
        if (m_form2->attempt().currentQuestion() != positionBefore + 1 || codePaints.count() == paintsBefore) {
            errors
                << QStringLiteral("move %1 of test %2 did not show and paint the next question").arg(i + 1).arg(testId);
            finishAttempt();
            return {};
        }
        samples.add(ms);
    }
    finishAttempt();
    return samples;
}

Samples WindowBench::reviewEntries(int testId, int runs)
{
    Samples samples;
    m_form2->setWindowTitle(QStringLiteral("Benchmark attempt"));
    if (!ErrorReporter::guard([&] { m_form2->StartTest(testId); }))
        return {};
    m_form2->show();
    settleEvents();
    PaintCounter gridPaints(m_form2->AdvStringGrid1->viewport());
    for (int i = 0; i < runs; ++i) {
        chooseAnOption(i);
        const int paintsBefore = gridPaints.count();
        QElapsedTimer clock;
        clock.start();
        // The Review click is timed; returning with Continue Test is not, so each run starts again
        // from the question page.
        button(*m_form2, "RzBitBtn3")->click();   // Review
        settleEvents();
        const double ms = elapsedMs(clock);
        if (gridPaints.count() == paintsBefore) {
            errors << QStringLiteral("the review page of test %1 was not painted").arg(testId);
            finishAttempt();
            return {};
        }
        samples.add(ms);
        button(*m_form2, "RzBitBtn2")->click();   // Continue Test
        settleEvents();
    }
    finishAttempt();
    return samples;
}

Samples WindowBench::endTestingEntries(int testId, int runs)
{
    Samples samples;
    for (int i = 0; i < runs; ++i) {
        m_form2->setWindowTitle(QStringLiteral("Benchmark attempt"));
        if (!ErrorReporter::guard([&] { m_form2->StartTest(testId); }))
            return {};
        m_form2->show();
        settleEvents();
        chooseAnOption(i);
        // A fresh counter per run, made after the attempt is shown, so its count stays zero unless
        // End testing painted the grid.
        PaintCounter gridPaints(m_form2->AdvStringGrid1->viewport());
        QElapsedTimer clock;
        clock.start();
        button(*m_form2, "RzBitBtn1")->click();   // End testing
        settleEvents();
        const double ms = elapsedMs(clock);
        // The run also fails if the attempt is still in progress after End testing.
        if (gridPaints.count() == 0 || m_form2->attempt().testInProgress()) {
            errors << QStringLiteral("End testing on test %1 did not paint the review page").arg(testId);
            finishAttempt();
            return {};
        }
        samples.add(ms);
        // Hiding after each run lets the next StartTest begin from a closed window.
        finishAttempt();
    }
    return samples;
}
