#include "QuestionHeading.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

QuestionHeading::QuestionHeading(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void QuestionHeading::keyPressEvent(QKeyEvent *event)
{
    // Space and Enter stop here: they neither answer nor reach a command of the window.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void QuestionHeading::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Inside the heading's own frame, around the text.
    option.rect = contentsRect().adjusted(-1, -1, 1, 1);
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
