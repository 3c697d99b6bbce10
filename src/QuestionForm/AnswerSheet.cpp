// Building the answer sheet of the shown question from its answers text.
#include "TForm2.h"

#include "AnswerState.h"
#include "AnswersText.h"
#include "AutoSizePanel.h"
#include "CaptionText.h"
#include "CodeViewer.h"
#include "ErrorReporter.h"
#include "Form2Style.h"
#include "NumberBox.h"
#include "OptionCheckBox.h"
#include "OptionRadioButton.h"
#include "TAnswer.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QScopeGuard>
#include <QTextEdit>

using Form2Style::kRed;
using Form2Style::kRightColour;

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
    const QStringList elements = answerStateElements(state);
    const bool answered = answeredFlag(state);
    const bool reviewMode = !TestInProgress;

    int top = 0;
    if (reviewMode) {
        top = 22;
        const bool right = rightFlag(state);
        lblStatus->setText(right ? Form2Style::kVerdictRight : Form2Style::kVerdictWrong);
        Form2Style::setTextColour(lblStatus, right ? Form2Style::kGreen : kRed);
        lblStatus->show();
    } else {
        lblStatus->hide();
    }

    const ParsedAnswers parsed = parseAnswersText(answersText);
    if (!parsed.ok() || parsed.options.empty())
        m_sheetUnusable = true;
    if (!parsed.ok()) {
        // Nothing of a broken text is put on the panel: an incomplete sheet could only be
        // graded wrongly.
        ErrorReporter::report(QStringLiteral("Question %1: the answers text cannot be read: %2")
                                  .arg(m_shownQuestionId).arg(parsed.error));
    } else {
        const QFontMetrics metrics(pnlAnswers->font());
        const int lineHeight = metrics.height();
        const int controlWidth = pnlAnswers->width() - 20;
        QWidget *previousInTabOrder = memoQuestion;

        int k = 0;
        for (const AnswerOption &option : parsed.options) {
            ++k;
            const QString element = elements.value(k);
            TAnswer record;
            QStringList lines = option.captionLines;

            QAbstractButton *control = nullptr;
            OptionRadioButton *radio = nullptr;
            OptionCheckBox *check = nullptr;
            if (questionType == 0)
                control = radio = new OptionRadioButton(pnlAnswers);
            else
                control = check = new OptionCheckBox(pnlAnswers);
            if (reviewMode && option.right) {
                if (radio) radio->setColor(kRightColour);
                if (check) check->setColor(kRightColour);
            }

            if (option.expected) {
                const int expected = *option.expected;
                auto *box = new NumberBox(pnlAnswers);
                box->setTag(expected);
                box->setMinimum(1);
                box->setMaximum(999);
                if (reviewMode && option.right) {
                    lines[0] += reviewSuffix(expected);
                    box->setColor(kRed);
                }
                std::optional<int> restored;
                if (answered && element.contains(QLatin1Char('-'))) {
                    try {
                        restored = restoredNumber(element);
                    } catch (const KelvoError &) {
                        restored.reset();   // only strings of our own are read here
                    }
                }
                if (restored) {
                    box->setValue(*restored);
                    if (reviewMode && option.right)
                        box->setColor(box->value() == expected ? kRightColour : kRed);
                } else {
                    box->setValue(0);
                }
                box->setAccessibleName(QStringLiteral("Number for option %1").arg(k));
                if (reviewMode) {
                    box->onChanging = [this, box](int newValue, bool &allowChange) {
                        RzSpinner1Changing(box, newValue, allowChange);
                    };
                }
                record.Spinner = box;
            }

            // The checked state is restored before the read-only switch is put on.
            control->setChecked(answered && restoredChecked(element));
            control->setText(lines.join(QStringLiteral("\r\n")));
            control->setGeometry(5, top, controlWidth, lineHeight * int(lines.size()) + 5);
            // A caption line too long for the control wraps; the option grows to show every
            // wrapped line, and the options below move down by as much.
            const int captionWidth = radio ? radio->captionWidth() : check->captionWidth();
            int shownLines = 0;
            for (const QString &line : lines)
                shownLines += int(wrapCaptionLine(line, control->font(), captionWidth).size());
            const int height = lineHeight * shownLines + 5;
            control->resize(controlWidth, height);
            if (record.Spinner) {
                // Beside the first caption line as shown: where it wraps, its first part.
                const QStringList firstShown = wrapCaptionLine(lines.first(), control->font(), captionWidth);
                record.Spinner->setGeometry(metrics.horizontalAdvance(firstShown.first()) + 30, top, 80, 18);
            }
            if (radio) {
                radio->setHotTrack(true);
                radio->setTag(option.right ? 1 : 0);
                radio->setReadOnly(reviewMode);
                record.Radio = radio;
            } else {
                check->setHotTrack(true);
                check->setTag(option.right ? 1 : 0);
                check->setReadOnly(reviewMode);
                record.Check = check;
            }
            control->show();
            if (record.Spinner)
                record.Spinner->show();

            QWidget::setTabOrder(previousInTabOrder, control);
            previousInTabOrder = control;
            if (record.Spinner) {
                QWidget::setTabOrder(previousInTabOrder, record.Spinner);
                previousInTabOrder = record.Spinner;
            }
            strhComp.addObject(QString(), QVariant::fromValue(record));
            top += height + 5;
        }
        QWidget::setTabOrder(previousInTabOrder, RzRichEdit1);
    }

    RzRichEdit1->setPlainText(explanation);

    pnlAnswers->setAutoSize(false);
    pnlAnswers->refreshSize();
    pnlAnswers->setAutoSize(true);
    pnlAnswers->refreshSize();
}

void TForm2::RzSpinner1Changing(NumberBox *Sender, int NewValue, bool &AllowChange)
{
    Q_UNUSED(Sender);
    Q_UNUSED(NewValue);
    AllowChange = false;
}
