#pragma once

#include <QString>

#include <functional>

class GroupBarGroup;

// An item of a group: a caption and a Tag, and what a click on it does. Items are plain
// values owned by their group; the group's one view paints them, so that an item costs
// nothing until it scrolls into view. A click (mouse, Space or Enter on the focused item,
// or click()) selects the item and calls onClick with the item itself as the sender.
class GroupBarItem
{
public:
    GroupBarItem(GroupBarGroup *group, const QString &caption)
        : m_group(group),
          m_caption(caption)
    {
    }
    GroupBarItem(const GroupBarItem &) = delete;
    GroupBarItem &operator=(const GroupBarItem &) = delete;

    QString caption() const { return m_caption; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    GroupBarGroup *group() const { return m_group; }

    std::function<void(GroupBarItem *sender)> onClick;

    // What a click does: the item becomes the group's selected item, then onClick runs
    // (inside the error boundary).
    void click();

private:
    GroupBarGroup *m_group;
    QString m_caption;
    int m_tag = 0;
};
