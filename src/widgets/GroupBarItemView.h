#pragma once

#include <QListView>

class GroupBarItem;
class GroupBarItemModel;

// The one view that shows every item of a group, each row painted only when it is on the
// screen. It is tall enough for all its rows and scrolls with the bar around it. One stop
// of the Tab key: the arrow keys, Home and End move the focus between the items and click
// nothing; Space and Enter click the focused item, and so does the mouse.
class GroupBarItemView : public QListView
{
    Q_OBJECT
public:
    explicit GroupBarItemView(GroupBarItemModel *model, QWidget *parent = nullptr);

    GroupBarItem *currentItem() const;
    void setCurrentItem(GroupBarItem *item);
    // Where the item is drawn, in the viewport's coordinates.
    QRect itemRect(const GroupBarItem *item) const;
    // True while the mouse holds the item at `row` down.
    bool isPressed(int row) const { return row == m_pressedRow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &) override { }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override;

private:
    void moveTo(int row);
    void clickRow(int row);
    // Scrolls the bar around the view so that the focused item is in sight.
    void revealCurrent();
    void setPressedRow(int row);

    GroupBarItemModel *m_model;
    int m_pressedRow = -1;
};
