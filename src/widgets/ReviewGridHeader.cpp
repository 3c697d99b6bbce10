/*
 * Draws the grid's heading row with alignment from ReviewGrid::cellAlignment(0, col) and keeps a
 * heading's text clear of the sort arrow by left-aligning and eliding it. headingTextRect and
 * sortArrowRect rebuild the same style option the painting uses, so they report where things are
 * drawn. The double-click and release handlers share two flags, letting the grid's sectionClicked
 * handler recognise the release that ends a double click.
 */
#include "ReviewGridHeader.h"

#include "ReviewGrid.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionHeader>

ReviewGridHeader::ReviewGridHeader(ReviewGrid *grid)
    : QHeaderView(Qt::Horizontal, grid),
      m_grid(grid)
{
}

void ReviewGridHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->textAlignment = m_grid->cellAlignment(0, logicalIndex);
    fitTextBesideArrow(option, sectionRect(logicalIndex));
}

QRect ReviewGridHeader::sectionRect(int logicalIndex) const
{
    // Viewport coordinates, spanning the header's full height.
    return QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
}

void ReviewGridHeader::fitTextBesideArrow(QStyleOptionHeader *option, const QRect &section) const
{
    // The style puts the arrow at the section's right end and the text where its alignment
    // says, over the arrow if the section is narrow ("Question No" in its 76 pixels). Such
    // a text moves left, and is shortened with "..." if it still does not fit.
    if (option->sortIndicator == QStyleOptionHeader::None || !section.isValid())
        return;
    QStyleOptionHeader probe(*option);
    probe.rect = section;
    const QRect arrow = style()->subElementRect(QStyle::SE_HeaderArrow, &probe, this);
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &probe, this);
    if (!arrow.isValid() || !label.isValid())
        return;
    const QFontMetrics metrics(font());
    // Example: a label from x 2 and an arrow from x 60 give room 56; a 70-pixel text that would
    // reach the arrow is moved left and elided to 56 pixels.
    const int room = arrow.left() - 2 - label.left();
    const QRect text = QStyle::alignedRect(layoutDirection(), option->textAlignment,
                                           QSize(metrics.horizontalAdvance(option->text), metrics.height()), label);
    if (text.right() < arrow.left() - 1)
        return;
    option->textAlignment = (option->textAlignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    if (metrics.horizontalAdvance(option->text) > room)
        option->text = metrics.elidedText(option->text, Qt::ElideRight, qMax(0, room));
}

QRect ReviewGridHeader::headingTextRect(int logicalIndex) const
{
    QStyleOptionHeader option;
    // The same option as painting, so the rectangle reflects any moving or shortening done by
    // fitTextBesideArrow.
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = sectionRect(logicalIndex);
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    const QFontMetrics metrics(font());
    return QStyle::alignedRect(layoutDirection(), option.textAlignment,
                               QSize(metrics.horizontalAdvance(option.text), metrics.height()), label);
}

QRect ReviewGridHeader::sortArrowRect(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = sectionRect(logicalIndex);
    if (option.sortIndicator == QStyleOptionHeader::None)
        return QRect();
    return style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
}

void ReviewGridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_doubleClicked = true;
    QHeaderView::mouseDoubleClickEvent(event);
}

void ReviewGridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is true only while the base handler runs, which is when it emits sectionClicked; it
    // is cleared before and after, so a later single click reads false.
    m_releasingDoubleClick = m_doubleClicked;
    m_doubleClicked = false;
    QHeaderView::mouseReleaseEvent(event);
    m_releasingDoubleClick = false;
}
