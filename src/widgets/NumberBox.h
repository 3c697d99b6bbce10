#pragma once

#include <QColor>
#include <QSpinBox>

#include <optional>

// An up/down integer box. The value always stays between minimum and maximum (a value
// set outside the range becomes the nearest bound). Made read-only (setReadOnly), it
// refuses every change by the user (buttons, keys, wheel, typing) while the program can
// still set it. Tag carries an integer for its owner.
//
// The mouse wheel changes the value only while the box has the focus; over a box without
// it the wheel goes on to the panel behind, which scrolls.
class NumberBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit NumberBox(QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setColor(const QColor &color);   // background of the edit field
    QColor color() const { return m_color; }

    // With this on, any number can be typed, also one outside the range ("9999" stays as it
    // is typed). When such a number is taken (Enter, or the focus leaving the box), the box
    // refuses it: it shows the nearest bound instead and emits outOfRange; Enter then does
    // nothing more. An empty box is refused the same way and shows its last value again.
    // Without it, Qt's own rules keep the typing inside the range.
    void setRefusesOutOfRange(bool on) { m_refusesOutOfRange = on; }
    // The number as typed, before the box has taken it; nothing when the text holds none.
    std::optional<qint64> typedNumber() const;
    // Refuses a typed number outside the range as described above; false when there is none.
    bool refuseOutOfRange();

    QValidator::State validate(QString &input, int &pos) const override;

signals:
    // Enter in the box, after the typed value has been taken.
    void returnPressed();
    // A typed number outside the range (or no number) was refused; the box now shows the
    // nearest bound (or its last value).
    void outOfRange(const QString &typed);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_tag = 0;
    QColor m_color;
    bool m_refusesOutOfRange = false;
};
