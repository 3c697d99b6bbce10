#pragma once

#include <QStaticText>
#include <QToolButton>
#include <functional>

// An item of a group: a flat, focusable button with a caption and a Tag. A click (mouse,
// Space or Enter) calls onClick with the item itself as the sender. The arrow keys, Home
// and End move the focus between the items of its group, which click nothing; the item
// that has the focus is the group's stop of the Tab key.
class GroupBarItem : public QToolButton
{
    Q_OBJECT
public:
    explicit GroupBarItem(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    std::function<void(GroupBarItem *sender)> onClick;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;   // flat row, caption left-aligned

private:
    QList<GroupBarItem *> siblings() const;   // the items of the group, this one included
    // The caption laid out once in the item's font, for the size hint and every paint after it.
    const QStaticText &captionText() const;
    int m_tag = 0;
    mutable QStaticText m_captionText;
    mutable QFont m_captionFont;
};
