#include "OptionRadioButton.h"

#include "OptionAccessible.h"

OptionRadioButton::OptionRadioButton(QWidget *parent)
    : ReadOnlyOption(parent)
{
    OptionAccessible::installFactory();
}

void OptionRadioButton::setReadOnly(bool readOnly)
{
    if (readOnly == isReadOnly())
        return;
    setReadOnlyFlag(readOnly);
    if (readOnly) {
        // Out of the exclusive set, so that checking a sibling cannot uncheck this one
        // and a revert of this one cannot disturb the siblings.
        m_wasAutoExclusive = autoExclusive();
        setAutoExclusive(false);
    } else {
        setAutoExclusive(m_wasAutoExclusive);
    }
}

void OptionRadioButton::acceptedToggle(bool checked)
{
    // Checking one unchecks every other radio button on the same parent, not only the one
    // Qt remembers (a read-only sibling may have kept its check meanwhile).
    if (!checked || !autoExclusive() || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<OptionRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (OptionRadioButton *other : siblings) {
        if (other != this && other->isChecked() && !other->isReadOnly() && other->autoExclusive())
            other->setChecked(false);
    }
}
