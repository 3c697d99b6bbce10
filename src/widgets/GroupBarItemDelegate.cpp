#include "GroupBarItemDelegate.h"

#include "GroupBarItemView.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

int GroupBarItemDelegate::rowHeight(const QFont &font)
{
    return QFontMetrics(font).height() + 2 * kRowPadding;
}

QSize GroupBarItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Every row alike, and no wider than the view: a long caption is cut, never scrolled to.
    return {0, rowHeight(option.font)};
}

void GroupBarItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const GroupBarItemView *>(option.widget);
    const QPalette &pal = option.palette;
    const QRect rect = option.rect;
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool selected = option.state & QStyle::State_Selected;
    const bool hot = (option.state & QStyle::State_MouseOver) && enabled;
    const bool down = view && view->isPressed(index.row());

    painter->save();
    if (selected)
        painter->fillRect(rect, pal.color(QPalette::Highlight));
    else if (down)
        painter->fillRect(rect, pal.color(QPalette::Midlight));

    QFont f = option.font;
    f.setUnderline(hot && !selected);
    painter->setFont(f);
    QColor textColour = selected ? pal.color(QPalette::HighlightedText)
        : hot                    ? pal.color(QPalette::Highlight)
                                 : pal.color(QPalette::Text);   // on the base colour
    if (!enabled)
        textColour = pal.color(QPalette::Disabled, QPalette::WindowText);
    painter->setPen(textColour);
    const QRect textRect = rect.adjusted(kIndent, 0, -kRowPadding, 0);
    const QString caption = index.data(Qt::DisplayRole).toString();
    const QString shown = QFontMetrics(f).elidedText(caption, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    if ((option.state & QStyle::State_HasFocus) && view && view->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(view);
        focus.rect = rect.adjusted(2, 1, -2, -1);
        focus.backgroundColor = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
        // Shown from the start, not only after a key has moved the focus: the catalogue
        // opens with its first item focused, and the user should see where that is.
        focus.state |= QStyle::State_KeyboardFocusChange;
        view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
    }
    painter->restore();
}
