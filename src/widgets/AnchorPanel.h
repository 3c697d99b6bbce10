#pragma once

#include <QFrame>
#include <QHash>
#include <QPointer>

// A panel whose children are placed at fixed pixel positions; children anchored to the
// right keep their distance from the right edge whenever the panel is resized. Made
// focusable (a panel read as one by a screen reader), it draws a focus frame inside its own.
class AnchorPanel : public QFrame
{
    Q_OBJECT
public:
    explicit AnchorPanel(QWidget *parent = nullptr);
    ~AnchorPanel() override;

    // Places `child` at `geometry` relative to a panel `designWidth` wide; with rightAnchored
    // the distance designWidth - geometry.right() - 1 is kept from the right edge.
    void place(QWidget *child, const QRect &geometry, int designWidth, bool rightAnchored);
    int rightDistance(QWidget *child) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QHash<QWidget *, int> m_rightDistance;
};
