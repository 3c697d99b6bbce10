#pragma once

#include <QTableWidgetItem>

// A cell of the review grid. Sorting compares cells by the kind of their column, which the
// grid works out before it sorts: numbers as numbers, check boxes by their state, other
// text as text.
class ReviewGridItem : public QTableWidgetItem
{
public:
    enum class Kind { Text, Number, CheckBox };

    explicit ReviewGridItem(const QString &text = {});

    QTableWidgetItem *clone() const override;
    bool operator<(const QTableWidgetItem &other) const override;

private:
    // A cell's number: the one it holds, or its text read as one.
    static double sortNumber(const QTableWidgetItem &cell);
};
