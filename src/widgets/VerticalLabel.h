#pragma once

#include <QLabel>

// A label whose caption is turned by 90 degrees to read upwards.
class VerticalLabel : public QLabel
{
    Q_OBJECT
public:
    explicit VerticalLabel(const QString &caption = {}, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
