// The program's start-up as src/app/main.cpp does it, in a copy of the benchmark's own so
// that the program carries no measuring hook: prints "first-paint" once the main window
// has painted. With --attempt ID it then runs that test the way a user does (every
// question shown, an option chosen on every other one, Next through to the end, then
// "End testing") and prints its resident set in review mode; otherwise right away.
//   kelvo-bench-startup [--bank-dir DIR] [--attempt TEST_ID] [--main-window-only]
// --bank-dir reads DIR/db.abs as if the program lived in DIR. --main-window-only leaves
// out the question window, to show what the main window alone costs.
#include "ErrorReporter.h"
#include "FirstPaintProbe.h"
#include "Fonts.h"
#include "Glyphs.h"
#include "ProcessMemory.h"
#include "TAnswer.h"
#include "TForm1.h"
#include "TForm2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QPushButton>
#include <QTimer>

#include "OptionCheckBox.h"
#include "OptionRadioButton.h"

#include <cstdio>

namespace {

void printResidentAndQuit()
{
    printChildLine(QByteArray("rss-kib " + QByteArray::number(qlonglong(residentKiB()))).constData());
    QCoreApplication::exit(0);   // not quit(): that asks the windows, and the question window refuses
}

void chooseFirstOption(TForm2 &form)
{
    if (form.strhComp.count() == 0)
        return;
    const TAnswer answer = form.strhComp.object(0).value<TAnswer>();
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
    if (form.CurrentQuestion < form.questionCount()) {
        form.findChild<QPushButton *>(QStringLiteral("btnNext"))->click();
        QTimer::singleShot(0, &form, [&form, step] { runAttemptStep(form, step + 1); });
        return;
    }
    form.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn1"))->click();   // End testing
    QTimer::singleShot(0, &form, [] { printResidentAndQuit(); });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvo"));
    QApplication::setWindowIcon(Glyphs::appIcon());
    installFontSubstitutions();

    QString executable = QCoreApplication::applicationFilePath();
    int attemptTestId = 0;
    bool mainWindowOnly = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--main-window-only"))
            mainWindowOnly = true;
        else if (args.at(i) == QLatin1String("--bank-dir") && i + 1 < args.size())
            executable = args.at(++i) + QStringLiteral("/kelvo");
        else if (args.at(i) == QLatin1String("--attempt") && i + 1 < args.size())
            attemptTestId = args.at(++i).toInt();
    }
    // A message box would wait for a click that never comes: errors end the run instead.
    ErrorReporter::setSink([](const QString &message) {
        std::fprintf(stderr, "kelvo-bench-startup: error: %s\n", qPrintable(message));
        std::exit(3);
    });

    TForm1 mainWindow(executable);
    Form1 = &mainWindow;
    if (mainWindowOnly) {
        new FirstPaintProbe(&mainWindow, [] {
            printChildLine("first-paint");
            printResidentAndQuit();
        });
        mainWindow.show();
        const int status = QApplication::exec();
        Form1 = nullptr;
        return status;
    }
    TForm2 questionWindow(mainWindow.tblQuestions, mainWindow.qyrGetQuestions);
    Form2 = &questionWindow;

    new FirstPaintProbe(&mainWindow, [&] {
        printChildLine("first-paint");
        if (attemptTestId == 0) {
            printResidentAndQuit();
            return;
        }
        questionWindow.setWindowTitle(QStringLiteral("Benchmark attempt"));
        ErrorReporter::guard([&] { questionWindow.StartTest(attemptTestId); });
        // Shown without its own event loop, so that this program can drive it.
        questionWindow.show();
        QTimer::singleShot(0, &questionWindow, [&] { runAttemptStep(questionWindow, 0); });
    });

    mainWindow.show();
    const int status = QApplication::exec();
    Form2 = nullptr;
    Form1 = nullptr;
    return status;
}
