#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

// What a screen reader is told about an option of the answer sheet: a radio button stays
// a radio button when its read-only switch takes it out of its exclusive set (Qt would
// report a check box then), the read-only switch is exposed, and the checked state is the
// learner's own choice. The description carries what the window puts there ("right answer").
class OptionAccessible : public QAccessibleWidget
{
public:
    OptionAccessible(QAbstractButton *button, QAccessible::Role role);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Installed once, by the first option made.
    static void installFactory();

private:
    QAbstractButton *button() const;
    bool readOnly() const;
};
