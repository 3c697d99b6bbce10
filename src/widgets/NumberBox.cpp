#include "NumberBox.h"

#include "NumberBoxAccessible.h"

#include <core/ColourContrast.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace {
constexpr int kMaxTypedDigits = 9;   // fits an int, whatever is typed
}

NumberBox::NumberBox(QWidget *parent)
    : QSpinBox(parent)
{
    NumberBoxAccessible::installFactory();
    setAccessibleName(QStringLiteral("Number"));
    // Not WheelFocus: a wheel turned over the box while reading the page must not take
    // the focus and then change the number.
    setFocusPolicy(Qt::StrongFocus);
}

void NumberBox::setColor(const QColor &color)
{
    m_color = color;
    // A fixed background gets a fixed text colour that stands out from it; without one, both
    // follow the palette.
    QPalette p = palette();
    if (color.isValid()) {
        p.setColor(QPalette::Base, color);
        const quint32 rgb = color.rgb();
        p.setColor(QPalette::Text,
                   contrastRatio(rgb, 0x000000) >= contrastRatio(rgb, 0xFFFFFF) ? Qt::black : Qt::white);
    } else {
        p.setColor(QPalette::Base, QPalette().color(QPalette::Base));
        p.setColor(QPalette::Text, QPalette().color(QPalette::Text));
    }
    setPalette(p);
    lineEdit()->setPalette(p);
}

std::optional<qint64> NumberBox::typedNumber() const
{
    const QString text = cleanText();
    if (text.isEmpty() || text.size() > kMaxTypedDigits)
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QValidator::State NumberBox::validate(QString &input, int &pos) const
{
    if (!m_refusesOutOfRange || isReadOnly())
        return QSpinBox::validate(input, pos);
    const QString text = input.trimmed();
    if (text.isEmpty())
        return QValidator::Intermediate;
    if (text.size() > kMaxTypedDigits)
        return QValidator::Invalid;
    for (const QChar c : text)
        if (!c.isDigit())
            return QValidator::Invalid;
    const qint64 number = text.toLongLong();
    return number >= minimum() && number <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

bool NumberBox::refuseOutOfRange()
{
    if (!m_refusesOutOfRange || isReadOnly())
        return false;
    const std::optional<qint64> typed = typedNumber();
    if (typed && *typed >= minimum() && *typed <= maximum())
        return false;
    const QString text = cleanText();
    // Nothing typed: the number shown before comes back. Too small or too large: the bound.
    setValue(!typed ? value() : *typed < minimum() ? minimum() : maximum());
    selectAll();
    emit outOfRange(text);
    return true;
}

void NumberBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();   // and goes no further: the window has no default button
        if (refuseOutOfRange())
            return;
        QSpinBox::keyPressEvent(event);   // takes the typed value
        event->accept();
        emit returnPressed();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent *event)
{
    // Qt would put the last value back without a word.
    refuseOutOfRange();
    QSpinBox::focusOutEvent(event);
}

void NumberBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSpinBox::wheelEvent(event);
}
