#pragma once

#include <QColor>
#include <QCheckBox>

// A check box with a Tag, a background colour and a read-only switch: while it is on,
// every change of the checked state, by the program or by the user, is ignored.
class OptionCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit OptionCheckBox(QWidget *parent = nullptr);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    QSize sizeHint() const override;
    void setHotTrack(bool on) { m_hotTrack = on; }
    bool hotTrack() const { return m_hotTrack; }

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    // The caption as text: CR LF or a lone CR breaks the line, "&" shows as it is.
    void initStyleOption(QStyleOptionButton *option) const override;

private:
    void onToggled(bool checked);
    bool m_readOnly = false;
    bool m_reverting = false;
    bool m_hotTrack = false;
    int m_tag = 0;
    QColor m_color;
};
