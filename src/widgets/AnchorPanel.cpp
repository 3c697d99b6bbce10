#include "AnchorPanel.h"

#include <QEvent>
#include <QResizeEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace {
constexpr int kMargin = 4;   // kept free at the edges and between commands when rows flow
}

AnchorPanel::AnchorPanel(QWidget *parent)
    : QFrame(parent)
{
}

AnchorPanel::~AnchorPanel()
{
    // QWidget's destructor deletes the children after this object's members are gone: their
    // destroyed() signals must not reach the handler that edits the map any more.
    for (auto it = m_places.cbegin(); it != m_places.cend(); ++it) {
        disconnect(it.key(), &QObject::destroyed, this, nullptr);
        it.key()->removeEventFilter(this);
    }
}

void AnchorPanel::forget(QObject *child)
{
    m_places.remove(static_cast<QWidget *>(child));
}

void AnchorPanel::place(QWidget *child, const QRect &geometry, int designWidth, bool rightAnchored)
{
    if (child->parentWidget() != this)
        child->setParent(this);
    if (!m_places.contains(child)) {
        connect(child, &QObject::destroyed, this, [this](QObject *gone) { forget(gone); });
        child->installEventFilter(this);   // shown or hidden: the rows may change
    }
    Place p;
    p.rect = geometry;
    if (rightAnchored) {
        p.rightDistance = designWidth - geometry.right() - 1;
        p.rect.moveLeft(width() - p.rightDistance - geometry.width());
    }
    m_places.insert(child, p);
    child->setGeometry(p.rect);
    arrange();
}

int AnchorPanel::rightDistance(QWidget *child) const
{
    return m_places.value(child).rightDistance;
}

QRect AnchorPanel::placedGeometry(QWidget *child) const
{
    const auto it = m_places.constFind(child);
    if (it == m_places.cend())
        return child->geometry();
    // The child's own size (a label sized to its text), at its place.
    QRect g(it->rect.topLeft(), child->size());
    if (it->rightDistance >= 0)
        g.moveLeft(width() - it->rightDistance - g.width());
    return g;
}

void AnchorPanel::setWrapping(int designHeight)
{
    m_designHeight = designHeight;
    arrange();
}

void AnchorPanel::setHeight(int height)
{
    // Arranging runs inside the layout's pass, which would lose a change of size made now:
    // the new height goes to the layout after it.
    m_wantedHeight = height;
    if (m_heightQueued || (height == maximumHeight() && height == minimumHeight()))
        return;
    m_heightQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_heightQueued = false;
            setFixedHeight(m_wantedHeight);
        },
        Qt::QueuedConnection);
}

void AnchorPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    arrange();
}

void AnchorPanel::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    arrange();
}

bool AnchorPanel::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        && m_places.contains(static_cast<QWidget *>(watched)))
        arrange();
    return QFrame::eventFilter(watched, event);
}

