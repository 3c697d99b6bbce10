#pragma once

#include <QScrollArea>
#include <QString>

class GroupBarGroup;

// A task-list style bar of groups; each group has a caption and clickable items.
class GroupBar : public QScrollArea
{
    Q_OBJECT
public:
    explicit GroupBar(QWidget *parent = nullptr);
    GroupBarGroup *addGroup(const QString &caption);   // owned by the bar

private:
    QWidget *m_content;
};
