// The review page: the grid of questions, the summary and the score.
#include "TForm2.h"

#include "AnchorPanel.h"
#include "AnswerState.h"
#include "BankSchema.h"
#include "BankTable.h"
#include "BitButton.h"
#include "PageControl.h"
#include "Scoring.h"
#include "StrictInt.h"
#include "WinColor.h"

#include <QLabel>

// Builds one row per position under the heading row. A position whose id does not parse, is
// negative or is not in the table gets a placeholder title and no type, but still a check box, so
// a mark can be set on every row.
void TForm2::FillReviewGrid()
{
    const int n = questionCount();
    // Every position gets its own row, found or not, so that row i always holds position i.
    AdvStringGrid1->setGridRowCount(1);
    AdvStringGrid1->setGridRowCount(n + 1);
    BankTable &table = m_tblQuestions;
    for (int i = 1; i <= n; ++i) {
        const QString idText = listQuestions.get(i - 1);
        int questionId = -1;
        const bool found = tryStrToIntStrict(idText, questionId) && questionId >= 0
                           && table.locate(QStringLiteral("id"), questionId);
        // Column 0 holds the position as text. The review marks and double-clicks find the
        // position through it, not through the row index.
        AdvStringGrid1->setCellText(0, i, QString::number(i));
        if (found) {
            AdvStringGrid1->setCellText(1, i, table.field(QuestionColumn::Title).asString());
            AdvStringGrid1->addCheckBox(2, i, false);
            AdvStringGrid1->setCheckBoxState(2, i, false);
            // Type 0 reads as Single Choice. Any other type, not only 1, reads as Multiple Choice.
            AdvStringGrid1->setCellText(3, i, table.field(QuestionColumn::QType).asInteger() == 0 ? QStringLiteral("Single Choice")
                                                                               : QStringLiteral("Multiple Choice"));
        } else {
            AdvStringGrid1->setCellText(1, i, QStringLiteral("(question %1 missing from the bank)")
                                                  .arg(idText.isEmpty() ? QStringLiteral("without id") : idText));
            AdvStringGrid1->addCheckBox(2, i, false);
            AdvStringGrid1->setCheckBoxState(2, i, false);
        }
    }
}

void TForm2::setSummaryLabel(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

// Only entering page 1 does anything, and every change is allowed. In question mode column 2 marks
// the answered flag and no score is shown. In review mode it marks the right flag, and the score
// and result are shown.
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
        // A value of 1 selects the answered flag for the marks; 2 selects the right flag.
        int flagPosition;
        if (TestInProgress) {
            AdvStringGrid1->setColumnHeading(2, QStringLiteral("Attempted"));
            AdvStringGrid1->setCheckBoxAccessibleTexts(QStringLiteral("Attempted"), QStringLiteral("Not attempted"));
            flagPosition = 1;
            setSummaryLabel(lblStatusPercent, QStringLiteral("In Progress"));
            lblResult->hide();
            RzBitBtn2->setText(QStringLiteral("Continue Test"));
            // Close is hidden during an attempt, so Continue Test takes its place at the Close
            // button's left edge. In review mode View Questions sits 144 pixels to the left of it.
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
            int position = 0;
            // A row whose first cell is not a number from 1 to n keeps its mark.
            if (tryStrToIntStrict(AdvStringGrid1->cellText(0, row), position) && position >= 1 && position <= n) {
                const QString state = stateAt(position);
                AdvStringGrid1->setCheckBoxState(2, row, flagPosition == 1 ? answeredFlag(state) : rightFlag(state));
            }
        }
        // The counts run over every stored state. Right answers are counted only in review mode,
        // so during an attempt right stays 0.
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
            // The 80% in the label is literal text and is not read from isPassed.
            const int percentage = scorePercentage(right, n);
            setSummaryLabel(lblStatusPercent, QString::number(percentage) + QStringLiteral("% (need 80%)"));
            const bool passed = isPassed(percentage);
            QPalette p = lblResult->palette();
            p.setColor(QPalette::WindowText, passed ? winColor(0x008000) : winColor(0x0000FF));
            lblResult->setPalette(p);
            setSummaryLabel(lblResult, passed ? QStringLiteral("Passed") : QStringLiteral("Failed"));
            lblResult->show();
        }
    }
    AllowChange = true;
}

// Opens the question page at the position named in the row's first cell, so a sorted grid still
// leads to the right question. No state is saved first.
void TForm2::AdvStringGrid1DblClickCell(int ARow, int ACol)
{
    Q_UNUSED(ACol);
    // The heading row and the space outside the data rows hold no question.
    if (ARow < 1 || ARow >= AdvStringGrid1->gridRowCount())
        return;
    int position = 0;
    if (!tryStrToIntStrict(AdvStringGrid1->cellText(0, ARow), position) || position < 1
        || position > questionCount())
        return;
    CurrentQuestion = position;
    showPosition(CurrentQuestion);
    UpdateNavigation();
    RzPageControl1->setActivePageIndex(0);
}

// The vertical alignment is always centred. Column 2, the check boxes, is also centred
// horizontally; other columns keep the horizontal value passed in.
void TForm2::AdvStringGrid1GetAlignment(int ARow, int ACol, Qt::Alignment &HAlign, Qt::Alignment &VAlign)
{
    Q_UNUSED(ARow);
    VAlign = Qt::AlignVCenter;
    if (ACol == 2)
        HAlign = Qt::AlignHCenter;
}

// Column 2 is edited as a check box. Other columns keep the editor kind passed in.
void TForm2::AdvStringGrid1GetEditorType(int ACol, int ARow, ReviewGrid::EditorKind &AEditor)
{
    Q_UNUSED(ARow);
    if (ACol == 2)
        AEditor = ReviewGrid::EditorKind::CheckBox;
}

// Only switches to page 0; the position and the shown question are left as they were.
void TForm2::RzBitBtn2Click()
{
    RzPageControl1->setActivePageIndex(0);
}
