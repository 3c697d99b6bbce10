/*
 * Builds one group of the bar: a bold caption on a gradient, a divider, and one GroupBarItemView
 * that paints every item from a GroupBarItemModel. The group creates the items and hands their
 * ownership to the model in batches. It reads the current and selected items back from the view
 * and its selection model. The view is the group's focus proxy, so focusing the group focuses the
 * list.
 */
#include "GroupBarGroup.h"

#include "GroupBarItem.h"
#include "GroupBarItemModel.h"
#include "GroupBarItemView.h"
#include "RoleAccessible.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

GroupBarGroup::GroupBarGroup(const QString &caption, QWidget *parent)
    : QWidget(parent),
      m_caption(new QLabel(caption, this)),
      m_model(new GroupBarItemModel(this)),
      m_view(nullptr)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The caption band: bold caption on a gradient, as a task list shows it.
    m_caption->setObjectName(QStringLiteral("groupCaption"));
    // Plain text, so any markup in a caption shows as written.
    m_caption->setTextFormat(Qt::PlainText);
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    m_caption->setContentsMargins(8, 4, 8, 4);
    // A long caption is cut rather than making the bar wider than its viewport.
    m_caption->setMinimumWidth(0);
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The gradient runs left to right, from the palette's highlight colour to a lighter shade of
    // it. The colours are read once here, so a later palette change leaves the band as it is.
    const QColor dark = palette().color(QPalette::Highlight);
    const QColor light = dark.lighter(160);
    m_caption->setStyleSheet(
        QStringLiteral("QLabel#groupCaption { color: %1;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %3);"
                       " border-top-left-radius: 3px; border-top-right-radius: 3px; }")
            .arg(palette().color(QPalette::HighlightedText).name(), dark.name(), light.name()));
    outer->addWidget(m_caption);

    // Divider between caption and items.
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    outer->addWidget(divider);

    auto *items = new QWidget(this);
    auto *itemsLayout = new QVBoxLayout(items);
    itemsLayout->setContentsMargins(0, 4, 0, 4);
    itemsLayout->setSpacing(0);
    // m_view stays null until this point, because the view is parented to the items container
    // built just above.
    m_view = new GroupBarItemView(m_model, items);
    m_view->setAccessibleName(caption);
    itemsLayout->addWidget(m_view);
    outer->addWidget(items);
    setFocusProxy(m_view);

    // A reader is told a group with its caption, a divider and a panel, not fillers.
    setAccessibleName(caption);
    RoleAccessible::assign(this, QAccessible::Grouping);
    RoleAccessible::assign(divider, QAccessible::Separator);
    RoleAccessible::assign(items, QAccessible::Pane);
}

GroupBarGroup::~GroupBarGroup() = default;

QString GroupBarGroup::caption() const
{
    return m_caption->text();
}

GroupBarItem *GroupBarGroup::addItem(const QString &caption)
{
    // addItems with one caption returns exactly one pointer, so first() always has an element.
    return addItems({caption}).first();
}

QList<GroupBarItem *> GroupBarGroup::addItems(const QStringList &captions)
{
    // Checked before appending, so only a batch added to an empty group sets the current item.
    const bool wasEmpty = m_model->rowCount() == 0;
    std::vector<std::unique_ptr<GroupBarItem>> items;
    QList<GroupBarItem *> added;
    items.reserve(size_t(captions.size()));
    added.reserve(captions.size());
    // The raw pointers are kept for the caller before the unique_ptrs move into the model.
    for (const QString &caption : captions) {
        items.push_back(std::make_unique<GroupBarItem>(this, caption));
        added << items.back().get();
    }
    m_model->append(std::move(items));
    // The first item is the one focused to begin with.
    if (wasEmpty && !added.isEmpty())
        m_view->setCurrentItem(added.first());
    return added;
}

QList<GroupBarItem *> GroupBarGroup::items() const
{
    QList<GroupBarItem *> all;
    all.reserve(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row)
        all << m_model->item(row);
    return all;
}

int GroupBarGroup::count() const
{
    return m_model->rowCount();
}

GroupBarItem *GroupBarGroup::currentItem() const
{
    return m_view->currentItem();
}

void GroupBarGroup::setCurrentItem(GroupBarItem *item)
{
    m_view->setCurrentItem(item);
}

GroupBarItem *GroupBarGroup::selectedItem() const
{
    // Only the first selected index counts. setSelectedItem's ClearAndSelect leaves one row
    // selected.
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : m_model->item(selected.first().row());
}

void GroupBarGroup::setSelectedItem(GroupBarItem *item)
{
    const int row = m_model->rowOf(item);
    // A negative row from rowOf leaves the selection as it was.
    if (row < 0)
        return;
    m_view->selectionModel()->select(m_model->index(row), QItemSelectionModel::ClearAndSelect);
}
