#pragma once

#include <QToolButton>
#include <functional>

// An item of a group: a flat, focusable button with a caption and a Tag. A click (mouse,
// Space or Enter) calls onClick with the item itself as the sender.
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
    void paintEvent(QPaintEvent *event) override;   // flat row, caption left-aligned

private:
    int m_tag = 0;
};
