#include "ReviewGridItem.h"

#include "ReviewGrid.h"

ReviewGridItem::ReviewGridItem(const QString &text)
    : QTableWidgetItem(text, QTableWidgetItem::UserType)
{
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);   // never editable
}

QTableWidgetItem *ReviewGridItem::clone() const
{
    return new ReviewGridItem(*this);
}

bool ReviewGridItem::operator<(const QTableWidgetItem &other) const
{
    const auto *grid = qobject_cast<const ReviewGrid *>(tableWidget());
    switch (grid ? grid->sortingKind() : Kind::Text) {
    case Kind::CheckBox:
        return data(ReviewGrid::CheckBoxRole).toBool() < other.data(ReviewGrid::CheckBoxRole).toBool();
    case Kind::Number:
        return text().trimmed().toDouble() < other.text().trimmed().toDouble();
    case Kind::Text:
        break;
    }
    return QString::localeAwareCompare(text(), other.text()) < 0;
}
