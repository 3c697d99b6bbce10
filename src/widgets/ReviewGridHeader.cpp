#include "ReviewGridHeader.h"

#include "ReviewGrid.h"

#include <QStyleOptionHeader>

ReviewGridHeader::ReviewGridHeader(ReviewGrid *grid)
    : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
}

void ReviewGridHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->textAlignment = m_grid->cellAlignment(0, logicalIndex);
}

void ReviewGridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_doubleClicked = true;
    QHeaderView::mouseDoubleClickEvent(event);
}

void ReviewGridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    m_releasingDoubleClick = m_doubleClicked;
    m_doubleClicked = false;
    QHeaderView::mouseReleaseEvent(event);
    m_releasingDoubleClick = false;
}
