#pragma once

#include <QAccessibleWidget>

class NumberBox;

// What a screen reader is told about a number box: a spin box with its value and range,
// read-only when the box is (Qt's own interface leaves that state out, so that a box whose
// number cannot be changed sounds like one that can), with up and down as actions while
// it is editable. The description carries what the window puts there ("wrong number, ...").
class NumberBoxAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit NumberBoxAccessible(NumberBox *box);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // Installed once, by the first number box made.
    static void installFactory();

private:
    NumberBox *box() const;
};
