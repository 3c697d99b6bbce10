/*
 * Wraps a table widget as a four-column grid whose rows are counted with the heading as row 0, so
 * every public cell method subtracts one before touching the table's own rows, and checkCell
 * guards them first. Cells are ReviewGridItem objects holding text, an int in the display role, or
 * a bool in CheckBoxRole; the delegate and the header draw them and ask cellAlignment for their
 * placement. A heading click goes through sortByColumn, which records column, order and
 * m_sortingKind before sortItems, because the items' operator< reads that kind back while they are
 * compared. Double clicks, Enter and editor requests go out through the std::function callbacks.
 */
#include "ReviewGrid.h"

#include "ErrorReporter.h"
#include "ReviewGridDelegate.h"
#include "ReviewGridHeader.h"
#include "WinColor.h"

#include <core/KelvoError.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int kColumns = 4;
constexpr int kRowHeight = 20;

// Builds the grid's font at 11 pixels: bold for the heading row, regular for the cells.
QFont tahoma(bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

}   // namespace

ReviewGrid::ReviewGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setHorizontalHeader(new ReviewGridHeader(this));
    // Items the table creates on its own are copies of this prototype, so they carry
    // ReviewGridItem's flags and comparison too.
    setItemPrototype(new ReviewGridItem);
    setItemDelegate(new ReviewGridDelegate(this));
    setColumnCount(kColumns);
    // Every column gets a heading item up front, so cellText and setColumnHeading find one from
    // the start.
    for (int c = 0; c < kColumns; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem);
    // One data row to start, so gridRowCount() is 2 until setGridRowCount changes it.
    setRowCount(1);

    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    // Rows are fixed at kRowHeight, the same height the heading is given below.
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *heading = horizontalHeader();
    heading->setFixedHeight(kRowHeight);
    heading->setSectionResizeMode(QHeaderView::Fixed);
    heading->setSectionResizeMode(1, QHeaderView::Stretch);   // the title takes what the others leave
    heading->setSectionsMovable(false);
    heading->setSectionsClickable(true);
    heading->setHighlightSections(false);
    heading->setStretchLastSection(false);
    heading->setSortIndicatorShown(true);
    // m_sorted is still false here, so no arrow is shown.
    showSortIndicator();
    heading->setFont(tahoma(true));
    setFont(tahoma(false));

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(true);
    setCornerButtonEnabled(false);
    setDragEnabled(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The selected row in its own light blue with black text, focused or not. The bands
    // (tooltip colour first, then the window colour) are the delegate's, so that the
    // space below the last row stays in the window colour.
    QPalette p = palette();
    p.setColor(QPalette::Highlight, winColor(0xEACAB6));
    p.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(p);
    setAlternatingRowColors(false);
    // One colour for the grid lines and for the heading sections' right and bottom borders, so the
    // two sets of lines match.
    const QString silver = winColor(0xC0C0C0).name();
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }"
                                 "QHeaderView::section { border: none; border-right: 1px solid %1;"
                                 " border-bottom: 1px solid %1; background: palette(button); padding: 0 2px; }")
                      .arg(silver));

    // QHeaderView flips its own arrow on each click; a plain click then sorts, which redraws the
    // arrow from the grid's state, while the release ending a double click only restores the
    // arrow, so a double click sorts once.
    connect(heading, &QHeaderView::sectionClicked, this, [this, heading](int col) {
        if (static_cast<ReviewGridHeader *>(heading)->releasingDoubleClick())
            showSortIndicator();   // Qt flipped it on its own
        else
            sortByColumn(col);
    });
    // A heading double click reports row 0, the heading row.
    connect(heading, &QHeaderView::sectionDoubleClicked, this, [this](int col) {
        if (onDblClickCell)
            ErrorReporter::guard([&] { onDblClickCell(0, col); });
    });
    setColumnWidths(kColumnWidths);
}

// Example: four table rows give 5, the heading counted.
int ReviewGrid::gridRowCount() const
{
    return rowCount() + 1;
}

void ReviewGrid::setGridRowCount(int rows)
{
    // Counts below 1 are taken as 1, so setGridRowCount(0) and setGridRowCount(1) both leave no
    // data rows; setGridRowCount(5) leaves four.
    setRowCount(qMax(1, rows) - 1);
}

void ReviewGrid::addRow()
{
    insertRow(rowCount());
}

// Throws KelvoError unless the cell lies in the grid; with headingAllowed false row 0 fails too,
// so numbers and check boxes only go in data rows. Example: in a grid of 4 columns and 3 rows,
// (row 3, col 0) and (row 1, col 4) both throw.
void ReviewGrid::checkCell(int row, int col, bool headingAllowed) const
{
    const bool inside = col >= 0 && col < columnCount() && row >= (headingAllowed ? 0 : 1) && row < gridRowCount();
    if (!inside) {
        throw KelvoError(QStringLiteral("review grid: there is no %1cell at column %2, row %3 "
                                        "(the grid has %4 columns and %5 rows, heading included)")
                             .arg(headingAllowed ? QString() : QStringLiteral("data "))
                             .arg(col)
                             .arg(row)
                             .arg(columnCount())
                             .arg(gridRowCount()));
    }
}

