#pragma once

#include <QColor>
#include <QSpinBox>
#include <functional>

// An up/down integer box. The value always stays between minimum and maximum (a value
// set outside the range becomes the nearest bound). Every change of the value, by the
// program (setValue) or by the user (buttons, keys, wheel, typing), first asks onChanging
// and is dropped when it clears allowChange. Tag carries an integer for its owner.
class NumberBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit NumberBox(QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setColor(const QColor &color);   // background of the edit field
    QColor color() const { return m_color; }

    std::function<void(int newValue, bool &allowChange)> onChanging;

    // The program's way to change the value: clamped into the range, then asked for.
    // (Calls through a QSpinBox pointer are caught afterwards and reverted on a veto.)
    void setValue(int value);
    void stepBy(int steps) override;   // buttons, arrow and page keys, wheel

signals:
    // Enter in the box, after the typed value has been taken.
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool askChanging(int newValue, bool fromUser);
    void checkChange(int newValue);
    int m_tag = 0;
    int m_accepted = 0;
    bool m_reverting = false;
    QColor m_color;
};
