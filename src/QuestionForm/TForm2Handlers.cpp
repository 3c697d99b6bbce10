// Every operation and handler of the question window: the attempt's start, end and close,
// the answer sheet and its capture, showing questions and moving between them, and the
// review page. The window's set-up and its bindings to these are in TForm2.cpp.
#include "TForm2.h"

#include "AnchorPanel.h"
#include "AnswerSheet.h"
#include "AnswerState.h"
#include "AnswersText.h"
#include "AutoSizePanel.h"
#include "BitButton.h"
#include "CodeViewer.h"
#include "ErrorReporter.h"
#include "FeedbackAddress.h"
#include "Form2Style.h"
#include "Grading.h"
#include "KelvoError.h"
#include "LinkLabel.h"
#include "NumberBox.h"
#include "OptionCheckBox.h"
#include "OptionRadioButton.h"
#include "PageControl.h"
#include "QuestionBank.h"
#include "Scoring.h"
#include "SizePanel.h"
#include "StrictInt.h"
#include "TAnswer.h"
#include "TextLines.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTextEdit>

// ---- Attempt start, end and closing ------------------------------------------------------

void TForm2::LoadQuestionIds(int testId)
{
    listQuestions.clear();
    for (const QuestionLink &link : m_bank.questionIds(testId))
        listQuestions.add(link.text);
}

void TForm2::StartTest(int testId)
{
    ensureLaidOut();
    m_startingTest = true;
    const auto started = qScopeGuard([this] { m_startingTest = false; });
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

// ---- The answer sheet --------------------------------------------------------------------

void TForm2::freeAnswerSheet()
{
    for (int i = 0; i < strhComp.count(); ++i) {
        const TAnswer record = strhComp.object(i).value<TAnswer>();
        delete record.Check.data();
        delete record.Radio.data();
        delete record.Spinner.data();
    }
    strhComp.clear();
}

void TForm2::ShowAnswers(int questionType, const QString &answersText, const QString &explanation)
{
    pnlAnswers->hide();
    const auto showAgain = qScopeGuard([this] { pnlAnswers->show(); });
    freeAnswerSheet();
    m_sheetUnusable = false;
    if (questionType == 0 || questionType == 1)
        BuildAnswerSheet(questionType, answersText, explanation);
}

void TForm2::BuildAnswerSheet(int questionType, const QString &answersText, const QString &explanation)
{
    strhTemp.clear();
    strhTemp.setText(answersText);
    const QString state = stateAt(CurrentQuestion);
    const int top = showVerdict(state);

    const ParsedAnswers parsed = parseAnswersText(answersText);
    if (!parsed.ok() || parsed.options.empty())
        m_sheetUnusable = true;
    if (!parsed.ok()) {
        // Nothing of a broken text is put on the panel: an incomplete sheet could only be
        // graded wrongly.
        ErrorReporter::report(QStringLiteral("Question %1: the answers text cannot be read: %2")
                                  .arg(m_shownQuestionId).arg(parsed.error));
    } else {
        AnswerSheet sheet(pnlAnswers, questionType, !TestInProgress, state);
        sheet.createOptions(parsed.options);
        sheet.layOut(top);
        sheet.chainTabOrder(memoQuestion, RzRichEdit1);
        for (const TAnswer &record : sheet.records())
            strhComp.addObject(QString(), QVariant::fromValue(record));
    }

    RzRichEdit1->setPlainText(explanation);
    fitAnswerPanel();
}

int TForm2::showVerdict(const QString &state)
{
    if (TestInProgress) {
        lblStatus->hide();
        return 0;
    }
    const bool right = rightFlag(state);
    lblStatus->setText(right ? Form2Style::kVerdictRight : Form2Style::kVerdictWrong);
    Form2Style::setTextColour(lblStatus, right ? Form2Style::kGreen : Form2Style::kRed);
    lblStatus->show();
    return 22;   // the options stand below the verdict
}

void TForm2::fitAnswerPanel()
{
    // Off and on again, so that the panel takes the height of its new contents.
    pnlAnswers->setAutoSize(false);
    pnlAnswers->refreshSize();
    pnlAnswers->setAutoSize(true);
    pnlAnswers->refreshSize();
}

// ---- Answer capture ----------------------------------------------------------------------

void TForm2::SaveAnswerState()
{
    if (m_sheetUnusable) {
        questionsState.put(CurrentQuestion - 1, kUnsavedAnswerState);
        return;
    }
    std::vector<OptionReading> readings;
    readings.reserve(size_t(strhComp.count()));
    for (int i = 0; i < strhComp.count(); ++i) {
        const TAnswer record = strhComp.object(i).value<TAnswer>();
        OptionReading reading;
        if (record.Check) {
            reading.checked = record.Check->isChecked();
            reading.right = record.Check->tag() == 1;
        } else if (record.Radio) {
            reading.checked = record.Radio->isChecked();
            reading.right = record.Radio->tag() == 1;
        }
        if (record.Spinner) {
            reading.number = record.Spinner->value();
            reading.expected = record.Spinner->tag();
        }
        readings.push_back(reading);
    }
    questionsState.put(CurrentQuestion - 1, gradeAnswerSheet(readings));
}

// ---- Question display and navigation -----------------------------------------------------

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
    m_shownQuestionId = QString::number(questionId);
    try {
        const std::optional<QuestionRecord> question = questionId < 0 ? std::nullopt : m_bank.question(questionId);
        if (!question) {
            showMissingQuestion(questionId);
            return;
        }
        lblQuestion->setText(trimControlAndSpace(question->textQuestion));
        memoQuestion->setCode(question->question);
        ShowAnswers(question->qType, question->answers, question->notes);
        setFeedbackLinks(QString::number(question->id));
    } catch (const KelvoError &error) {
        // A question that cannot be read shows an empty page, so that nothing of the question
        // shown before can be saved under this position; the move itself goes on. An attempt
        // whose first question cannot be read is not started: the error goes to StartTest's
        // caller, which reports it, once.
        showMissingQuestion(questionId);
        if (m_startingTest)
            throw;
        ErrorReporter::report(error.message());
    }
}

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
        lblStatus->setText(Form2Style::kVerdictWrong);
        Form2Style::setTextColour(lblStatus, Form2Style::kRed);
        lblStatus->show();
    }
    pnlAnswers->refreshSize();
    setFeedbackLinks(QString::number(questionId));
}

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
    CurrentQuestion = RzSpinner1->value();
    showPosition(CurrentQuestion);
    UpdateNavigation();
}

