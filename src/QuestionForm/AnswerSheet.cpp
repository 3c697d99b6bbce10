#include "AnswerSheet.h"

#include <core/AnswerState.h>
#include <core/KelvoError.h>

#include <widgets/CaptionText.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>

#include <forms/Form2Style.h>

#include <QFontMetrics>

#include <algorithm>

AnswerSheet::AnswerSheet(QWidget *panel, int questionType, bool reviewMode, const QString &answerState)
    : m_panel(panel),
      m_questionType(questionType),
      m_reviewMode(reviewMode),
      m_answered(answeredFlag(answerState)),
      m_elements(answerStateElements(answerState))
{
}

void AnswerSheet::createOptions(const std::vector<AnswerOption> &options)
{
    int k = 0;
    for (const AnswerOption &parsed : options) {
        ++k;
        const QString element = m_elements.value(k);
        Option option;
        option.captionLines = parsed.captionLines;
        if (m_questionType == 0)
            option.control = new OptionRadioButton(m_panel);
        else
            option.control = new OptionCheckBox(m_panel);
        // The panel's light colour is fixed: so are the caption's and the indicator's.
        Form2Style::setFixedTextColours(option.control);
        if (m_reviewMode && parsed.right) {
            // Said as well as shown: the light green alone reaches no screen reader.
            option.control->setAccessibleDescription(QStringLiteral("right answer"));
            if (auto *radio = qobject_cast<OptionRadioButton *>(option.control))
                radio->setColor(Form2Style::kRightColour);
            else
                static_cast<OptionCheckBox *>(option.control)->setColor(Form2Style::kRightColour);
        }
        if (parsed.expected)
            createNumberBox(option, parsed, element);
        if (option.record.Spinner)
            option.record.Spinner->setAccessibleName(QStringLiteral("Number for option %1").arg(k));
        createControl(option, parsed, element);
        m_options.append(option);
        m_records.append(option.record);
    }
}

void AnswerSheet::createNumberBox(Option &option, const AnswerOption &parsed, const QString &element)
{
    const int expected = *parsed.expected;
    auto *box = new NumberBox(m_panel);
    box->setTag(expected);
    box->setMinimum(1);
    box->setMaximum(999);
    if (m_reviewMode && parsed.right) {
        option.captionLines[0] += reviewSuffix(expected);
        box->setColor(Form2Style::kRed);
    }
    std::optional<int> restored;
    if (m_answered && element.contains(QLatin1Char('-'))) {
        try {
            restored = restoredNumber(element);
        } catch (const KelvoError &) {
            restored.reset();   // only strings of our own are read here
        }
    }
    if (restored) {
        box->setValue(*restored);
        if (m_reviewMode && parsed.right)
            box->setColor(box->value() == expected ? Form2Style::kRightColour : Form2Style::kRed);
    } else {
        box->setValue(0);
    }
    // Said as well as shown by the colour: whether the learner's number is the right one.
    if (m_reviewMode && parsed.right) {
        box->setAccessibleDescription(restored && box->value() == expected
                                          ? QStringLiteral("right number")
                                          : QStringLiteral("wrong number, the right answer is %1").arg(expected));
    }
    // In review the learner's number stays as it was given.
    box->setReadOnly(m_reviewMode);
    option.record.Spinner = box;
}

void AnswerSheet::createControl(Option &option, const AnswerOption &parsed, const QString &element)
{
    // The checked state is restored before the read-only switch is put on.
    option.control->setChecked(m_answered && restoredChecked(element));
    option.control->setText(option.captionLines.join(QStringLiteral("\r\n")));
    if (auto *radio = qobject_cast<OptionRadioButton *>(option.control)) {
        radio->setHotTrack(true);
        radio->setTag(parsed.right ? 1 : 0);
        radio->setReadOnly(m_reviewMode);
        option.record.Radio = radio;
    } else {
        auto *check = static_cast<OptionCheckBox *>(option.control);
        check->setHotTrack(true);
        check->setTag(parsed.right ? 1 : 0);
        check->setReadOnly(m_reviewMode);
        option.record.Check = check;
    }
}

namespace {

constexpr int kBoxWidth = 80;
constexpr int kBoxHeight = 18;
constexpr int kBoxSpacing = 30;   // from the end of the caption to the box

}   // namespace

void AnswerSheet::layOut(int top)
{
    layOutOptions(m_panel, m_records, top);
}

void AnswerSheet::layOutOptions(QWidget *panel, const QList<TAnswer> &records, int top)
{
    const QFontMetrics metrics(panel->font());
    const int panelWidth = panel->width();
    const int controlWidth = panelWidth - 20;
    for (const TAnswer &record : records) {
        QAbstractButton *control = record.Radio ? static_cast<QAbstractButton *>(record.Radio.data())
                                                : static_cast<QAbstractButton *>(record.Check.data());
        if (!control)
            continue;
        // The caption's wrapping depends on the control's width: that first.
        control->setGeometry(5, top, controlWidth, control->height());
        NumberBox *box = record.Spinner;
        // A caption line too long for the control wraps; the option grows to show every
        // wrapped line, and the options below move down by as much. The line with the number
        // box wraps so that the box fits, inside the panel, after its last part; lines below
        // that part stand below the box.
        QStringList shown;
        int boxedPart = -1;
        int height = 0;
        int boxTop = 0;
        if (auto *radio = record.Radio.data()) {
            if (box)
                radio->setBoxedLine(0, panelWidth - kBoxSpacing - kBoxWidth, kBoxHeight);
            shown = radio->shownCaptionLines();
            boxedPart = radio->boxedPart();
            height = radio->shownHeight();
            boxTop = radio->boxTop();
        } else {
            auto *check = record.Check.data();
            if (box)
                check->setBoxedLine(0, panelWidth - kBoxSpacing - kBoxWidth, kBoxHeight);
            shown = check->shownCaptionLines();
            boxedPart = check->boxedPart();
            height = check->shownHeight();
            boxTop = check->boxTop();
        }
        control->resize(controlWidth, height);
        if (box) {
            // Beside the boxed part as shown (review suffix included), at that part's top.
            box->setGeometry(metrics.horizontalAdvance(shown.value(qMax(0, boxedPart))) + kBoxSpacing, top + boxTop,
                             kBoxWidth, kBoxHeight);
        }
        control->show();
        if (box)
            box->show();
        top += height + 5;
    }
}

void AnswerSheet::chainTabOrder(QWidget *before, QWidget *after) const
{
    // Qt's rule for a group of radio buttons from the start: once one is checked, the Tab
    // key reaches that one, and the arrows move between them. (Qt applies it only after one
    // of them had the focus.)
    const bool anyChecked = std::any_of(m_options.cbegin(), m_options.cend(),
                                        [](const Option &o) { return o.record.Radio && o.record.Radio->isChecked(); });
    if (anyChecked && !m_reviewMode) {
        for (const Option &option : m_options)
            if (option.record.Radio && !option.record.Radio->isChecked())
                option.control->setFocusPolicy(Qt::FocusPolicy(option.control->focusPolicy() & ~Qt::TabFocus));
    }
    QWidget *previous = before;
    for (const Option &option : m_options) {
        QWidget::setTabOrder(previous, option.control);
        previous = option.control;
        if (option.record.Spinner) {
            QWidget::setTabOrder(previous, option.record.Spinner);
            previous = option.record.Spinner;
        }
    }
    QWidget::setTabOrder(previous, after);
}
