#include "GroupBarItem.h"

#include "ErrorReporter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {
constexpr int kIndent = 12;    // caption inset from the group's left edge
constexpr int kRowPadding = 3;
}

GroupBarItem::GroupBarItem(const QString &caption, QWidget *parent)
    : QToolButton(parent)
{
    setText(caption);
    setAutoRaise(true);
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick)
            ErrorReporter::guard([this] { onClick(this); });
    });
}

QSize GroupBarItem::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(text()) + 2 * kIndent, fm.height() + 2 * kRowPadding};
}

void GroupBarItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void GroupBarItem::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const QPalette &pal = palette();
    const bool selected = isChecked();
    const bool hot = underMouse() && isEnabled();

    if (selected)
        painter.fillRect(rect(), pal.color(QPalette::Highlight));
    else if (isDown())
        painter.fillRect(rect(), pal.color(QPalette::Midlight));

    QFont f = font();
    f.setUnderline(hot && !selected);
    painter.setFont(f);
    QColor textColour = selected ? pal.color(QPalette::HighlightedText)
                                 : hot ? pal.color(QPalette::Highlight)
                                       : pal.color(QPalette::WindowText);
    if (!isEnabled())
        textColour = pal.color(QPalette::Disabled, QPalette::WindowText);
    painter.setPen(textColour);
    const QRect textRect = rect().adjusted(kIndent, 0, -kRowPadding, 0);
    const QString shown = QFontMetrics(f).elidedText(text(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 1, -2, -1);
        focus.backgroundColor = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
