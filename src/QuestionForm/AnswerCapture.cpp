// Reading the shown sheet back and grading it.
#include "TForm2.h"

#include "AnswerState.h"
#include "Grading.h"
#include "NumberBox.h"
#include "OptionCheckBox.h"
#include "OptionRadioButton.h"
#include "TAnswer.h"

void TForm2::SaveAnswerState()
{
    // An unusable sheet stores kUnsavedAnswerState without reading any control; slots are
    // zero-based, so question 3 goes to slot 2.
    if (m_sheetUnusable) {
        questionsState.put(CurrentQuestion - 1, kUnsavedAnswerState);
        return;
    }
    // One reading per record, in strhComp order, so grading sees the options in the order they
    // were stored.
    std::vector<OptionReading> readings;
    readings.reserve(size_t(strhComp.count()));
    for (int i = 0; i < strhComp.count(); ++i) {
        const TAnswer record = strhComp.object(i).value<TAnswer>();
        OptionReading reading;
        // A tag of 1 marks a right option, as the answer sheet sets it.
        if (record.Check) {
            reading.checked = record.Check->isChecked();
            reading.right = record.Check->tag() == 1;
        } else if (record.Radio) {
            reading.checked = record.Radio->isChecked();
            reading.right = record.Radio->tag() == 1;
        }
        // Read apart from the option control, since a number box can sit beside either kind; its
        // tag holds the expected number.
        if (record.Spinner) {
            reading.number = record.Spinner->value();
            reading.expected = record.Spinner->tag();
        }
        readings.push_back(reading);
    }
    questionsState.put(CurrentQuestion - 1, gradeAnswerSheet(readings));
}
