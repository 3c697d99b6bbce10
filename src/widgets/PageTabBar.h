#pragma once

#include <QTabBar>

class PageControl;

// The tab bar of a PageControl. Every way the user has of selecting a tab on the bar
// (mouse, arrow keys, Home/End, mnemonics, wheel) is routed to the page control, so
// that its changing guard runs before the switch and may veto it.
class PageTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit PageTabBar(PageControl *owner);

    // The next enabled tab from `from` in direction `step` (+1/-1), wrapping; -1 if none.
    int nextEnabledTab(int from, int step, bool wrap) const;

    // Every tab is as high as the strip: 19 pixels.
    static constexpr int kTabHeight = 19;

protected:
    QSize tabSizeHint(int index) const override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void requestTab(int index);
    PageControl *m_owner;
};
