#pragma once

#include "TAnswer.h"

#include <core/Attempt.h>

#include <widgets/ReviewGrid.h>

#include <forms/Form2Layout.h>

#include <QDialog>
#include <QList>

#include <vector>

class NumberBox;
class QAbstractButton;
class QuestionBank;

// The question window: one attempt at a test, from StartTest through question mode and
// review mode to the Close command. Created once, hidden, and reused for every attempt.
// It reads the bank that the main window owns. The attempt itself is an Attempt value; the
// handlers read the controls, call it and show the result.
class TForm2 : public QDialog, public Form2Layout
{
    Q_OBJECT
public:
    explicit TForm2(QuestionBank &bank, QWidget *parent = nullptr);
    ~TForm2() override;

    // Attempt start, end and closing.
    void StartTest(int testId);
    void RzBitBtn1Click();   // "End testing"
    void RzBitBtn5Click();   // "Close" (both buttons)
    bool FormCloseQuery();   // whether the window may close

    // Display and navigation.
    void ShowQuestion(int questionId);
    void UpdateNavigation();
    void btnPrevClick();
    void btnNextClick();
    void RzBitBtn4Click();   // "Jump to Question"
    void btnNextIncorrectClick();
    void RzBitBtn3Click();   // "Review"
    void RzPageControl1Change();

    // Answer sheet and capture.
    void ShowAnswers(int questionType, const QString &answersText, const QString &explanation);
    void SaveAnswerState();

    // Review page.
    void FillReviewGrid();
    bool RzPageControl1Changing(int NewIndex);   // whether the page may change
    void AdvStringGrid1DblClickCell(int ARow, int ACol);
    // The cell's alignment, given the grid's default.
    Qt::Alignment AdvStringGrid1GetAlignment(int ARow, int ACol, Qt::Alignment alignment);
    // The cell's editor kind, given the grid's default.
    ReviewGrid::EditorKind AdvStringGrid1GetEditorType(int ACol, int ARow, ReviewGrid::EditorKind editor);
    void RzBitBtn2Click();

    // True when the shown sheet could not be built (a broken answers text, a question of
    // type 0 or 1 without options, a question missing from the bank): a save then stores
    // "00" instead of grading an empty sheet.
    bool sheetUnusable() const { return m_sheetUnusable; }

    // The running attempt: question ids, answer-state strings, position and mode.
    const Attempt &attempt() const { return m_attempt; }
    // The option records of the shown question, in option order.
    const std::vector<TAnswer> &shownOptions() const { return strhComp; }

    // The one-shot permission to close, set by the Close command and consumed by the close
    // guard.
    bool CloseAllowed = false;

    // Work the first show would otherwise do while the learner waits: sizes, styles, fonts
    // and glyphs. For idle time before the first attempt; changes nothing that is shown.
    void prepareFirstShow();

public slots:
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<int> LoadQuestionIds(int testId);
    void BuildAnswerSheet(int questionType, const QString &answersText, const QString &explanation);
    void freeAnswerSheet();
    int showVerdict(const QString &state);   // returns the top of the first option
    void fitAnswerPanel();
    void showCurrentQuestion();
    void showMissingQuestion(int questionId);
    void setFeedbackLinks(const QString &questionId);
    void setSummaryLabel(QLabel *label, const QString &text);
    void connectHandlers();
    void ensureLaidOut();
    void showTitleAsIs();
    void focusShownQuestion();
    // What a screen reader hears first of the shown question: which of how many it is, its
    // text and, in review mode, the verdict.
    void describeShownQuestion();
    void describeSummary();
    void selectShownQuestionRow();
    void tellJumpLimits(const QString &typed);
    void focusAfterDisabledCommand(QWidget *hadFocus);
    void setCommandCaption(QAbstractButton *button, const QString &caption);

    Attempt m_attempt;
    std::vector<TAnswer> strhComp;   // one record per option of the shown question

    QuestionBank &m_bank;
    bool m_laidOut = false;   // sizes computed (shown once, really or off the screen)
    bool m_sheetUnusable = false;
    bool m_startingTest = false;   // inside StartTest
    QString m_shownQuestionId;     // for messages about the shown question
};

// The program-wide question window, set by the program entry (and by tests).
extern TForm2 *Form2;
