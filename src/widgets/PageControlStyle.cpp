/*
 * Lays out and paints a page control's pane: the tab bar at the top left, the pane directly below
 * it, and the contents inset by kFrameWidth inside a frame of one colour. Both overrides act only
 * on tab-widget geometry and frame primitives and pass everything else to QProxyStyle.
 */
#include "PageControlStyle.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

PageControlStyle::PageControlStyle(const QColor &background, const QColor &frame)
    : m_background(background),
      m_frame(frame)
{
}

QRect PageControlStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame *>(option);
    if (!frame)
        return QProxyStyle::subElementRect(element, option, widget);
    const QRect all = frame->rect;
    const int barHeight = frame->tabBarSize.height();
    switch (element) {
    case SE_TabWidgetTabBar:
        return QRect(all.left(), all.top(), qMin(frame->tabBarSize.width(), all.width()), barHeight);
    case SE_TabWidgetTabPane:
        return all.adjusted(0, barHeight, 0, 0);
    case SE_TabWidgetTabContents:
        // Example: a 300×200 frame with a 19-pixel bar gives contents at (2, 21), 296 wide and 177
        // high.
        return all.adjusted(kFrameWidth, barHeight + kFrameWidth, -kFrameWidth, -kFrameWidth);
    case SE_TabWidgetLeftCorner:
    case SE_TabWidgetRightCorner:
        return {};
    default:
        return QProxyStyle::subElementRect(element, option, widget);
    }
}

void PageControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    if (element == PE_FrameTabWidget) {
        painter->fillRect(option->rect, m_background);
        painter->setPen(m_frame);
        painter->setBrush(Qt::NoBrush);
        // Shrunk by one pixel so that the outline's right and bottom edges fall inside the rect.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        return;
    }
    if (element == PE_FrameTabBarBase)
        return;   // the pane's frame is the base line
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