QString ReviewGrid::cellText(int row, int col) const
{
    checkCell(row, col, true);
    // Row 0 reads the heading item; other rows map to table row row - 1, and an empty cell gives
    // an empty string.
    if (row == 0) {
        const QTableWidgetItem *h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *it = item(row - 1, col);
    return it ? it->text() : QString();
}

void ReviewGrid::setCellText(int row, int col, const QString &text)
{
    checkCell(row, col, true);
    if (row == 0) {
        setColumnHeading(col, text);
    } else if (QTableWidgetItem *it = item(row - 1, col)) {
        it->setText(text);
    } else {
        // A new cell gets its text before it joins the table: one change for the model, not two
        // (a test of thousands of questions fills thousands of rows at its start).
        setItem(row - 1, col, new ReviewGridItem(text));
    }
}

// Stores the int itself in the display role, not its text, so cellNumber, rowOfNumber and numeric
// sorting see it as a number; an existing cell keeps its other data, such as a check box.
void ReviewGrid::setCellNumber(int row, int col, int number)
{
    checkCell(row, col, false);
    if (QTableWidgetItem *it = item(row - 1, col)) {
        it->setData(Qt::DisplayRole, number);
        return;
    }
    auto *it = new ReviewGridItem;
    it->setData(Qt::DisplayRole, number);
    setItem(row - 1, col, it);
}

std::optional<int> ReviewGrid::cellNumber(int row, int col) const
{
    checkCell(row, col, false);
    const QTableWidgetItem *it = item(row - 1, col);
    if (!it)
        return std::nullopt;
    const QVariant value = it->data(Qt::DisplayRole);
    // Only an int stored by setCellNumber counts: a cell given the text "12" yields nothing.
    if (value.typeId() != QMetaType::Int)
        return std::nullopt;
    return value.toInt();
}

// Sets the state and the matching screen-reader text together, so the two always agree.
void ReviewGrid::setCheckBox(QTableWidgetItem *item, bool state)
{
    item->setData(CheckBoxRole, state);
    item->setData(Qt::AccessibleTextRole, state ? m_checkOnText : m_checkOffText);
}

void ReviewGrid::addCheckBox(int row, int col, bool state)
{
    checkCell(row, col, false);
    if (QTableWidgetItem *it = item(row - 1, col)) {
        setCheckBox(it, state);
        return;
    }
    auto *it = new ReviewGridItem;
    setCheckBox(it, state);
    setItem(row - 1, col, it);
}

bool ReviewGrid::hasCheckBox(int row, int col) const
{
    // Unlike its neighbours it never throws: outside the data rows, row 0 included, it answers
    // false.
    if (row < 1 || row >= gridRowCount() || col < 0 || col >= columnCount())
        return false;
    const QTableWidgetItem *it = item(row - 1, col);
    return it && it->data(CheckBoxRole).isValid();
}

void ReviewGrid::setCheckBoxState(int row, int col, bool state)
{
    // Row 0 passes this check, but hasCheckBox is false there, so a heading is left alone just
    // like a data cell without a check box.
    checkCell(row, col, true);
    if (hasCheckBox(row, col))
        setCheckBox(item(row - 1, col), state);
}

bool ReviewGrid::checkBoxState(int row, int col) const
{
    checkCell(row, col, true);
    // A heading or a cell without a check box reads as false rather than throwing.
    return hasCheckBox(row, col) && item(row - 1, col)->data(CheckBoxRole).toBool();
}

void ReviewGrid::setCheckBoxAccessibleTexts(const QString &on, const QString &off)
{
    m_checkOnText = on;
    m_checkOffText = off;
    // Only cells already holding a check box are rewritten, so their spoken texts follow the new
    // words; later ones get them through setCheckBox.
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem *it = item(r, c);
            if (it && it->data(CheckBoxRole).isValid())
                setCheckBox(it, it->data(CheckBoxRole).toBool());
        }
    }
}

void ReviewGrid::setColumnHeading(int col, const QString &heading)
{
    checkCell(0, col, true);
    QTableWidgetItem *h = horizontalHeaderItem(col);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(col, h);
    }
    h->setText(heading);
}

void ReviewGrid::setColumnWidths(const QList<int> &widths)
{
    // Widths past the last column are ignored, and columns past the last width keep their current
    // width.
    for (int c = 0; c < widths.size() && c < columnCount(); ++c)
        setColumnWidth(c, widths.at(c));
}

