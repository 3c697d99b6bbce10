/*
 * Paints a QLabel's plain text turned a quarter to the left, so width and height swap in its size
 * hints. The width comes from the font height and the height from the text's advance.
 */
#include "VerticalLabel.h"

#include <QPainter>
#include <QStyle>

VerticalLabel::VerticalLabel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
}

QSize VerticalLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int m = 2 * (frameWidth() + margin());
    return {fm.height() + m, fm.horizontalAdvance(text()) + m + 4};
}

QSize VerticalLabel::minimumSizeHint() const
{
    // A zero minimum height lets layouts squeeze the label; paintEvent then elides the text.
    return {fontMetrics().height() + 2 * (frameWidth() + margin()), 0};
}

void VerticalLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Turned a quarter to the left: the text reads from bottom to top.
    painter.translate(area.left(), area.bottom() + 1);
    // After the translation to the bottom-left and the -90 rotation, the painter's x runs up the
    // label, so the turned rectangle has the area's height as its width.
    painter.rotate(-90);
    const QRect turned(0, 0, area.height(), area.width());
    painter.setPen(palette().color(foregroundRole()));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, turned.width());
    painter.drawText(turned, Qt::AlignCenter | Qt::TextSingleLine, shown);
}
