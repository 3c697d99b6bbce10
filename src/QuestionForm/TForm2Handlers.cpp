// Every operation and handler of the question window: the attempt's start, end and close,
// the answer sheet and its capture, showing questions and moving between them, and the
// review page. The window's set-up and its bindings to these are in TForm2.cpp.
#include "AnswerSheet.h"
#include "TAnswer.h"
#include "TForm2.h"

#include <core/AnswerState.h>
#include <core/AnswersText.h>
#include <core/Grading.h>
#include <core/KelvoError.h>
#include <core/StrictInt.h>
#include <core/TextLines.h>

#include <bank/QuestionBank.h>

#include <widgets/AnchorPanel.h>
#include <widgets/AutoSizePanel.h>
#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/ErrorReporter.h>
#include <widgets/LinkLabel.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/SizePanel.h>

#include <forms/FeedbackAddress.h>
#include <forms/Form2Style.h>

#include <QAccessible>
#include <QLabel>
#include <QScopeGuard>
#include <QTabBar>
#include <QTextEdit>
#include <QToolTip>

#include <algorithm>
#include <iterator>
#include <utility>

// ---- Attempt start, end and closing ------------------------------------------------------

QList<int> TForm2::LoadQuestionIds(int testId)
{
    QList<int> ids;
    for (const QuestionLink &link : m_bank.questionIds(testId)) {
        if (!link.id) {
            // Positions are question ids from here on: a link without one cannot be shown.
            throw KelvoError(QStringLiteral("The test \"%1\" (test %2) cannot start: its question %3 in the table "
                                            "'tests' has no valid question id (%4).")
                                 .arg(windowTitle())
                                 .arg(testId)
                                 .arg(ids.size() + 1)
                                 .arg(link.text.isEmpty() ? QStringLiteral("no value")
                                                          : QLatin1Char('\'') + link.text + QLatin1Char('\'')));
        }
        ids.append(*link.id);
    }
    return ids;
}

void TForm2::StartTest(int testId)
{
    ensureLaidOut();
    m_startingTest = true;
    const auto started = qScopeGuard([this] { m_startingTest = false; });
    const QList<int> ids = LoadQuestionIds(testId);
    if (ids.isEmpty()) {
        // Nothing to answer: the attempt is not started and the window stays hidden.
        throw KelvoError(QStringLiteral("The test \"%1\" (test %2) has no questions.").arg(windowTitle()).arg(testId));
    }
    m_attempt.start(ids);
    const int n = m_attempt.questionCount();
    RzPageControl1->setTabText(0, QStringLiteral("Question 1 of %1").arg(n));
    RzSpinner1->setMaximum(n);
    showCurrentQuestion();
    FillReviewGrid();
    UpdateNavigation();
    RzPageControl1->setActivePageIndex(0);
    RzSizePanel1->hide();
    focusShownQuestion();
}

void TForm2::RzBitBtn1Click()
{
    SaveAnswerState();
    m_attempt.endTesting();   // before the review page is entered: it shows the final results
    RzPageControl1->setActivePageIndex(1);
    RzBitBtn1->hide();
    btnClose->show();
    showCurrentQuestion();
    UpdateNavigation();
    selectShownQuestionRow();   // the grid's row follows the question now shown, the first
}

void TForm2::RzBitBtn5Click()
{
    CloseAllowed = true;
    close();
}

bool TForm2::FormCloseQuery()
{
    const bool canClose = CloseAllowed;
    CloseAllowed = false;
    return canClose;
}

// ---- The answer sheet --------------------------------------------------------------------

