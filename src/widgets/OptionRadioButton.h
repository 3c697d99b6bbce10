#pragma once

#include "ReadOnlyOption.h"

#include <QRadioButton>

// A radio button with a Tag, a background colour and a read-only switch: while it is on,
// every change of the checked state, by the program or by the user, is ignored. Checking
// one (not read-only) unchecks its siblings on the same parent.
class OptionRadioButton : public ReadOnlyOption<QRadioButton, QStyle::CT_RadioButton>
{
    Q_OBJECT
public:
    explicit OptionRadioButton(QWidget *parent = nullptr);

    void setReadOnly(bool readOnly);

protected:
    void acceptedToggle(bool checked) override;

private:
    bool m_wasAutoExclusive = true;
};
