#pragma once

#include <QStyledItemDelegate>

// Paints one item of a group as a flat task-list row: the caption left-aligned, the
// selected item filled with the highlight, the hovered one underlined, the pressed one
// shaded, the focused one framed.
class GroupBarItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kIndent = 12;   // caption inset from the group's left edge
    static constexpr int kRowPadding = 3;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The height of every row in `font`.
    static int rowHeight(const QFont &font);
};
