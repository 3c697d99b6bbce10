#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class GroupBarItem;
class QLabel;
class QVBoxLayout;
class QButtonGroup;

// One group of a GroupBar: a caption band (cannot be collapsed) and its items below,
// in the order they were added. The last clicked item is shown selected.
class GroupBarGroup : public QWidget
{
    Q_OBJECT
public:
    explicit GroupBarGroup(const QString &caption, QWidget *parent = nullptr);

    QString caption() const;
    GroupBarItem *addItem(const QString &caption);   // appended at the end, owned by the group
    QList<GroupBarItem *> items() const { return m_items; }
    int count() const { return m_items.size(); }

private:
    QLabel *m_caption;
    QVBoxLayout *m_itemsLayout;
    QButtonGroup *m_selection;
    QList<GroupBarItem *> m_items;
};
