#pragma once

#include "StrHolder.h"

// Everything the question window knows about the running attempt.
class AttemptRecord
{
public:
    StrHolder listQuestions;    // question ids in test order, as decimal text
    StrHolder questionsState;   // one answer-state string per position
    StrHolder strhTemp;         // scratch: the lines of the shown question's answers text
    StrHolder strhComp;         // one entry per option of the shown question, a TAnswer attached
    int CurrentQuestion = 0;    // 1-based position of the shown question
    bool TestInProgress = false;
    bool CloseAllowed = false;

    int questionCount() const { return listQuestions.count(); }
    // The answer-state string at 1-based position p.
    QString stateAt(int position) const { return questionsState.get(position - 1); }
};
