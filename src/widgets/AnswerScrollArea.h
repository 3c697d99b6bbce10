#pragma once

#include <QScrollArea>

// The place of the answer panel: as high as the panel while the layout has room for it,
// otherwise lower, and then it scrolls (vertically only: the panel always has the area's
// width). Whatever control on the panel takes the focus, by Tab, arrow keys or the program,
// is scrolled into view.
class AnswerScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit AnswerScrollArea(QWidget *parent = nullptr);
    ~AnswerScrollArea() override;

    void setPanel(QWidget *panel);

    // The panel's height; at least a couple of option lines, where the panel has them.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followFocus(QWidget *now);

    // Cut when this area is destroyed: its children lose the focus while QWidget's own
    // destructor runs, when this object is no longer an AnswerScrollArea.
    QMetaObject::Connection m_followFocus;
};
