/*
 * Holds the panel's expanded height in m_height while a collapsed panel shows only the bar.
 * setCollapsed switches the fixed height between bar-plus-frame and m_height. The sizing bar calls
 * dragFinished on release, which turns the drag into a new height and always expands the panel.
 */
#include "SizePanel.h"

#include "SizingBar.h"

#include <QVBoxLayout>

SizePanel::SizePanel(QWidget *parent)
    : QFrame(parent)
{
    // Inner edge raised, outer edge lowered: an etched frame.
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);

    m_bar = new SizingBar(this);
    m_content = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_content, 1);
    setFixedHeight(m_height);
}

void SizePanel::setPanelHeight(int height)
{
    // The floor is the bar plus the frame on both sides, so the bar and the frame always fit.
    m_height = qMax(height, kBarHeight + 2 * frameWidth());
    if (!m_collapsed)
        setFixedHeight(m_height);
}

void SizePanel::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    m_content->setVisible(!collapsed);
    setFixedHeight(collapsed ? kBarHeight + 2 * frameWidth() : m_height);
}

void SizePanel::dragFinished(int dy)
{
    // The bar is the top edge: dragging it up makes the panel taller.
    int height = (m_collapsed ? kBarHeight + 2 * frameWidth() : m_height) - dy;
    if (parentWidget())
        height = qMin(height, parentWidget()->height());
    m_collapsed = false;
    m_content->setVisible(true);
    setPanelHeight(height);
}
