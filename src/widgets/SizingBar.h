#pragma once

#include <QWidget>

class SizePanel;

// The sizing bar along the top of a SizePanel: a drag changes the panel's height when
// the mouse is released; a click on the hot spot in its middle collapses or restores.
class SizingBar : public QWidget
{
    Q_OBJECT
public:
    explicit SizingBar(SizePanel *panel);

    QRect hotSpot() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SizePanel *m_panel;
    bool m_pressed = false;
    bool m_pressedOnHotSpot = false;
    bool m_dragging = false;
    int m_pressY = 0;
};
