/*
 * Paints each data cell in one of three ways: the style draws background, selection and plain
 * text; a check-box cell gets a tick or cross picture instead of text; text that looks like rich
 * text is rendered from an InlineTextDocument over the background the style drew. initStyleOption
 * supplies the grid's alignment, alternating band colours and no focus state, and paint runs it on
 * its own copy of the option.
 */
#include "ReviewGridDelegate.h"

#include "Glyphs.h"
#include "InlineTextDocument.h"
#include "ReviewGrid.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>

ReviewGridDelegate::ReviewGridDelegate(ReviewGrid *grid)
    : QStyledItemDelegate(grid),
      m_grid(grid)
{
}

void ReviewGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The grid counts the heading as row 0, hence row + 1.
    option->displayAlignment = m_grid->cellAlignment(index.row() + 1, index.column());
    option->state &= ~QStyle::State_HasFocus;   // the selected row is the only mark
    const QPalette &pal = m_grid->palette();
    // Each band's text in the colour that goes with its background.
    const bool tooltipBand = index.row() % 2 == 0;
    option->backgroundBrush = pal.brush(tooltipBand ? QPalette::ToolTipBase : QPalette::Base);
    option->palette.setColor(QPalette::Text, pal.color(tooltipBand ? QPalette::ToolTipText : QPalette::Text));
    // A check-box cell loses its text, so the style draws none beneath the picture.
    if (index.data(ReviewGrid::CheckBoxRole).isValid()) {
        option->text.clear();
        option->features &= ~QStyleOptionViewItem::HasDisplay;
    }
}

void ReviewGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    const QVariant check = index.data(ReviewGrid::CheckBoxRole);
    // Check-box cells are never treated as rich text; the text is saved before clearing so the
    // document can still render it.
    const bool richText = !check.isValid() && Qt::mightBeRichText(opt.text);
    const QString text = opt.text;
    if (richText) {
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasDisplay;
    }
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect cell = opt.rect;
    if (check.isValid()) {
        const QPixmap picture = check.toBool() ? Glyphs::tick() : Glyphs::cross();
        const QSize size = picture.deviceIndependentSize().toSize();
        // Example: a 16-pixel picture in a 113-pixel cell lands at left + 48 when centred and at
        // right - 17 when right-aligned.
        int x = cell.left() + 2;
        if (opt.displayAlignment & Qt::AlignHCenter)
            x = cell.left() + (cell.width() - size.width()) / 2;
        else if (opt.displayAlignment & Qt::AlignRight)
            x = cell.right() - size.width() - 1;
        painter->drawPixmap(x, cell.top() + 1, picture);   // 1 pixel below the top edge
        return;
    }

    if (richText) {
        // Formatted cell text: drawn from the text alone, nothing is loaded.
        InlineTextDocument doc;
        doc.setDefaultFont(opt.font);
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        // The text area is inset by the focus-frame margin plus 1 on each side, and the document
        // is placed in it by hand because the style's alignment does not reach it. Example: a
        // 20-pixel area and a 14-pixel document centred give y = top + 3.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
        const QSizeF size = doc.size();
        qreal x = textRect.left();
        if (opt.displayAlignment & Qt::AlignHCenter)
            x += (textRect.width() - size.width()) / 2;
        else if (opt.displayAlignment & Qt::AlignRight)
            x += textRect.width() - size.width();
        qreal y = textRect.top();
        if (opt.displayAlignment & Qt::AlignVCenter)
            y += (textRect.height() - size.height()) / 2;
        else if (opt.displayAlignment & Qt::AlignBottom)
            y += textRect.height() - size.height();

        QAbstractTextDocumentLayout::PaintContext context;
        const bool selected = opt.state & QStyle::State_Selected;
        context.palette = opt.palette;
        // A selected row draws formatted text in the highlighted-text colour, matching the plain
        // cells.
        context.palette.setColor(QPalette::Text,
                                 opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->save();
        painter->setClipRect(textRect);
        painter->translate(x, y);
        doc.documentLayout()->draw(painter, context);
        painter->restore();
    }
}

QWidget *ReviewGridDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return nullptr;   // the grid is never edited
}
