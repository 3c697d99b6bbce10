#pragma once

#include <QHeaderView>

class ReviewGrid;

// The heading row of the review grid; its cells take their alignment from the grid
// (and so from the grid's onGetAlignment), as the data cells do. A double click on a
// heading counts as one click for sorting, not two.
class ReviewGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit ReviewGridHeader(ReviewGrid *grid);

    // True while the release that ends a double click is handled.
    bool releasingDoubleClick() const { return m_releasingDoubleClick; }

    // Where a heading's text and its sort arrow (none: an empty rectangle) are drawn; the
    // text never runs under the arrow.
    QRect headingTextRect(int logicalIndex) const;
    QRect sortArrowRect(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect sectionRect(int logicalIndex) const;
    void fitTextBesideArrow(QStyleOptionHeader *option, const QRect &section) const;
    ReviewGrid *m_grid;
    bool m_doubleClicked = false;
    bool m_releasingDoubleClick = false;
};
