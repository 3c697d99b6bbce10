// The program's start-up as src/app/main.cpp does it, in a copy of the benchmark's own so
// that the program carries no measuring hook: prints "first-paint" once the main window
// has painted.
//   kelvo-bench-startup [--bank-dir DIR] [--attempt TEST_ID | --clicks TEST_ID N]
// --bank-dir reads DIR/db.abs as if the program lived in DIR.
// --attempt runs that test the way a user does (every question shown, an option chosen on
// every other one, Next through to the end, then "End testing") and prints its resident
// set in review mode; otherwise the resident set is printed right away.
// --clicks waits until 200 ms after the question window was made (its idle work done), then clicks the
// catalogue item of TEST_ID N times: each click prints "click-ms T", the time from the
// click to the question window's first painted frame, and the attempt is then ended and
// the window closed with its own buttons before the next click.
#include "FirstPaintProbe.h"

#include <widgets/ErrorReporter.h>
#include <widgets/Fonts.h>
#include <widgets/Glyphs.h>
#include <widgets/GroupBarGroup.h>
#include <widgets/GroupBarItem.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>

#include <Main/TForm1.h>
#include <QuestionForm/TAnswer.h>
#include <QuestionForm/TForm2.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

void chooseFirstOption(TForm2 &form)
{
    if (form.shownOptions().empty())
        return;
    const TAnswer answer = form.shownOptions().at(0);
    if (answer.Radio)
        answer.Radio->click();
    else if (answer.Check)
        answer.Check->click();
}

// One user step per turn of the event loop, so that every question is painted.
void runAttemptStep(TForm2 &form, int step)
{
    if (step % 2 == 0)
        chooseFirstOption(form);
    if (form.attempt().currentQuestion() < form.attempt().questionCount()) {
        form.findChild<QPushButton *>(QStringLiteral("btnNext"))->click();
        QTimer::singleShot(0, &form, [&form, step] { runAttemptStep(form, step + 1); });
        return;
    }
    form.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn1"))->click();   // End testing
    QTimer::singleShot(0, &form, [] { printResidentAndQuit(); });
}

GroupBarItem *catalogueItem(TForm1 &mainWindow, int testId)
{
    for (GroupBarItem *item : mainWindow.RzGroup1->items())
        if (item->tag() == testId)
            return item;
    return nullptr;
}

// Clicks the catalogue item `clicksLeft` more times, one click per turn of the event loop.
void clickCatalogueItem(TForm1 &mainWindow, GroupBarItem *item, int clicksLeft)
{
    if (clicksLeft == 0) {
        printResidentAndQuit();
        return;
    }
    TForm2 &form = *Form2;
    QElapsedTimer clock;
    auto *probe = new FirstPaintProbe(&form, [&form, &clock] {
        printChildLine(
            QByteArray("click-ms " + QByteArray::number(double(clock.nsecsElapsed()) / 1e6, 'f', 3)).constData());
        form.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn1"))->click();   // End testing
        form.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn5"))->click();   // Close
    });
    clock.start();
    item->click();   // returns when the question window has closed again
    delete probe;
    QTimer::singleShot(0, &mainWindow,
                       [&mainWindow, item, clicksLeft] { clickCatalogueItem(mainWindow, item, clicksLeft - 1); });
}

// No one clicks within a fifth of a second of seeing a window: the first click comes that
// long after the question window exists, so the idle work queued behind it has run.
void clickWhenIdle(TForm1 &mainWindow, GroupBarItem *item, int clicks)
{
    if (!Form2) {
        QTimer::singleShot(1, &mainWindow, [&mainWindow, item, clicks] { clickWhenIdle(mainWindow, item, clicks); });
        return;
    }
    QTimer::singleShot(200, &mainWindow, [&mainWindow, item, clicks] { clickCatalogueItem(mainWindow, item, clicks); });
}

}   // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvo"));
    QApplication::setWindowIcon(Glyphs::appIcon());
    installFontSubstitutions();

    QString executable = QCoreApplication::applicationFilePath();
    int attemptTestId = 0;
    int clickTestId = 0;
    int clicks = 0;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--bank-dir") && i + 1 < args.size())
            executable = args.at(++i) + QStringLiteral("/kelvo");
        else if (args.at(i) == QLatin1String("--attempt") && i + 1 < args.size())
            attemptTestId = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--clicks") && i + 2 < args.size()) {
            clickTestId = args.at(++i).toInt();
            clicks = args.at(++i).toInt();
        }
    }
    // A message box would wait for a click that never comes: errors end the run instead.
    ErrorReporter::setSink([](const QString &message) {
        std::fprintf(stderr, "kelvo-bench-startup: error: %s\n", qPrintable(message));
        std::exit(3);
    });

    TForm1 mainWindow(executable);
    Form1 = &mainWindow;
    new FirstPaintProbe(&mainWindow, [&] {
        printChildLine("first-paint");
        if (clickTestId != 0) {
            GroupBarItem *item = catalogueItem(mainWindow, clickTestId);
            if (!item) {
                std::fprintf(stderr, "kelvo-bench-startup: error: no catalogue item for test %d\n", clickTestId);
                std::exit(3);
            }
            clickWhenIdle(mainWindow, item, clicks);
            return;
        }
        if (attemptTestId == 0) {
            printResidentAndQuit();
            return;
        }
        TForm2 &questionWindow = mainWindow.questionWindow();
        questionWindow.setWindowTitle(QStringLiteral("Benchmark attempt"));
        ErrorReporter::guard([&] { questionWindow.StartTest(attemptTestId); });
        // Shown without its own event loop, so that this program can drive it.
        questionWindow.show();
        QTimer::singleShot(0, &questionWindow, [&] { runAttemptStep(questionWindow, 0); });
    });

    mainWindow.show();
    const int status = QApplication::exec();
    Form1 = nullptr;
    return status;
}
