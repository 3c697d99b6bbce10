#pragma once

#include <QMetaType>
#include <QPointer>

class NumberBox;
class OptionRadioButton;
class OptionCheckBox;

// The controls of one option of the shown question. It owns nothing: the controls belong
// to the answer panel, and the sheet frees them before the next question is built.
struct TAnswer
{
    QPointer<NumberBox> Spinner;
    QPointer<OptionRadioButton> Radio;
    QPointer<OptionCheckBox> Check;
};

Q_DECLARE_METATYPE(TAnswer)
