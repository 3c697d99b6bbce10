/*
 * Gives the answer sheet's option buttons their own accessible interface. The factory picks the
 * role from the class name alone, so a radio button reports RadioButton whatever its exclusive
 * setting. installFactory registers the factory once. State, actions and action handling all
 * consult readOnly(), which reads the switch from whichever option class the widget is.
 */
#include "OptionAccessible.h"

#include "CaptionText.h"
#include "OptionCheckBox.h"
#include "OptionRadioButton.h"

namespace {

QAccessibleInterface *optionFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("OptionRadioButton"))
        return new OptionAccessible(static_cast<OptionRadioButton *>(object), QAccessible::RadioButton);
    if (className == QLatin1String("OptionCheckBox"))
        return new OptionAccessible(static_cast<OptionCheckBox *>(object), QAccessible::CheckBox);
    return nullptr;
}

}   // namespace

OptionAccessible::OptionAccessible(QAbstractButton *button, QAccessible::Role role)
    : QAccessibleWidget(button, role)
{
}

void OptionAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(optionFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAbstractButton *OptionAccessible::button() const
{
    return static_cast<QAbstractButton *>(widget());
}

bool OptionAccessible::readOnly() const
{
    if (const auto *radio = qobject_cast<const OptionRadioButton *>(widget()))
        return radio->isReadOnly();
    if (const auto *check = qobject_cast<const OptionCheckBox *>(widget()))
        return check->isReadOnly();
    // Any other button counts as editable.
    return false;
}

QAccessible::State OptionAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Checkable is forced on so that the checked state is reported even while the option is
    // read-only.
    s.checkable = true;
    s.checked = button()->isChecked();
    s.readOnly = readOnly();
    return s;
}

QString OptionAccessible::text(QAccessible::Text t) const
{
    // An accessible name set explicitly wins; otherwise the caption's lines are joined with line
    // feeds.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return captionLines(button()->text()).join(QLatin1Char('\n'));
    return QAccessibleWidget::text(t);
}

QStringList OptionAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // A read-only option offers no toggle action; the base's names stay listed either way.
    if (!readOnly())
        names.prepend(toggleAction());
    return names;
}

void OptionAccessible::doAction(const QString &actionName)
{
    // Both names are taken here, so a press on a read-only option does nothing rather than
    // reaching the base; click() also passes through nextCheckState, which ReadOnlyOption guards.
    if (actionName == toggleAction() || actionName == pressAction()) {
        if (!readOnly())
            button()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
