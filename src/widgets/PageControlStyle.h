#pragma once

#include <QColor>
#include <QProxyStyle>

// The look of a PageControl's pane: a page area framed in one colour, 2 pixels in from each
// edge, right below the tab strip. A style of the page control alone (a style sheet would
// reach the pages too and cut their font off from the window's).
class PageControlStyle : public QProxyStyle
{
    Q_OBJECT
public:
    PageControlStyle(const QColor &background, const QColor &frame);

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;

    static constexpr int kFrameWidth = 2;

private:
    QColor m_background;
    QColor m_frame;
};