void TForm2::btnNextIncorrectClick()
{
    const int n = questionCount();
    if (CurrentQuestion >= n) {
        UpdateNavigation();
        return;
    }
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
    RzPageControl1->setActivePageIndex(1);
}

void TForm2::RzPageControl1Change()
{
    RzSizePanel1->setVisible(!TestInProgress);
}

// ---- The review page and scoring ---------------------------------------------------------

void TForm2::FillReviewGrid()
{
    const int n = questionCount();
    // Every position gets its own row, found or not, so that row i always holds position i.
    AdvStringGrid1->setGridRowCount(1);
    AdvStringGrid1->setGridRowCount(n + 1);
    for (int i = 1; i <= n; ++i) {
        const QString idText = listQuestions.get(i - 1);
        int questionId = -1;
        // Any id the bank holds is listed, a negative one too (only the display skips those).
        const std::optional<QuestionRecord> question =
            tryStrToIntStrict(idText, questionId) ? m_bank.question(questionId) : std::nullopt;
        AdvStringGrid1->setCellNumber(i, 0, i);
        if (question) {
            AdvStringGrid1->setCellText(i, 1, question->title);
            AdvStringGrid1->addCheckBox(i, 2, false);
            AdvStringGrid1->setCheckBoxState(i, 2, false);
            AdvStringGrid1->setCellText(i, 3, question->qType == 0 ? QStringLiteral("Single Choice")
                                                                   : QStringLiteral("Multiple Choice"));
        } else {
            AdvStringGrid1->setCellText(i, 1, QStringLiteral("(question %1 missing from the bank)")
                                                  .arg(idText.isEmpty() ? QStringLiteral("without id") : idText));
            AdvStringGrid1->addCheckBox(i, 2, false);
            AdvStringGrid1->setCheckBoxState(i, 2, false);
        }
    }
    // The grid opens with its first row focused and drawn selected; later the row the
    // learner chose stays so.
    if (n > 0)
        AdvStringGrid1->setCurrentCell(0, 0);
}