void AnchorPanel::arrange()
{
    if (m_arranging)
        return;
    m_arranging = true;
    struct Item
    {
        QWidget *widget;
        QRect placed;   // by place and anchoring at the present width
        bool right;
    };
    QList<Item> items;
    for (auto it = m_places.cbegin(); it != m_places.cend(); ++it)
        items.append({it.key(), placedGeometry(it.key()), it->rightDistance >= 0});

    // Children that share one place (a command and its stand-in) never show together.
    const auto fits = [this](const QList<Item> &shown) {
        for (int i = 0; i < shown.size(); ++i) {
            const QRect &a = shown[i].placed;
            if (a.left() < 0 || a.right() >= width())
                return false;
            for (int j = i + 1; j < shown.size(); ++j)
                if (a != shown[j].placed && a.intersects(shown[j].placed))
                    return false;
        }
        return true;
    };
    QList<Item> shown;
    for (const Item &item : items)
        if (!item.widget->isHidden())
            shown.append(item);

    // Until it is shown the panel's width is not its own yet: the design's places stand.
    m_wrapped = m_designHeight >= 0 && isVisible() && !fits(shown);
    if (!m_wrapped) {
        for (const Item &item : items)
            item.widget->move(item.placed.topLeft());
        if (m_designHeight >= 0)
            setHeight(m_designHeight);
        m_arranging = false;
        return;
    }

    // Rows of the design: children whose places share a height band, top to bottom; in a
    // band, left to right.
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.placed.top() < b.placed.top(); });
    int added = 0;   // height of the rows added so far
    for (int first = 0; first < items.size();) {
        int bandTop = items[first].placed.top();
        int bandBottom = items[first].placed.bottom();
        int last = first + 1;
        while (last < items.size() && items[last].placed.top() <= bandBottom) {
            bandBottom = std::max(bandBottom, items[last].placed.bottom());
            ++last;
        }
        std::sort(items.begin() + first, items.begin() + last,
                  [](const Item &a, const Item &b) { return a.placed.left() < b.placed.left(); });
        const int pitch = bandBottom - bandTop + 1 + kMargin;
        const auto onRow = [&](const Item &item, int row) { return item.placed.translated(0, added + row * pitch); };
        int row = 0;
        QList<QRect> taken;
        // Left-anchored children at their places while they fit; from the first that does
        // not, they follow one another on new rows, as far apart as their places are.
        bool flowing = false;
        int x = 0;
        int previousRight = 0;   // of the previous child's place
        for (int i = first; i < last; ++i) {
            const Item &item = items[i];
            if (item.right || item.widget->isHidden())
                continue;
            QRect g = onRow(item, row);
            if (flowing)
                g.moveLeft(x + std::max(0, item.placed.left() - previousRight - 1));
            if (g.right() >= width() - kMargin && g.left() > kMargin) {
                ++row;
                flowing = true;
                g = onRow(item, row);
                g.moveLeft(kMargin);
            }
            item.widget->setGeometry(g);
            taken.append(g);
            x = g.right() + 1;
            previousRight = item.placed.right();
        }
        // Right-anchored children at their distances from the right edge, on the last row
        // while none of them meets a child there, else together on a row of their own.
        QList<Item> rights;
        for (int i = first; i < last; ++i)
            if (items[i].right && !items[i].widget->isHidden())
                rights.append(items[i]);
        std::sort(rights.begin(), rights.end(),
                  [](const Item &a, const Item &b) { return a.placed.right() > b.placed.right(); });
        const bool meets = std::any_of(rights.cbegin(), rights.cend(), [&](const Item &item) {
            const QRect g = onRow(item, row).adjusted(-kMargin, 0, kMargin, 0);
            return std::any_of(taken.cbegin(), taken.cend(), [&](const QRect &t) { return t.intersects(g); });
        });
        if (meets && !rights.isEmpty())
            ++row;
        // Too narrow for the group itself: from the first that would cross the left edge,
        // on a further row, flush right.
        int rightEdge = width();
        for (const Item &item : rights) {
            QRect g = onRow(item, row);
            if (g.right() >= rightEdge)
                g.moveRight(rightEdge - 1);
            if (g.left() < kMargin) {
                ++row;
                g = onRow(item, row);
                g.moveRight(width() - kMargin - 1);
                if (g.left() < 0)
                    g.moveLeft(0);
            }
            item.widget->setGeometry(g);
            rightEdge = g.left() - 1;
        }
        // Children that share a place go where the first of them went.
        for (int i = first; i < last; ++i) {
            const Item &item = items[i];
            if (!item.widget->isHidden())
                continue;
            for (int j = first; j < last; ++j)
                if (j != i && items[j].placed == item.placed && !items[j].widget->isHidden())
                    item.widget->setGeometry(items[j].widget->geometry());
        }
        added += row * pitch;
        first = last;
    }
    setHeight(m_designHeight + added);
    m_arranging = false;
}

void AnchorPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
