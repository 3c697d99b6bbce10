#pragma once

#include <QString>
#include <optional>
#include <vector>

// What one option control shows at the moment of the save.
struct OptionReading
{
    bool checked = false;          // its radio button or check box is checked
    bool right = false;            // its Tag is 1
    std::optional<int> number;     // its number box's value, when it has one
    int expected = 0;              // its number box's Tag (the expected number)
};

// Grades the shown sheet and builds its answer-state string:
// start "00;"; items joined by ';' ("1"/"0", then "-" and the number when there is a
// number box); a checked option turns the answered mark on; an unchecked right option,
// or a right option whose number differs from its expected number, turns the right mark off.
// No options gives "01;".
QString gradeAnswerSheet(const std::vector<OptionReading> &options);
