/*
 * Cells of the review grid: selectable, never editable, and ordered for sorting by the kind the
 * owning grid chose for the sorted column.
 */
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

// An int counts as itself; other text is trimmed and parsed, and text that fails counts as 0.
double ReviewGridItem::sortNumber(const QTableWidgetItem &cell)
{
    const QVariant value = cell.data(Qt::DisplayRole);
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    return cell.text().trimmed().toDouble();
}

bool ReviewGridItem::operator<(const QTableWidgetItem &other) const
{
    const auto *grid = qobject_cast<const ReviewGrid *>(tableWidget());
    switch (grid ? grid->sortingKind() : Kind::Text) {
    case Kind::CheckBox:
        // Ascending puts clear boxes before set ones.
        return data(ReviewGrid::CheckBoxRole).toBool() < other.data(ReviewGrid::CheckBoxRole).toBool();
    case Kind::Number:
        return sortNumber(*this) < sortNumber(other);
    case Kind::Text:
        break;
    }
    return QString::localeAwareCompare(text(), other.text()) < 0;
}
