// Showing a question and moving between the questions of the attempt.
#include "TForm2.h"

#include "AnswerState.h"
#include "AutoSizePanel.h"
#include "BankSchema.h"
#include "BankTable.h"
#include "BitButton.h"
#include "CodeViewer.h"
#include "ErrorReporter.h"
#include "FeedbackAddress.h"
#include "LinkLabel.h"
#include "NumberBox.h"
#include "PageControl.h"
#include "SizePanel.h"
#include "StrictInt.h"
#include "TextLines.h"

#include <QLabel>
#include <QTextEdit>

// Both mail links carry the question id in their body. The rest of the subject and body is fixed,
// percent-encoded text.
void TForm2::setFeedbackLinks(const QString &questionId)
{
    const QString mailto = QStringLiteral("mailto:") + QLatin1String(kFeedbackAddress);
    RzURLLabel2->setUrl(mailto + QStringLiteral("?subject=Explanation&body=Question%20id=") + questionId
                        + QStringLiteral("%0AExplanation:%20"));
    RzURLLabel1->setUrl(mailto + QStringLiteral("?subject=Question%20Feedback&body=Question%20id=") + questionId
                        + QStringLiteral("%0AYour%20Notes:%20"));
}

void TForm2::ShowQuestion(int questionId)
{
    // Kept as text for the error message that BuildAnswerSheet builds.
    m_shownQuestionId = QString::number(questionId);
    try {
        BankTable &table = m_tblQuestions;
        // A negative id never reaches the table: showPosition passes -1 for an id text that does
        // not parse.
        if (questionId < 0 || !table.locate(QStringLiteral("id"), questionId)) {
            showMissingQuestion(questionId);
            return;
        }
        lblQuestion->setText(trimControlAndSpace(table.field(QuestionColumn::TextQuestion).asString()));
        memoQuestion->setCode(table.field(QuestionColumn::Question).asString());
        const QString notes = table.field(QuestionColumn::Notes).asString();
        const QString answers = table.field(QuestionColumn::Answers).asString();
        const int questionType = table.field(QuestionColumn::QType).asInteger();
        ShowAnswers(questionType, answers, notes);
        setFeedbackLinks(table.field(QuestionColumn::Id).asString());
    } catch (const KelvoError &error) {
        // A question that cannot be read shows an empty page, so that nothing of the question
        // shown before can be saved under this position; the move itself goes on.
        showMissingQuestion(questionId);
        ErrorReporter::report(error.message());
    }
}

// Clears the page and builds no sheet. It sets the unusable flag after ShowAnswers, which resets
// it, so a later save cannot grade an empty sheet. In review mode the status label is shown in
// red, as for a wrong answer.
void TForm2::showMissingQuestion(int questionId)
{
    lblQuestion->clear();
    memoQuestion->setCode(QString());
    ShowAnswers(-1, QString(), QString());
    m_sheetUnusable = true;
    RzRichEdit1->clear();
    if (TestInProgress) {
        lblStatus->hide();
    } else {
        lblStatus->setText(QStringLiteral("   Your answered wrong"));
        QPalette p = lblStatus->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        lblStatus->setPalette(p);
        lblStatus->show();
    }
    pnlAnswers->refreshSize();
    setFeedbackLinks(QString::number(questionId));
}

// Turns a 1-based position into its question id. An id text that fails strict parsing becomes -1.
void TForm2::showPosition(int position)
{
    int questionId = -1;
    if (!tryStrToIntStrict(listQuestions.get(position - 1), questionId))
        questionId = -1;   // a link without a valid question id: shown as a missing question
    ShowQuestion(questionId);
}

void TForm2::UpdateNavigation()
{
    const int n = questionCount();
    btnPrev->setEnabled(CurrentQuestion > 1);
    btnNext->setEnabled(CurrentQuestion < n);
    // The next-incorrect command is enabled only when some later position's state lacks the right
    // flag. At position 3 of 5, with 4 right and 5 wrong, the loop stops at 5 and enables it. At
    // position 5 it stays disabled.
    if (!TestInProgress) {
        bool laterWrong = false;
        for (int p = CurrentQuestion + 1; p <= n && !laterWrong; ++p)
            laterWrong = !rightFlag(stateAt(p));
        btnNextIncorrect->setEnabled(CurrentQuestion < n && laterWrong);
    }
    btnNextIncorrect->setVisible(!TestInProgress);
    RzPageControl1->setTabText(0, QStringLiteral("Question %1 of %2").arg(CurrentQuestion).arg(n));
    RzBitBtn1->setVisible(TestInProgress);
    btnClose->setVisible(!TestInProgress);
}

// In question mode the shown choices are saved even at the first position, where nothing moves.
void TForm2::btnPrevClick()
{
    if (TestInProgress)
        SaveAnswerState();
    if (CurrentQuestion > 1) {
        --CurrentQuestion;
        showPosition(CurrentQuestion);
    }
    UpdateNavigation();
}

void TForm2::btnNextClick()
{
    if (TestInProgress)
        SaveAnswerState();
    if (CurrentQuestion < questionCount()) {
        ++CurrentQuestion;
        showPosition(CurrentQuestion);
    }
    UpdateNavigation();
}

void TForm2::RzBitBtn4Click()
{
    if (TestInProgress)
        SaveAnswerState();
    // The spinner's value is used as the position as it stands. Its maximum is the question count,
    // set in StartTest.
    CurrentQuestion = RzSpinner1->value();
    showPosition(CurrentQuestion);
    UpdateNavigation();
}

// Saves nothing before moving; it reads only the states already stored.
void TForm2::btnNextIncorrectClick()
{
    const int n = questionCount();
    // At the last position there is nothing later to look for, so only the buttons are refreshed.
    if (CurrentQuestion >= n) {
        UpdateNavigation();
        return;
    }
    // If no later position is wrong, CurrentQuestion stays as it is and the same question is shown
    // again.
    for (int p = CurrentQuestion + 1; p <= n; ++p) {
        if (!rightFlag(stateAt(p))) {
            CurrentQuestion = p;
            break;
        }
    }
    showPosition(CurrentQuestion);
    UpdateNavigation();
}

void TForm2::RzBitBtn3Click()
{
    if (TestInProgress)
        SaveAnswerState();
    // The save comes before the page change, so the review summary counts this question's choices.
    RzPageControl1->setActivePageIndex(1);
}

void TForm2::RzPageControl1Change()
{
    // During an attempt the size panel stays hidden on both pages, as StartTest left it.
    RzSizePanel1->setVisible(!TestInProgress);
}
