#pragma once

#include <QAbstractListModel>

#include <memory>
#include <vector>

class GroupBarItem;

// The items of a group as a list model: one row per item, in the order they were added.
// It owns the items.
class GroupBarItemModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit GroupBarItemModel(QObject *parent = nullptr);
    ~GroupBarItemModel() override;

    // Appends the items at the end, in their order, as one change of the model.
    void append(std::vector<std::unique_ptr<GroupBarItem>> items);
    GroupBarItem *item(int row) const;
    int rowOf(const GroupBarItem *item) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<std::unique_ptr<GroupBarItem>> m_items;
};
