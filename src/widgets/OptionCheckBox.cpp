#include "OptionCheckBox.h"

OptionCheckBox::OptionCheckBox(QWidget *parent)
    : ReadOnlyOption(parent)
{
}
