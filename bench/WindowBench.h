#pragma once

#include "Samples.h"

#include <QString>
#include <QStringList>

#include <memory>

class TForm1;
class TForm2;

// Both windows of the program on a bank, in this process, driven the way a user drives
// them: clicks on the real buttons, each followed by the event loop's work until the
// frame is painted. Errors are collected instead of shown.
class WindowBench
{
public:
    explicit WindowBench(const QString &bankFolder);
    ~WindowBench();

    // StartTest as the catalogue calls it, before the window is shown.
    Samples startTest(int testId, int runs);
    // Next with save, `moves` times from question 1, choosing an option on each question
    // first (not timed). Fails (empty samples) when a move painted nothing.
    Samples nextMoves(int testId, int moves);
    // "Review" in question mode, back with "Continue Test" (not timed), `runs` times.
    Samples reviewEntries(int testId, int runs);
    // "End testing" on a fresh attempt, `runs` times.
    Samples endTestingEntries(int testId, int runs);

    QStringList errors;   // everything the error reporter got, and faults of the run itself

private:
    void chooseAnOption(int step);
    void finishAttempt();

    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
};

// Lets the event loop do what a click left for it (layout, paint) before the clock stops.
void settleEvents();
