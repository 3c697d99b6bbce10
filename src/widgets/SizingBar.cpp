/*
 * Draws the sizing bar and turns its mouse events into calls on the owning SizePanel. A press
 * records the global y and whether it landed on the hot spot. A move beyond the platform's drag
 * distance marks a drag. On release, a drag reports its vertical offset to dragFinished, and a
 * click that began and ended on the hot spot toggles the panel's collapsed state.
 */
#include "SizingBar.h"

#include "SizePanel.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kHotSpotWidth = 60;
}

SizingBar::SizingBar(SizePanel *panel)
    : QWidget(panel),
      m_panel(panel)
{
    setFixedHeight(SizePanel::kBarHeight);
    setMouseTracking(true);
    setCursor(Qt::SizeVerCursor);
    setToolTip(QStringLiteral("Drag to resize; click the middle to hide or show"));
}

QSize SizingBar::sizeHint() const
{
    return {kHotSpotWidth * 2, SizePanel::kBarHeight};
}

QRect SizingBar::hotSpot() const
{
    // A 60-pixel strip centred on the bar; on a bar narrower than that its left edge is negative.
    return QRect((width() - kHotSpotWidth) / 2, 0, kHotSpotWidth, height());
}

void SizingBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    // Group-bar look: a soft vertical gradient with a darker hot spot and grip dots.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, pal.color(QPalette::Light));
    g.setColorAt(1, pal.color(QPalette::Button));
    p.fillRect(rect(), g);
    const QRect hot = hotSpot();
    QLinearGradient hg(0, 0, 0, height());
    hg.setColorAt(0, pal.color(QPalette::Midlight));
    hg.setColorAt(1, pal.color(QPalette::Mid));
    p.fillRect(hot, hg);
    p.setPen(pal.color(QPalette::Dark));
    const int cy = height() / 2;
    // Grip dots every 4 pixels, kept inset from both ends of the hot spot.
    for (int x = hot.left() + 6; x < hot.right() - 4; x += 4)
        p.drawPoint(x, cy);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void SizingBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressY = qRound(event->globalPosition().y());
    m_pressedOnHotSpot = hotSpot().contains(event->position().toPoint());
    event->accept();
}

void SizingBar::mouseMoveEvent(QMouseEvent *event)
{
    // Without a press, a move only switches the cursor: a hand over the hot spot and resize arrows
    // elsewhere.
    if (!m_pressed) {
        setCursor(hotSpot().contains(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::SizeVerCursor);
        return;
    }
    const int dy = qRound(event->globalPosition().y()) - m_pressY;
    if (qAbs(dy) >= QApplication::startDragDistance())
        m_dragging = true;
}

void SizingBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    const int dy = qRound(event->globalPosition().y()) - m_pressY;
    // The threshold is checked again on release because a quick drag can end with no move event
    // past it.
    if (qAbs(dy) >= QApplication::startDragDistance())
        m_dragging = true;
    if (m_dragging)
        m_panel->dragFinished(dy);
    else if (m_pressedOnHotSpot && hotSpot().contains(event->position().toPoint()))
        m_panel->setCollapsed(!m_panel->isCollapsed());
    m_dragging = false;
    event->accept();
}
