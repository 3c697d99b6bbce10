// Showing the answer sheet of the shown question: freeing the last one, building the new one.
#include "TForm2.h"

#include "AnswerSheet.h"
#include "AnswerState.h"
#include "AnswersText.h"
#include "AutoSizePanel.h"
#include "CodeViewer.h"
#include "ErrorReporter.h"
#include "Form2Style.h"
#include "NumberBox.h"
#include "OptionCheckBox.h"
#include "OptionRadioButton.h"
#include "TAnswer.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTextEdit>

// Deletes the controls of every option record, then empties the records. A QPointer gives null for
// a control already gone, and deleting null does nothing.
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

// The panel is hidden while its sheet is replaced and shown again however the function leaves,
// even by an exception. Only types 0 and 1 get a sheet; any other type, such as the -1 of a
// missing question, leaves the panel empty.
void TForm2::ShowAnswers(int questionType, const QString &answersText, const QString &explanation)
{
    pnlAnswers->hide();
    const auto showAgain = qScopeGuard([this] { pnlAnswers->show(); });
    freeAnswerSheet();
    // Reset before building, so only this sheet's failure can set it.
    m_sheetUnusable = false;
    if (questionType == 0 || questionType == 1)
        BuildAnswerSheet(questionType, answersText, explanation);
}

void TForm2::BuildAnswerSheet(int questionType, const QString &answersText, const QString &explanation)
{
    strhTemp.clear();
    strhTemp.setText(answersText);
    const QString state = stateAt(CurrentQuestion);
    // In review mode the verdict takes the top of the panel and the options start 22 pixels down.
    // During an attempt they start at 0.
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
        // Each option's number box refuses its changes through RzSpinner1Changing.
        sheet.createOptions(parsed.options, [this](NumberBox *box, int newValue, bool &allowChange) {
            RzSpinner1Changing(box, newValue, allowChange);
        });
        sheet.layOut(top);
        sheet.chainTabOrder(memoQuestion, RzRichEdit1);
        // The records are kept in option order, so freeAnswerSheet and the save can reach each
        // option's controls.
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

// Refuses every change of value, whatever the box or the new value.
void TForm2::RzSpinner1Changing(NumberBox *Sender, int NewValue, bool &AllowChange)
{
    Q_UNUSED(Sender);
    Q_UNUSED(NewValue);
    AllowChange = false;
}
