#pragma once

#include <QPointer>

class NumberBox;
class OptionRadioButton;
class OptionCheckBox;

// The controls of one option of the shown question. It owns nothing: the controls belong
// to the answer panel (their Qt parent), and the window removes them from it before the
// next question's sheet is built.
struct TAnswer
{
    QPointer<NumberBox> Spinner;
    QPointer<OptionRadioButton> Radio;
    QPointer<OptionCheckBox> Check;
};
