#pragma once

#include <QLabel>

// The heading of the shown question: its text, focusable, with a focus frame. The window
// gives it the focus after every question it shows, so that a screen reader reads the
// question first (its accessible name says which question of how many it is) and a
// repeated Space or Enter changes no answer: here both keys do nothing. One Tab goes on to
// the first option.
class QuestionHeading : public QLabel
{
    Q_OBJECT
public:
    explicit QuestionHeading(const QString &text = {}, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
