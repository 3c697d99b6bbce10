#include "NumberBox.h"

#include <QKeyEvent>
#include <QLineEdit>

NumberBox::NumberBox(QWidget *parent)
    : QSpinBox(parent)
{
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
