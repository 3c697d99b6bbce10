#pragma once

#include <QTableWidget>
#include <functional>

// The review grid. Rows are counted as the program sees them: row 0 is the heading row,
// data rows are 1..rowCount()-1 (the table widget's rows 0..). Columns from 0.
// Check-box cells hold a picture (green tick set, red cross clear), no text; the user
// cannot change them. A click on a heading sorts the data rows by that column (indicator
// starts on column 1 ascending; a click on the sort column reverses, another column starts
// ascending; numbers compare as numbers, check boxes by state, other text as text; needs two
// data rows). Column 1 stretches to fill the client width.
class ReviewGrid : public QTableWidget
{
    Q_OBJECT
public:
    enum class EditorKind { Default, CheckBox };

    explicit ReviewGrid(QWidget *parent = nullptr);

    int gridRowCount() const;                 // heading row included
    void setGridRowCount(int rows);           // heading row included; at least 1
    void addRow();                            // appends one empty data row
    QString cellText(int col, int row) const; // row 0 gives the heading
    void setCellText(int col, int row, const QString &text);
    void addCheckBox(int col, int row, bool state);
    bool hasCheckBox(int col, int row) const;
    void setCheckBoxState(int col, int row, bool state);   // a cell without one is left alone
    bool checkBoxState(int col, int row) const;
    void setColumnHeading(int col, const QString &heading);
    void setColumnWidths(const QList<int> &widths);
    void sortByColumn(int col);               // what a heading click does
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    std::function<void(int row, int col)> onDblClickCell;     // row -1: outside every cell
    std::function<void(int row, int col, Qt::Alignment &hAlign, Qt::Alignment &vAlign)> onGetAlignment;
    std::function<void(int col, int row, EditorKind &editor)> onGetEditorType;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;   // Enter on a row acts like a double click

private:
    void stretchColumn1();
    int m_sortColumn = 1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<int> m_widths;
};
