#include "AnchorPanel.h"

#include <QResizeEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

AnchorPanel::AnchorPanel(QWidget *parent)
    : QFrame(parent)
{
}

AnchorPanel::~AnchorPanel()
{
    // QWidget's destructor deletes the children after this object's members are gone: their
    // destroyed() signals must not reach the handler that edits the map any more.
    for (auto it = m_rightDistance.cbegin(); it != m_rightDistance.cend(); ++it)
        disconnect(it.key(), &QObject::destroyed, this, nullptr);
}

void AnchorPanel::place(QWidget *child, const QRect &geometry, int designWidth, bool rightAnchored)
{
    if (child->parentWidget() != this)
        child->setParent(this);
    if (!rightAnchored) {
        if (m_rightDistance.remove(child))
            disconnect(child, &QObject::destroyed, this, nullptr);
        child->setGeometry(geometry);
        return;
    }
    if (!m_rightDistance.contains(child)) {
        connect(child, &QObject::destroyed, this, [this](QObject *gone) {
            m_rightDistance.remove(static_cast<QWidget *>(gone));
        });
    }
    const int distance = designWidth - geometry.right() - 1;
    m_rightDistance.insert(child, distance);
    QRect g = geometry;
    g.moveLeft(width() - distance - g.width());
    child->setGeometry(g);
}

int AnchorPanel::rightDistance(QWidget *child) const
{
    return m_rightDistance.value(child, -1);
}

void AnchorPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    for (auto it = m_rightDistance.cbegin(); it != m_rightDistance.cend(); ++it) {
        QWidget *child = it.key();
        child->move(width() - it.value() - child->width(), child->y());
    }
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
