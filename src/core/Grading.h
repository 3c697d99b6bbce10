#pragma once

#include <QString>

#include <optional>
#include <vector>

// What one option control shows at the moment of the save.
struct OptionReading
{
    bool checked = false;        // its radio button or check box is checked
    bool right = false;          // its Tag is 1
    std::optional<int> number;   // its number box's value, when it has one
    int expected = 0;            // its number box's Tag (the expected number)
};

// The kind of sheet being graded: radio buttons (type 0) or check boxes (type 1).
enum class ChoiceKind { Single, Multiple };

// Grades the shown sheet and builds its answer-state string:
// start "00;"; items joined by ';' ("1"/"0", then "-" and the number when there is a
// number box); a checked option turns the answered mark on. The right mark goes off when a
// right option is unchecked, when a right option's number differs from its expected number,
// and, on a multiple-choice sheet, when an option that is not right is checked: ticking
// every box is not an answer. No options gives "01;".
QString gradeAnswerSheet(const std::vector<OptionReading> &options, ChoiceKind kind);
