#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class GroupBarItem;
class GroupBarItemModel;
class GroupBarItemView;
class QLabel;

// One group of a GroupBar: a caption band (cannot be collapsed) and its items below,
// in the order they were added. The last clicked item is shown selected. The items are
// values painted by one view, so adding one costs no widget.
class GroupBarGroup : public QWidget
{
    Q_OBJECT
public:
    explicit GroupBarGroup(const QString &caption, QWidget *parent = nullptr);
    ~GroupBarGroup() override;

    QString caption() const;
    GroupBarItem *addItem(const QString &caption);   // appended at the end, owned by the group
    // Many at once, in their order: one change for the view however many there are.
    QList<GroupBarItem *> addItems(const QStringList &captions);
    QList<GroupBarItem *> items() const;
    int count() const;

    // The view that shows the items: the group's one stop of the Tab key.
    GroupBarItemView *view() const { return m_view; }
    // The item that has (or last had) the keyboard focus; null when the group is empty.
    GroupBarItem *currentItem() const;
    void setCurrentItem(GroupBarItem *item);
    // The last clicked item; null before the first click.
    GroupBarItem *selectedItem() const;
    void setSelectedItem(GroupBarItem *item);

private:
    QLabel *m_caption;
    GroupBarItemModel *m_model;
    GroupBarItemView *m_view;
};