void TForm2::freeAnswerSheet()
{
    // The answer panel owns the controls; the next sheet takes their place on it.
    for (const TAnswer &record : strhComp) {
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
    const QString state = m_attempt.currentState();
    const int top = showVerdict(state);

    const ParsedAnswers parsed = parseAnswersText(answersText);
    if (!parsed.ok() || parsed.options.empty())
        m_sheetUnusable = true;
    if (!parsed.ok()) {
        // Nothing of a broken text is put on the panel: an incomplete sheet could only be
        // graded wrongly.
        ErrorReporter::report(QStringLiteral("Question %1: the answers text cannot be read: %2")
                                  .arg(m_shownQuestionId)
                                  .arg(parsed.error));
    } else {
        AnswerSheet sheet(pnlAnswers, questionType, !m_attempt.testInProgress(), state);
        sheet.createOptions(parsed.options);
        sheet.layOut(top);
        sheet.chainTabOrder(lblQuestion, RzRichEdit1);
        strhComp.assign(sheet.records().cbegin(), sheet.records().cend());
    }

    RzRichEdit1->setPlainText(explanation);
    fitAnswerPanel();
}

int TForm2::showVerdict(const QString &state)
{
    if (m_attempt.testInProgress()) {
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
        m_attempt.storeAnswerState(kUnsavedAnswerState);
        return;
    }
    std::vector<OptionReading> readings;
    readings.reserve(strhComp.size());
    ChoiceKind kind = ChoiceKind::Single;
    for (const TAnswer &record : strhComp) {
        OptionReading reading;
        if (record.Check) {
            kind = ChoiceKind::Multiple;   // a sheet of check boxes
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
    m_attempt.storeAnswerState(gradeAnswerSheet(readings, kind));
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
    if (m_attempt.testInProgress()) {
        lblStatus->hide();
    } else {
        lblStatus->setText(Form2Style::kVerdictWrong);
        Form2Style::setTextColour(lblStatus, Form2Style::kRed);
        lblStatus->show();
    }
    pnlAnswers->refreshSize();
    setFeedbackLinks(QString::number(questionId));
}

void TForm2::showCurrentQuestion()
{
    ShowQuestion(m_attempt.currentQuestionId());
    describeShownQuestion();
    focusShownQuestion();
}

void TForm2::describeShownQuestion()
{
    QString name = QStringLiteral("Question %1 of %2").arg(m_attempt.currentQuestion()).arg(m_attempt.questionCount());
    if (!lblQuestion->text().isEmpty())
        name += QStringLiteral(": ") + lblQuestion->text();
    if (!m_attempt.testInProgress() && !lblStatus->isHidden())
        name += QStringLiteral(". ") + lblStatus->text().trimmed();
    lblQuestion->setAccessibleName(name);
}

void TForm2::focusShownQuestion()
{
    // After every question shown the focus is on the question itself: a screen reader reads
    // it first, and Space or Enter pressed once more (on the command that moved here) lands
    // where they do nothing, instead of ticking an option or pressing "End testing", which
    // Qt would otherwise pick. One Tab goes on to the options. On the review page the focus
    // stays where that page put it.
    if (RzPageControl1->currentIndex() != 0)
        return;
    // Drawn at once, not only after the first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (lblQuestion->hasFocus()) {
        // Already there: the reader hears the new question as it would on arriving.
        QAccessibleEvent event(lblQuestion, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
        lblQuestion->update();
        return;
    }
    lblQuestion->setFocus(Qt::OtherFocusReason);
}

void TForm2::focusAfterDisabledCommand(QWidget *hadFocus)
{
    // Qt hands the focus of a command that is disabled or hidden to the next control of the
    // chain, which may be "End testing", "Close" or a mail link. The focus goes to the other
    // command of the pair instead, else to the question.
    QWidget *const commands[] = {btnPrev, btnNext, btnNextIncorrect};
    if (std::find(std::begin(commands), std::end(commands), hadFocus) == std::end(commands))
        return;
    if (hadFocus->isEnabled() && hadFocus->isVisibleTo(this))
        return;
    QWidget *const partners[] = {hadFocus == btnPrev ? btnNext : btnPrev,
                                 hadFocus == btnNextIncorrect ? btnNext : nullptr};
    for (QWidget *partner : partners) {
        if (partner && partner->isEnabled() && partner->isVisibleTo(this)) {
            setAttribute(Qt::WA_KeyboardFocusChange);
            partner->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    focusShownQuestion();
}

void TForm2::UpdateNavigation()
{
    QWidget *const hadFocus = focusWidget();
    const auto keepFocus = qScopeGuard([this, hadFocus] { focusAfterDisabledCommand(hadFocus); });
    const Attempt::Navigation nav = m_attempt.navigation();
    btnPrev->setEnabled(nav.previousEnabled);
    btnNext->setEnabled(nav.nextEnabled);
    if (nav.nextIncorrectEnabled)
        btnNextIncorrect->setEnabled(*nav.nextIncorrectEnabled);
    btnNextIncorrect->setVisible(nav.nextIncorrectVisible);
    RzPageControl1->setTabText(0, QStringLiteral("Question %1 of %2").arg(nav.position).arg(nav.count));
    RzBitBtn1->setVisible(nav.endTestingVisible);
    btnClose->setVisible(nav.closeVisible);
}

void TForm2::btnPrevClick()
{
    if (m_attempt.testInProgress())
        SaveAnswerState();
    if (m_attempt.previous())
        showCurrentQuestion();
    UpdateNavigation();
}

void TForm2::btnNextClick()
{
    if (m_attempt.testInProgress())
        SaveAnswerState();
    if (m_attempt.next())
        showCurrentQuestion();
    UpdateNavigation();
}

void TForm2::RzBitBtn4Click()
{
    // A number typed in the jump box that is no question's goes nowhere: the box shows the
    // limit and says why.
    if (RzSpinner1->refuseOutOfRange())
        return;
    RzSpinner1->setAccessibleDescription(QString());
    if (m_attempt.testInProgress())
        SaveAnswerState();
    m_attempt.jump(RzSpinner1->value());
    showCurrentQuestion();
    UpdateNavigation();
}

void TForm2::btnNextIncorrectClick()
{
    if (m_attempt.nextIncorrect())
        showCurrentQuestion();
    UpdateNavigation();
}

void TForm2::RzBitBtn3Click()
{
    if (m_attempt.testInProgress())
        SaveAnswerState();
    RzPageControl1->setActivePageIndex(1);
}

void TForm2::RzPageControl1Change()
{
    RzSizePanel1->setVisible(!m_attempt.testInProgress());
    // The focus follows the page into its content: the question, or the grid's current
    // row. A learner stepping through the tabs with the keyboard keeps the tab bar.
    if (RzPageControl1->tabBar()->hasFocus())
        return;
    if (RzPageControl1->currentIndex() == 1) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        AdvStringGrid1->setFocus(Qt::OtherFocusReason);
    } else {
        focusShownQuestion();
    }
}

// ---- The review page and scoring ---------------------------------------------------------

void TForm2::FillReviewGrid()
{
    const int n = m_attempt.questionCount();
    // Every position gets its own row, found or not, so that row i always holds position i.
    AdvStringGrid1->setGridRowCount(1);
    AdvStringGrid1->setGridRowCount(n + 1);
    AdvStringGrid1->resetSorting();   // no arrow from an earlier attempt's sort over rows in position order
    for (int i = 1; i <= n; ++i) {
        const int questionId = m_attempt.questionIdAt(i);
        // Any id the bank holds is listed, a negative one too (only the display skips those).
        const std::optional<QuestionRecord> question = m_bank.question(questionId);
        AdvStringGrid1->setCellNumber(i, 0, i);
        if (question) {
            AdvStringGrid1->setCellText(i, 1, question->title);
            AdvStringGrid1->addCheckBox(i, 2, false);
            AdvStringGrid1->setCheckBoxState(i, 2, false);
            AdvStringGrid1->setCellText(
                i, 3, question->qType == 0 ? QStringLiteral("Single Choice") : QStringLiteral("Multiple Choice"));
        } else {
            AdvStringGrid1->setCellText(i, 1, QStringLiteral("(question %1 missing from the bank)").arg(questionId));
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
    // A reader reads the value with its caption ("Right Answered Questions: 15"), as the
    // eye does across the panel.
    const std::pair<QLabel *, QLabel *> captions[] = {{lblTestName, RzLabel1},
                                                      {lblTotalQuestions, RzLabel2},
                                                      {lblAnsweredQuestions, RzLabel3},
                                                      {lblRightAnsweredQuestions, RzLabel4},
                                                      {lblStatusPercent, RzLabel5}};
    for (const auto &[value, caption] : captions)
        if (value == label)
            label->setAccessibleName(caption->text() + QLatin1Char(' ') + text);
}

bool TForm2::RzPageControl1Changing(int NewIndex)
{
    if (NewIndex != 1)
        return true;   // leaving the review page, or entering the question page, changes nothing here

    // However the question page is left (its tab, Ctrl+Tab, the Review command), the
    // shown question's choices are stored first: the page counts them, and no route loses them.
    if (m_attempt.testInProgress() && RzPageControl1->currentIndex() == 0)
        SaveAnswerState();

    const bool inProgress = m_attempt.testInProgress();
    RzBitBtn5->setVisible(!inProgress);
    setSummaryLabel(lblTestName, windowTitle());
    // A long name ends in "..." before "Status:", the whole of it in the tooltip (and, from
    // setSummaryLabel, in the accessible name).
    const int nameRoom = RzLabel5->x() - 8 - lblTestName->x();
    const QString shownName = lblTestName->fontMetrics().elidedText(windowTitle(), Qt::ElideRight, nameRoom);
    lblTestName->setText(shownName);
    lblTestName->adjustSize();
    lblTestName->setToolTip(shownName == windowTitle() ? QString() : windowTitle());

    // RzBitBtn2 goes `offset` pixels left of the Close button, both anchored to the right
    // (by their places: a narrow bar may have moved them into another row).
    const auto placeBesideClose = [this](int offset) {
        const QRect closeRect = RzPanel4->placedGeometry(RzBitBtn5);
        const QRect continueRect = RzPanel4->placedGeometry(RzBitBtn2);
        RzPanel4->place(RzBitBtn2,
                        QRect(closeRect.left() - offset, continueRect.y(), continueRect.width(), continueRect.height()),
                        RzPanel4->width(), true);
    };
    if (inProgress) {
        AdvStringGrid1->setColumnHeading(2, QStringLiteral("Attempted"));
        AdvStringGrid1->setCheckBoxAccessibleTexts(QStringLiteral("Attempted"), QStringLiteral("Not attempted"));
        setSummaryLabel(lblStatusPercent, QStringLiteral("In Progress"));
        lblResult->hide();
        setCommandCaption(RzBitBtn2, QStringLiteral("Continue Test"));
        placeBesideClose(0);
    } else {
        AdvStringGrid1->setColumnHeading(2, QStringLiteral("Answered Correct"));
        AdvStringGrid1->setCheckBoxAccessibleTexts(QStringLiteral("Answered correctly"),
                                                   QStringLiteral("Not answered correctly"));
        setCommandCaption(RzBitBtn2, QStringLiteral("View Questions"));
        placeBesideClose(144);
    }

    // The marks follow the number in each row's first cell, so they stay right after a sort.
    for (int row = 1; row < AdvStringGrid1->gridRowCount(); ++row) {
        const int position = AdvStringGrid1->cellNumber(row, 0).value_or(0);
        if (m_attempt.isPosition(position))
            AdvStringGrid1->setCheckBoxState(row, 2, m_attempt.reviewMark(position));
    }

    const Attempt::Summary summary = m_attempt.summary();
    setSummaryLabel(lblTotalQuestions, QString::number(summary.total));
    setSummaryLabel(lblAnsweredQuestions, QString::number(summary.answered));
    if (!summary.score) {
        setSummaryLabel(lblRightAnsweredQuestions, QStringLiteral("-"));
    } else {
        const Attempt::Score &score = *summary.score;
        setSummaryLabel(lblRightAnsweredQuestions, QString::number(score.right));
        setSummaryLabel(lblStatusPercent, QString::number(score.percentage) + QStringLiteral("% (need 80%)"));
        Form2Style::setTextColour(lblResult, score.passed ? Form2Style::kGreen : Form2Style::kRed);
        setSummaryLabel(lblResult, score.passed ? Form2Style::kPassed : Form2Style::kFailed);
        lblResult->show();
    }
    describeSummary();
    selectShownQuestionRow();
    return true;   // the page change is never refused
}

void TForm2::describeSummary()
{
    // The summary read as one, by the panel (a stop of the Tab key) and by the grid that
    // has the focus when the page opens.
    QStringList parts;
    for (QLabel *value :
         {lblTestName, lblTotalQuestions, lblAnsweredQuestions, lblRightAnsweredQuestions, lblStatusPercent})
        parts << value->accessibleName();
    if (!lblResult->isHidden())
        parts << lblResult->text();
    const QString summary = parts.join(QStringLiteral(". ")) + QLatin1Char('.');
    RzPanel3->setAccessibleName(summary);
    AdvStringGrid1->setAccessibleDescription(summary);
}

void TForm2::selectShownQuestionRow()
{
    // The grid opens on the row of the question being shown, wherever a sort has put it.
    const int row = AdvStringGrid1->rowOfNumber(0, m_attempt.currentQuestion());
    if (row < 1)
        return;
    AdvStringGrid1->setCurrentCell(row - 1, 0);
    AdvStringGrid1->scrollToItem(AdvStringGrid1->item(row - 1, 0));
}

void TForm2::tellJumpLimits(const QString &typed)
{
    const int n = m_attempt.questionCount();
    const QString message = typed.isEmpty()
        ? QStringLiteral("Type a question number from 1 to %1.").arg(n)
        : QStringLiteral("There is no question %1: the questions are numbered 1 to %2.").arg(typed).arg(n);
    // Shown beside the box, and said by a screen reader, which reads the description.
    RzSpinner1->setAccessibleDescription(message);
    QToolTip::showText(RzSpinner1->mapToGlobal(QPoint(0, RzSpinner1->height())), message, RzSpinner1);
}

void TForm2::AdvStringGrid1DblClickCell(int ARow, int ACol)
{
    Q_UNUSED(ACol);
    // The heading row and the space outside the data rows hold no question.
    if (ARow < 1 || ARow >= AdvStringGrid1->gridRowCount())
        return;
    const int position = AdvStringGrid1->cellNumber(ARow, 0).value_or(0);
    if (!m_attempt.isPosition(position))
        return;
    // The shown question's choices are stored before another one replaces them.
    if (m_attempt.testInProgress())
        SaveAnswerState();
    m_attempt.jump(position);
    showCurrentQuestion();
    UpdateNavigation();
    RzPageControl1->setActivePageIndex(0);
}

Qt::Alignment TForm2::AdvStringGrid1GetAlignment(int ARow, int ACol, Qt::Alignment alignment)
{
    Q_UNUSED(ARow);
    Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (ACol == 2)
        horizontal = Qt::AlignHCenter;
    return horizontal | Qt::AlignVCenter;
}

ReviewGrid::EditorKind TForm2::AdvStringGrid1GetEditorType(int ACol, int ARow, ReviewGrid::EditorKind editor)
{
    Q_UNUSED(ARow);
    return ACol == 2 ? ReviewGrid::EditorKind::CheckBox : editor;
}

void TForm2::RzBitBtn2Click()
{
    RzPageControl1->setActivePageIndex(0);
}
