#pragma once

#include "ReviewGridItem.h"

#include <QTableWidget>

#include <functional>
#include <optional>

// The review grid. Rows are counted as the program sees them: row 0 is the heading row,
// data rows are 1..gridRowCount()-1 (the table widget's rows 0..). Columns from 0.
// Check-box cells hold a picture (green tick set, red cross clear), no text; the user
// cannot change them. A click on a heading sorts the data rows by that column (the order
// starts as if sorted by column 1 ascending, with no arrow shown while the rows stand as
// filled; a click on the sort column reverses, another column starts ascending; numbers
// compare as numbers, check boxes by state, other text as text; needs two data rows). Column 1 stretches to fill the
// client width. A cell may hold a number as its data (setCellNumber), shown as its digits: the program finds its rows
// by that number, whatever order a sort left them in. A cell outside the grid is an error (KelvoError naming column and
// row) for the text, number and check-box operations.
class ReviewGrid : public QTableWidget
{
    Q_OBJECT
public:
    enum class EditorKind { Default, CheckBox };

    explicit ReviewGrid(QWidget *parent = nullptr);

    int gridRowCount() const;                   // heading row included
    void setGridRowCount(int rows);             // heading row included; at least 1
    void addRow();                              // appends one empty data row
    QString cellText(int row, int col) const;   // row 0 gives the heading
    void setCellText(int row, int col, const QString &text);
    void setCellNumber(int row, int col, int number);
    // The number a cell was given by setCellNumber; nothing for a text cell or an empty one.
    std::optional<int> cellNumber(int row, int col) const;
    void addCheckBox(int row, int col, bool state);
    bool hasCheckBox(int row, int col) const;
    void setCheckBoxState(int row, int col, bool state);   // a cell without one is left alone
    bool checkBoxState(int row, int col) const;
    void setColumnHeading(int col, const QString &heading);
    void setColumnWidths(const QList<int> &widths);
    void sortByColumn(int col);   // what a heading click does
    // Back to the order's start: column 1 ascending, no arrow shown (for rows just filled).
    void resetSorting();
    // The data row whose cell in `col` holds `number` (setCellNumber); -1 when none does.
    int rowOfNumber(int col, int number) const;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // How the column being sorted compares its cells (read by the cells while they sort).
    ReviewGridItem::Kind sortingKind() const { return m_sortingKind; }

    // The texts a screen reader hears for a set and a clear check box ("yes", "no").
    void setCheckBoxAccessibleTexts(const QString &on, const QString &off);
    // The alignment a cell is drawn with: left and centred vertically unless
    // onGetAlignment says otherwise. Row as the program counts (0 = heading).
    Qt::Alignment cellAlignment(int row, int col) const;

    // The widths the columns start with: "Question №", "Title" (stretches, so its width
    // here only counts until the grid is laid out), the check-box column, "Question Type".
    static inline const QList<int> kColumnWidths{76, 518, 113, 198};

    // Item data role of a check-box cell: absent without one, else its state (bool).
    static constexpr int CheckBoxRole = Qt::UserRole + 1;

    std::function<void(int row, int col)> onDblClickCell;   // row -1: outside every cell
    std::function<void(int row, int col, Qt::Alignment &hAlign, Qt::Alignment &vAlign)> onGetAlignment;
    std::function<void(int row, int col, EditorKind &editor)> onGetEditorType;

    using QTableWidget::edit;

protected:
    // Where an editor would be considered: asks onGetEditorType, never opens one.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;   // Enter on a row acts like a double click

private:
    void checkCell(int row, int col, bool headingAllowed) const;
    void setCheckBox(QTableWidgetItem *item, bool state);
    ReviewGridItem::Kind sortKind(int col) const;
    QString m_checkOnText = QStringLiteral("yes");
    QString m_checkOffText = QStringLiteral("no");
    void showSortIndicator();
    int m_sortColumn = 1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sorted = false;   // a heading was clicked since the rows were filled
    ReviewGridItem::Kind m_sortingKind = ReviewGridItem::Kind::Text;
};
