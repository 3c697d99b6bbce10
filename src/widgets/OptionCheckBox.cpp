/*
 * Constructing a check-box option registers the options' accessibility factory.
 */
#include "OptionCheckBox.h"

#include "OptionAccessible.h"

OptionCheckBox::OptionCheckBox(QWidget *parent)
    : ReadOnlyOption(parent)
{
    OptionAccessible::installFactory();
}
