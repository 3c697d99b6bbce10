// Starting an attempt, ending question mode, and closing the window.
#include "TForm2.h"

#include "AnswerState.h"
#include "BankQuery.h"
#include "BitButton.h"
#include "KelvoError.h"
#include "NumberBox.h"
#include "PageControl.h"
#include "SizePanel.h"

// Refills listQuestions, as text, with the ids of the test's questions in the order the query
// returns them. If reading fails, the query is closed before the error is passed on.
void TForm2::LoadQuestionIds(int testId)
{
    listQuestions.clear();
    BankQuery &query = m_qyrGetQuestions;
    query.close();
    query.setParamInteger(QStringLiteral("ID"), testId);
    try {
        query.open();
        while (!query.eof()) {
            listQuestions.add(query.field(QuestionIdColumn::QuestionId).asString());
            query.next();
        }
    } catch (...) {
        query.close();
        throw;
    }
    query.close();
}

void TForm2::StartTest(int testId)
{
    ensureLaidOut();
    TestInProgress = true;
    CurrentQuestion = 1;
    LoadQuestionIds(testId);
    const int n = questionCount();
    if (n == 0) {
        // Nothing to answer: the attempt is not started and the window stays hidden.
        throw KelvoError(QStringLiteral("The test \"%1\" (test %2) has no questions.").arg(windowTitle()).arg(testId));
    }
    RzPageControl1->setTabText(0, QStringLiteral("Question 1 of %1").arg(n));
    RzSpinner1->setMaximum(n);
    // One unsaved state goes in per position, so stateAt(p) is valid for every p from 1 to n.
    questionsState.clear();
    for (int i = 0; i < n; ++i)
        questionsState.add(kUnsavedAnswerState);
    showPosition(1);
    FillReviewGrid();
    UpdateNavigation();
    RzPageControl1->setActivePageIndex(0);
    RzSizePanel1->hide();
}

void TForm2::RzBitBtn1Click()
{
    // The shown question's choices are stored while TestInProgress is still true, before the mode
    // turns to review.
    SaveAnswerState();
    TestInProgress = false;
    RzPageControl1->setActivePageIndex(1);
    RzBitBtn1->hide();
    btnClose->show();
    CurrentQuestion = 1;
    showPosition(1);
    UpdateNavigation();
}

void TForm2::RzBitBtn5Click()
{
    // A one-shot permission: FormCloseQuery lets this close through and resets the flag, so any
    // later close request is refused until the command is used again.
    CloseAllowed = true;
    close();
}

void TForm2::FormCloseQuery(bool &CanClose)
{
    if (CloseAllowed) {
        CanClose = true;
        CloseAllowed = false;
    } else {
        CanClose = false;
    }
}
