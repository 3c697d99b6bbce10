#pragma once

#include <QFrame>
#include <QHash>
#include <QPointer>

// A panel whose children are placed at fixed pixel positions; children anchored to the
// right keep their distance from the right edge whenever the panel is resized.
//
// A panel that wraps keeps those places while its shown children all fit in it without
// touching one another; in a narrower panel they flow into further rows instead, so that
// none covers another: each row of the design (children whose places share a height band)
// keeps its left-anchored children at their places while they fit, the right-anchored
// ones at their distances from the right edge on the same row, or on a row of their own
// below where they would meet the others. The panel grows by the rows it adds.
//
// Made focusable (a panel read as one by a screen reader), it draws a focus frame inside its own.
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
    // Where `child` stands by its place and anchoring at the panel's present width, at its
    // present size, whether or not the panel has moved it into another row.
    QRect placedGeometry(QWidget *child) const;

    // Turns wrapping on for a panel `designHeight` high as designed.
    void setWrapping(int designHeight);
    bool isWrapped() const { return m_wrapped; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Place
    {
        QRect rect;               // at the design width (its size: the child's at placing)
        int rightDistance = -1;   // -1: anchored to the left
    };
    void arrange();
    void setHeight(int height);
    void forget(QObject *child);

    QHash<QWidget *, Place> m_places;
    int m_designHeight = -1;   // -1: no wrapping
    bool m_wrapped = false;
    bool m_arranging = false;
    int m_wantedHeight = -1;
    bool m_heightQueued = false;
};
