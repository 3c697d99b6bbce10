#pragma once

#include <QStyledItemDelegate>

class ReviewGrid;

// Draws the data cells of the review grid: the cell's alignment from the grid, the
// check-box pictures, formatted titles, no focus frame; opens no editor.
class ReviewGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ReviewGridDelegate(ReviewGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    ReviewGrid *m_grid;
};
