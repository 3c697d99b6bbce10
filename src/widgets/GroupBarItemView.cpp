#include "GroupBarItemView.h"

#include "GroupBarItem.h"
#include "GroupBarItemDelegate.h"
#include "GroupBarItemModel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

GroupBarItemView::GroupBarItemView(GroupBarItemModel *model, QWidget *parent)
    : QListView(parent),
      m_model(model)
{
    setItemDelegate(new GroupBarItemDelegate(this));
    setModel(model);
    setUniformItemSizes(true);   // one row's height serves for all: no per-item work before the first paint
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAutoScroll(false);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setCursor(Qt::PointingHandCursor);
    // The bar's colour (the window colour) shows through, as on a task list.
    viewport()->setBackgroundRole(QPalette::Base);
    // As tall as its rows, and no wider than the bar gives it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { clickRow(index.row()); });
}

QSize GroupBarItemView::sizeHint() const
{
    return {0, m_model->rowCount() * GroupBarItemDelegate::rowHeight(font())};
}

QSize GroupBarItemView::minimumSizeHint() const
{
    return sizeHint();
}

GroupBarItem *GroupBarItemView::currentItem() const
{
    return m_model->item(currentIndex().row());
}

void GroupBarItemView::setCurrentItem(GroupBarItem *item)
{
    moveTo(m_model->rowOf(item));
}

QRect GroupBarItemView::itemRect(const GroupBarItem *item) const
{
    return visualRect(m_model->index(m_model->rowOf(item)));
}

void GroupBarItemView::moveTo(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Moving the focus selects nothing: only a click does.
    selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
}

void GroupBarItemView::clickRow(int row)
{
    if (GroupBarItem *item = m_model->item(row))
        item->click();
}

QItemSelectionModel::SelectionFlags GroupBarItemView::selectionCommand(const QModelIndex &, const QEvent *) const
{
    // The selection follows clicks (GroupBarItem::click), not the focus or the mouse button.
    return QItemSelectionModel::NoUpdate;
}

void GroupBarItemView::keyPressEvent(QKeyEvent *event)
{
    const int at = currentIndex().row();
    const int last = m_model->rowCount() - 1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->isAutoRepeat() && event->key() == Qt::Key_Space)
            break;
        clickRow(at);
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        moveTo(qMax(at - 1, 0));
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        moveTo(qMin(at + 1, last));
        break;
    case Qt::Key_Home:
        moveTo(0);
        break;
    case Qt::Key_End:
        moveTo(last);
        break;
    default:
        // Everything else (Page Up, letters...) is the bar's or the window's.
        event->ignore();
        return;
    }
    event->accept();
}

void GroupBarItemView::setPressedRow(int row)
{
    if (row == m_pressedRow)
        return;
    const int before = m_pressedRow;
    m_pressedRow = row;
    update(m_model->index(before));
    update(m_model->index(row));
}

void GroupBarItemView::mousePressEvent(QMouseEvent *event)
{
    QListView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        setPressedRow(indexAt(event->position().toPoint()).row());
}

void GroupBarItemView::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton) {
        // Shown pressed only while the mouse is still over the item it went down on.
        const int under = indexAt(event->position().toPoint()).row();
        if (m_pressedRow >= 0 && under != m_pressedRow)
            setPressedRow(-1);
    }
}

void GroupBarItemView::mouseReleaseEvent(QMouseEvent *event)
{
    setPressedRow(-1);
    QListView::mouseReleaseEvent(event);
}

void GroupBarItemView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    if (!currentIndex().isValid())
        moveTo(0);
    revealCurrent();
}

void GroupBarItemView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    revealCurrent();
}

void GroupBarItemView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QListView::rowsInserted(parent, start, end);
    updateGeometry();   // taller by the new rows; one layout pass for many inserts
}

void GroupBarItemView::revealCurrent()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget())
            continue;
        const QRect rect = visualRect(current);
        const QPoint centre = viewport()->mapTo(area->widget(), rect.center());
        // Only up and down: the content is no wider than the viewport.
        area->ensureVisible(0, centre.y(), 0, rect.height() / 2 + 1);
        return;
    }
}
