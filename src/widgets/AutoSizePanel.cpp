#include "AutoSizePanel.h"

#include <QWidget>

AutoSizePanel::AutoSizePanel(QWidget *parent)
    : QFrame(parent)
{
}

void AutoSizePanel::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        refreshSize();
}

int AutoSizePanel::contentsHeight() const
{
    int bottom = 0;
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget *child : children) {
        if (child->isWindow() || !child->isVisibleTo(this))
            continue;
        bottom = qMax(bottom, child->geometry().bottom() + 1);
    }
    return bottom + contentsMargins().bottom();
}

void AutoSizePanel::refreshSize()
{
    if (!m_autoSize)
        return;
    // A fixed height, so that a box layout around the panel gives it exactly this.
    setFixedHeight(contentsHeight());
    update();
}
