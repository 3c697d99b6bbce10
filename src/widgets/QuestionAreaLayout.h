#pragma once

#include <QLayout>
#include <QList>

// The question area's three parts, top to bottom: a heading as high as its text needs, a
// viewer that takes what is left, and an answer area at the bottom, as high as its contents
// but no more than a share of the area. Where the area is too small for all three, the
// viewer gives up height first, down to its minimum, and then the answer area, down to its
// own minimum (it scrolls the rest).
class QuestionAreaLayout : public QLayout
{
public:
    explicit QuestionAreaLayout(QWidget *parent = nullptr);
    ~QuestionAreaLayout() override;

    // The answer area's most, as a share of the whole area's height.
    void setAnswerShare(qreal share);
    qreal answerShare() const { return m_share; }

    struct Heights
    {
        int heading = 0;
        int viewer = 0;
        int answers = 0;
    };
    // What each part gets in an area of this size.
    Heights heights(const QSize &area) const;

    // The parts go in as widgets, in the order heading, viewer, answer area.
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    Qt::Orientations expandingDirections() const override;

private:
    QLayoutItem *part(int index) const { return m_items.value(index); }

    QList<QLayoutItem *> m_items;
    qreal m_share = 0.5;
};
