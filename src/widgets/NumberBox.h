#pragma once

#include <QColor>
#include <QSpinBox>

// An up/down integer box. The value always stays between minimum and maximum (a value
// set outside the range becomes the nearest bound). Made read-only (setReadOnly), it
// refuses every change by the user (buttons, keys, wheel, typing) while the program can
// still set it. Tag carries an integer for its owner.
class NumberBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit NumberBox(QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setColor(const QColor &color);   // background of the edit field
    QColor color() const { return m_color; }

signals:
    // Enter in the box, after the typed value has been taken.
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_tag = 0;
    QColor m_color;
};