void TForm2::setSummaryLabel(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

void TForm2::RzPageControl1Changing(int NewIndex, bool &AllowChange)
{
    if (NewIndex == 1) {
        RzBitBtn5->setVisible(!TestInProgress);
        setSummaryLabel(lblTestName, windowTitle());
        const int n = questionCount();
        setSummaryLabel(lblTotalQuestions, QString::number(n));
        int answered = 0;
        int right = 0;

        // RzBitBtn2 goes `offset` pixels left of the Close button, both anchored to the right.
        const auto placeBesideClose = [this](int offset) {
            const QRect closeRect = RzBitBtn5->geometry();
            RzPanel4->place(RzBitBtn2, QRect(closeRect.left() - offset, RzBitBtn2->y(), RzBitBtn2->width(), RzBitBtn2->height()),
                            RzPanel4->width(), true);
        };
        int flagPosition;
        if (TestInProgress) {
            AdvStringGrid1->setColumnHeading(2, QStringLiteral("Attempted"));
            AdvStringGrid1->setCheckBoxAccessibleTexts(QStringLiteral("Attempted"), QStringLiteral("Not attempted"));
            flagPosition = 1;
            setSummaryLabel(lblStatusPercent, QStringLiteral("In Progress"));
            lblResult->hide();
            RzBitBtn2->setText(QStringLiteral("Continue Test"));
            placeBesideClose(0);
        } else {
            AdvStringGrid1->setColumnHeading(2, QStringLiteral("Answered Correct"));
            AdvStringGrid1->setCheckBoxAccessibleTexts(QStringLiteral("Answered correctly"), QStringLiteral("Not answered correctly"));
            flagPosition = 2;
            RzBitBtn2->setText(QStringLiteral("View Questions"));
            placeBesideClose(144);
        }

        // The marks follow the number in each row's first cell, so they stay right after a sort.
        for (int row = 1; row < AdvStringGrid1->gridRowCount(); ++row) {
            const int position = AdvStringGrid1->cellNumber(row, 0).value_or(0);
            if (position >= 1 && position <= n) {
                const QString state = stateAt(position);
                AdvStringGrid1->setCheckBoxState(row, 2, flagPosition == 1 ? answeredFlag(state) : rightFlag(state));
            }
        }
        for (int position = 1; position <= questionsState.count(); ++position) {
            const QString state = stateAt(position);
            if (answeredFlag(state))
                ++answered;
            if (!TestInProgress && rightFlag(state))
                ++right;
        }
        setSummaryLabel(lblAnsweredQuestions, QString::number(answered));

        if (TestInProgress) {
            setSummaryLabel(lblRightAnsweredQuestions, QStringLiteral("-"));
        } else {
            setSummaryLabel(lblRightAnsweredQuestions, QString::number(right));
            const int percentage = scorePercentage(right, n);
            setSummaryLabel(lblStatusPercent, QString::number(percentage) + QStringLiteral("% (need 80%)"));
            const bool passed = isPassed(percentage);
            Form2Style::setTextColour(lblResult, passed ? Form2Style::kGreen : Form2Style::kRed);
            setSummaryLabel(lblResult, passed ? Form2Style::kPassed : Form2Style::kFailed);
            lblResult->show();
        }
    }
    AllowChange = true;
}

void TForm2::AdvStringGrid1DblClickCell(int ARow, int ACol)
{
    Q_UNUSED(ACol);
    // The heading row and the space outside the data rows hold no question.
    if (ARow < 1 || ARow >= AdvStringGrid1->gridRowCount())
        return;
    const int position = AdvStringGrid1->cellNumber(ARow, 0).value_or(0);
    if (position < 1 || position > questionCount())
        return;
    CurrentQuestion = position;
    showPosition(CurrentQuestion);
    UpdateNavigation();
    RzPageControl1->setActivePageIndex(0);
}

void TForm2::AdvStringGrid1GetAlignment(int ARow, int ACol, Qt::Alignment &HAlign, Qt::Alignment &VAlign)
{
    Q_UNUSED(ARow);
    VAlign = Qt::AlignVCenter;
    if (ACol == 2)
        HAlign = Qt::AlignHCenter;
}

void TForm2::AdvStringGrid1GetEditorType(int ACol, int ARow, ReviewGrid::EditorKind &AEditor)
{
    Q_UNUSED(ARow);
    if (ACol == 2)
        AEditor = ReviewGrid::EditorKind::CheckBox;
}

void TForm2::RzBitBtn2Click()
{
    RzPageControl1->setActivePageIndex(0);
}
