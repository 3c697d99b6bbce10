/*
 * Exposes a NumberBox to Qt accessibility as a spin box that also answers the value interface. The
 * factory builds the interface when Qt asks for an object of class NumberBox, and installFactory
 * registers that factory once per process. Value, range and step are read straight from the box on
 * each query. A value written through the interface and the increase and decrease actions take
 * effect only while the box is editable.
 */
#include "NumberBoxAccessible.h"

#include "NumberBox.h"

namespace {

QAccessibleInterface *numberBoxFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("NumberBox"))
        return new NumberBoxAccessible(static_cast<NumberBox *>(object));
    return nullptr;
}

}   // namespace

NumberBoxAccessible::NumberBoxAccessible(NumberBox *box)
    : QAccessibleWidget(box, QAccessible::SpinBox)
{
}

void NumberBoxAccessible::installFactory()
{
    // The function-local static runs its lambda only once, so repeated calls from every new box
    // register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(numberBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

NumberBox *NumberBoxAccessible::box() const
{
    return static_cast<NumberBox *>(widget());
}

QAccessible::State NumberBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Taken from the box on every query, so the reported state follows the read-only switch
    // without any state kept here.
    s.readOnly = box()->isReadOnly();
    return s;
}

QString NumberBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return box()->text();
    return QAccessibleWidget::text(t);
}

void *NumberBoxAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Only through this cast do clients reach currentValue and the range methods; every other
    // interface type goes to the base.
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QStringList NumberBoxAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (!box()->isReadOnly())
        names << increaseAction() << decreaseAction();
    return names;
}

void NumberBoxAccessible::doAction(const QString &actionName)
{
    // On a read-only box the increase and decrease names fall through to the base too.
    if (!box()->isReadOnly() && actionName == increaseAction())
        box()->stepUp();
    else if (!box()->isReadOnly() && actionName == decreaseAction())
        box()->stepDown();
    else
        QAccessibleWidget::doAction(actionName);
}

QVariant NumberBoxAccessible::currentValue() const
{
    return box()->value();
}

void NumberBoxAccessible::setCurrentValue(const QVariant &value)
{
    if (!box()->isReadOnly())
        box()->setValue(value.toInt());
}

QVariant NumberBoxAccessible::maximumValue() const
{
    return box()->maximum();
}

QVariant NumberBoxAccessible::minimumValue() const
{
    return box()->minimum();
}

QVariant NumberBoxAccessible::minimumStepSize() const
{
    return box()->singleStep();
}
