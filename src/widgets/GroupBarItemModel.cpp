/*
 * Holds a group's items as a one-column list model that owns them through unique_ptr; append
 * inserts rows in a single begin/end pair, item and rowOf map between rows and pointers, and data
 * serves the caption for the display, accessibility and tooltip roles.
 */
#include "GroupBarItemModel.h"

#include "GroupBarItem.h"

#include <algorithm>

GroupBarItemModel::GroupBarItemModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

GroupBarItemModel::~GroupBarItemModel() = default;

void GroupBarItemModel::append(std::vector<std::unique_ptr<GroupBarItem>> items)
{
    if (items.empty())
        return;
    const int first = int(m_items.size());
    // Example: with 3 items held and 2 appended, rows 3 to 4 are announced before the pointers
    // move in.
    beginInsertRows(QModelIndex(), first, first + int(items.size()) - 1);
    for (auto &item : items)
        m_items.push_back(std::move(item));
    endInsertRows();
}

GroupBarItem *GroupBarItemModel::item(int row) const
{
    // Any out-of-range row, including -1 from an invalid index, yields nullptr.
    return row >= 0 && row < int(m_items.size()) ? m_items[size_t(row)].get() : nullptr;
}

int GroupBarItemModel::rowOf(const GroupBarItem *item) const
{
    const auto it = std::find_if(m_items.cbegin(), m_items.cend(), [item](const auto &p) { return p.get() == item; });
    // A linear search that gives -1 when the pointer is not held.
    return it == m_items.cend() ? -1 : int(it - m_items.cbegin());
}

int GroupBarItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant GroupBarItemModel::data(const QModelIndex &index, int role) const
{
    const GroupBarItem *it = item(index.row());
    if (!it || index.column() != 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:   // the whole name, where the row elides it
        return it->caption();
    case Qt::AccessibleDescriptionRole:
        // A screen reader says what Enter does here: it starts, it does not tick.
        return QStringLiteral("Starts this test");
    default:
        return QVariant();
    }
}

Qt::ItemFlags GroupBarItemModel::flags(const QModelIndex &index) const
{
    // Selectable, so that the last started item is shown selected; never checkable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
