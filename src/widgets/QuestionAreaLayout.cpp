/*
 * Stacks up to three items top to bottom in the order they were added (heading, viewer, answer
 * area), each at the full width. heights() decides the split and setGeometry places the items with
 * it, while sizeHint and minimumSize sum the items' heights. The layout owns its items and deletes
 * them when it is destroyed.
 */
#include "QuestionAreaLayout.h"

#include <QWidget>

#include <algorithm>

namespace {
// Indices into m_items: the parts are told apart only by insertion order.
enum Part { Heading = 0, Viewer = 1, Answers = 2 };
}

QuestionAreaLayout::QuestionAreaLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

QuestionAreaLayout::~QuestionAreaLayout()
{
    qDeleteAll(m_items);
}

void QuestionAreaLayout::setAnswerShare(qreal share)
{
    m_share = share;
    // Forces the next layout pass to split the height again with the new share.
    invalidate();
}

void QuestionAreaLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *QuestionAreaLayout::itemAt(int index) const
{
    // QList::value gives nullptr past the end, which is how QLayout learns there are no more
    // items.
    return m_items.value(index);
}

QLayoutItem *QuestionAreaLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int QuestionAreaLayout::count() const
{
    return int(m_items.size());
}

Qt::Orientations QuestionAreaLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

QuestionAreaLayout::Heights QuestionAreaLayout::heights(const QSize &area) const
{
    Heights h;
    const QLayoutItem *heading = part(Heading);
    const QLayoutItem *viewer = part(Viewer);
    const QLayoutItem *answers = part(Answers);
    if (heading && !heading->isEmpty())
        h.heading = heading->hasHeightForWidth() ? heading->heightForWidth(area.width()) : heading->sizeHint().height();
    const int viewerMinimum = viewer && !viewer->isEmpty() ? viewer->minimumSize().height() : 0;
    int wanted = 0;
    int answersMinimum = 0;
    if (answers && !answers->isEmpty()) {
        wanted = answers->sizeHint().height();
        // The minimum never exceeds the hint, so a short answer area never claims more than its
        // contents need.
        answersMinimum = std::min(wanted, answers->minimumSize().height());
    }
    // Example with a heading of 40, share 0.5, answers wanting 300 (minimum 50) and a viewer
    // minimum of 100: in a 400-high area room is 360, answers get 200 and the viewer 160; in a
    // 200-high area room is 160, answers start at 100, drop to 60 so the viewer keeps 100.
    const int room = std::max(0, area.height() - h.heading);
    // As high as its contents, up to its share; the viewer takes the rest...
    h.answers = std::min(wanted, std::max(answersMinimum, int(area.height() * m_share)));
    // ...but keeps its minimum while the answer area can give up height.
    if (room - h.answers < viewerMinimum)
        h.answers = std::max(answersMinimum, room - viewerMinimum);
    // The answers' minimum can exceed what the heading leaves, so the room caps it.
    h.answers = std::min(h.answers, room);
    // The viewer gets what is left, never below zero.
    h.viewer = std::max(0, room - h.answers);
    return h;
}

void QuestionAreaLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const Heights h = heights(area.size());
    int top = area.top();
    const auto place = [&](int index, int height) {
        if (QLayoutItem *item = part(index)) {
            item->setGeometry(QRect(area.left(), top, area.width(), height));
            top += height;
        }
    };
    place(Heading, h.heading);
    place(Viewer, h.viewer);
    place(Answers, h.answers);
}

QSize QuestionAreaLayout::sizeHint() const
{
    QSize size;
    for (const QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        size.setWidth(std::max(size.width(), hint.width()));
        size.setHeight(size.height() + hint.height());
    }
    const QMargins m = contentsMargins();
    return size.grownBy(m);
}

QSize QuestionAreaLayout::minimumSize() const
{
    QSize size(0, 0);
    for (int i = 0; i < count(); ++i) {
        const QLayoutItem *item = part(i);
        if (item->isEmpty())
            continue;
        QSize minimum = item->minimumSize();
        if (i == Answers)
            minimum.setHeight(std::min(minimum.height(), item->sizeHint().height()));
        size.setWidth(std::max(size.width(), minimum.width()));
        size.setHeight(size.height() + minimum.height());
    }
    const QMargins m = contentsMargins();
    return size.grownBy(m);
}
