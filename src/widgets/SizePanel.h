#pragma once

#include <QFrame>

class QVBoxLayout;

// The sizable explanation panel: a 7-pixel sizing bar along its top edge. Dragging the bar
// changes the panel's height when the drag ends; a click on the bar's hot spot collapses the
// panel to the bar, a second click restores the previous height. contentArea() holds the rest.
class SizePanel : public QFrame
{
    Q_OBJECT
public:
    explicit SizePanel(QWidget *parent = nullptr);

    QWidget *contentArea() const { return m_content; }
    void setPanelHeight(int height);
    int panelHeight() const { return m_height; }
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    static constexpr int kBarHeight = 7;

    // Used by the sizing bar.
    void dragFinished(int dy);

private:
    QWidget *m_bar;
    QWidget *m_content;
    int m_height = 96;
    bool m_collapsed = false;
};
