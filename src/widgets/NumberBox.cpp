#include "NumberBox.h"

#include "ErrorReporter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

NumberBox::NumberBox(QWidget *parent)
    : QSpinBox(parent)
{
    m_accepted = value();
    // Connected first, so a vetoed change is undone before anyone else hears of it
    // as far as Qt allows (typing and QSpinBox::setValue report after the fact).
    connect(this, &QSpinBox::valueChanged, this, &NumberBox::checkChange);
    setAccessibleName(QStringLiteral("Number"));
}

void NumberBox::setColor(const QColor &color)
{
    m_color = color;
    QPalette p = palette();
    if (color.isValid()) {
        p.setColor(QPalette::Base, color);
    } else {
        p.setColor(QPalette::Base, QPalette().color(QPalette::Base));
    }
    setPalette(p);
    lineEdit()->setPalette(p);
}

bool NumberBox::askChanging(int newValue, bool fromUser)
{
    if (!onChanging)
        return true;
    bool allow = true;
    if (fromUser) {
        // Called from Qt's event code: an error is reported and counts as a veto.
        if (!ErrorReporter::guard([&] { onChanging(newValue, allow); }))
            return false;
    } else {
        onChanging(newValue, allow);
    }
    return allow;
}

void NumberBox::setValue(int value)
{
    const int target = qBound(minimum(), value, maximum());
    if (target == this->value())
        return;
    if (!askChanging(target, false))
        return;
    m_accepted = target;   // checkChange sees it as already agreed
    QSpinBox::setValue(target);
}

void NumberBox::stepBy(int steps)
{
    if (wrapping()) {
        // Wrapping bounds are Qt's to compute; the change is checked after the fact.
        QSpinBox::stepBy(steps);
        return;
    }
    const qint64 raw = qint64(value()) + qint64(singleStep()) * steps;
    const int target = int(qBound(qint64(minimum()), raw, qint64(maximum())));
    if (target != value()) {
        if (!askChanging(target, true))
            return;
        m_accepted = target;
    }
    QSpinBox::stepBy(steps);
}

void NumberBox::checkChange(int newValue)
{
    if (m_reverting || newValue == m_accepted)
        return;
    if (m_accepted < minimum() || m_accepted > maximum()) {
        // The range moved past the value: the clamp is not a change anyone may refuse.
        m_accepted = newValue;
        return;
    }
    if (askChanging(newValue, true)) {
        m_accepted = newValue;
        return;
    }
    m_reverting = true;
    {
        const QSignalBlocker block(this);
        QSpinBox::setValue(m_accepted);
    }
    m_reverting = false;
}

void NumberBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QSpinBox::keyPressEvent(event);   // takes the typed value
        event->accept();                  // and goes no further: the window has no default button
        emit returnPressed();
        return;
    }
    QSpinBox::keyPressEvent(event);
}
