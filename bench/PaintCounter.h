#pragma once

#include <QObject>

class QWidget;

// Counts the paint events a widget receives, so that a timed move can prove it included
// the frame it caused.
class PaintCounter : public QObject
{
    Q_OBJECT
public:
    explicit PaintCounter(QWidget *widget);
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_count = 0;
};