Qt::Alignment ReviewGrid::cellAlignment(int row, int col) const
{
    Qt::Alignment h = Qt::AlignLeft;
    Qt::Alignment v = Qt::AlignVCenter;
    if (onGetAlignment)
        ErrorReporter::guard([&] { onGetAlignment(row, col, h, v); });   // asked while painting
    // Each part is masked to its own axis, so a vertical flag put in hAlign, or a horizontal one
    // in vAlign, is dropped.
    return (h & Qt::AlignHorizontal_Mask) | (v & Qt::AlignVertical_Mask);
}

// Decides how operator< compares this column: CheckBox when every data row has a check-box cell,
// else Number when each cell is an int or text that reads as a number after trimming, else Text. A
// missing cell spoils both and gives Text. Example: 7 as an int, " 10 " and "3" give Number and
// sort as 3, 7, 10 instead of the text order "10", "3", "7".
ReviewGridItem::Kind ReviewGrid::sortKind(int col) const
{
    bool allChecks = true;
    bool allNumbers = true;
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem *it = item(r, col);
        if (!it || !it->data(CheckBoxRole).isValid())
            allChecks = false;
        bool isNumber = it && it->data(Qt::DisplayRole).typeId() == QMetaType::Int;
        if (it && !isNumber)
            it->text().trimmed().toDouble(&isNumber);   // digits written as text sort as numbers too
        if (!isNumber)
            allNumbers = false;
    }
    if (allChecks)
        return ReviewGridItem::Kind::CheckBox;
    return allNumbers ? ReviewGridItem::Kind::Number : ReviewGridItem::Kind::Text;
}

void ReviewGrid::showSortIndicator()
{
    // Section -1 shows no arrow: rows as filled are in no column's order that a learner chose.
    horizontalHeader()->setSortIndicator(m_sorted ? m_sortColumn : -1, m_sortOrder);
}

void ReviewGrid::resetSorting()
{
    m_sortColumn = 1;
    m_sortOrder = Qt::AscendingOrder;
    m_sorted = false;
    showSortIndicator();
}

int ReviewGrid::rowOfNumber(int col, int number) const
{
    // Scans the table rows in their current order and returns the program row (table row + 1) of
    // the first int match; digits stored as text never match.
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem *it = item(r, col);
        if (it && it->data(Qt::DisplayRole).typeId() == QMetaType::Int && it->data(Qt::DisplayRole).toInt() == number)
            return r + 1;
    }
    return -1;
}

void ReviewGrid::sortByColumn(int col)
{
    // Fewer than two data rows, or a column outside the grid, leaves the sort state untouched and
    // only redraws the arrow, overriding the one QHeaderView drew on the click.
    if (col < 0 || col >= columnCount() || rowCount() < 2) {
        showSortIndicator();   // nothing to sort
        return;
    }
    // Example: with column 1 ascending, a click on 1 gives descending; a click on 2 after that
    // gives column 2 ascending.
    if (col == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortColumn = col;
    m_sorted = true;
    showSortIndicator();

    // Whole rows move, the current one with them; rows of equal keys keep their order.
    m_sortingKind = sortKind(col);
    // Gaps are filled only after sortKind has judged the column, so a column with gaps still sorts
    // as Text.
    for (int r = 0; r < rowCount(); ++r) {
        if (!item(r, col))
            setItem(r, col, new ReviewGridItem);   // an empty cell sorts as empty text
    }
    // m_sortingKind must already be set here, because each ReviewGridItem::operator< reads it from
    // the grid during the sort.
    sortItems(col, m_sortOrder);
}

bool ReviewGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    Q_UNUSED(trigger);
    Q_UNUSED(event);
    if (index.isValid() && onGetEditorType) {
        EditorKind kind = EditorKind::Default;
        // The callback gets the program row, index row + 1, like every other callback.
        ErrorReporter::guard([&] { onGetEditorType(index.row() + 1, index.column(), kind); });
    }
    return false;   // the grid allows no editing, whatever the answer
}

void ReviewGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Row and column are taken before the base handler runs; off any cell the row is -1 and the
    // column comes from x alone, itself -1 past the last column.
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const int row = index.isValid() ? index.row() + 1 : -1;
    const int col = index.isValid() ? index.column() : columnAt(pos.x());
    QTableWidget::mouseDoubleClickEvent(event);
    if (onDblClickCell)
        ErrorReporter::guard([&] { onDblClickCell(row, col); });
}

void ReviewGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter or Return on a current row is consumed here even without a callback and reports that
    // row with column 0; with no current row the key goes to the base handler.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        event->accept();
        if (onDblClickCell) {
            const int row = currentRow() + 1;
            ErrorReporter::guard([&] { onDblClickCell(row, 0); });
        }
        return;
    }
    QTableWidget::keyPressEvent(event);
}
