#include "AnchorPanel.h"

#include <QResizeEvent>

AnchorPanel::AnchorPanel(QWidget *parent)
    : QFrame(parent)
{
}

void AnchorPanel::place(QWidget *child, const QRect &geometry, int designWidth, bool rightAnchored)
{
    if (child->parentWidget() != this)
        child->setParent(this);
    if (!rightAnchored) {
        m_rightDistance.remove(child);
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
