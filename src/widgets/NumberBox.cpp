#include "NumberBox.h"

#include <core/ColourContrast.h>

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
    // A fixed background gets a fixed text colour that stands out from it; without one, both
    // follow the palette.
    QPalette p = palette();
    if (color.isValid()) {
        p.setColor(QPalette::Base, color);
        const quint32 rgb = color.rgb();
        p.setColor(QPalette::Text, contrastRatio(rgb, 0x000000) >= contrastRatio(rgb, 0xFFFFFF) ? Qt::black : Qt::white);
    } else {
        p.setColor(QPalette::Base, QPalette().color(QPalette::Base));
        p.setColor(QPalette::Text, QPalette().color(QPalette::Text));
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
