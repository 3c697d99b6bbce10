#pragma once

#include "ReadOnlyOption.h"

#include <QCheckBox>

// A check box with a Tag, a background colour and a read-only switch: while it is on,
// every change of the checked state, by the program or by the user, is ignored.
class OptionCheckBox : public ReadOnlyOption<QCheckBox, QStyle::CT_CheckBox>
{
    Q_OBJECT
public:
    explicit OptionCheckBox(QWidget *parent = nullptr);

    void setReadOnly(bool readOnly) { setReadOnlyFlag(readOnly); }
};
