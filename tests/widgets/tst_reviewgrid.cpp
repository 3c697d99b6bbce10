/*
 * Drives a ReviewGrid through its own row numbering, where row 0 is the heading and grid row r
 * sits at table row r - 1, and checks what both a user and the program see. The helpers fill and
 * read turn rows to and from strings of the form number|title|checked|type, so a whole grid
 * compares as one list. clickHeading and doubleClick feed mouse events to the header or the
 * viewport, and cellCentre turns a grid row into a viewport point. The tests cover counts and
 * bounds, check boxes that only show a state, alignment from onGetAlignment, sorting by heading
 * clicks, the stretching Title column, and the double-click and Enter callbacks.
 */
#include <core/KelvoError.h>

#include <widgets/ReviewGrid.h>
#include <widgets/ReviewGridHeader.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

// Rows as "number|title|checked(0/1)|type".
using Rows = QStringList;

// Each slot that has a _data partner runs once for every row that partner adds, and reads that
// row's values with QFETCH.
class TestReviewGrid : public QObject
{
    Q_OBJECT
private slots:
    void cellsAsTheProgramCountsThem();
    void outsideCellsAreErrors_data();
    void outsideCellsAreErrors();
    void checkBoxes();
    void checkBoxesCannotBeToggled();
    void checkBoxPictureFollowsAlignment_data();
    void checkBoxPictureFollowsAlignment();
    void headingClickSorts_data();
    void headingClickSorts();
    void column1Stretches();
    void sortArrowLeavesTheHeadingFree_data();
    void sortArrowLeavesTheHeadingFree();
    void doubleClickRows_data();
    void doubleClickRows();
    void enterActsLikeDoubleClick();
    void numbersFindTheirRowsAfterASort();
};

namespace {

// Sizes the grid to the rows plus the heading, then writes each row into grid rows 1 onward.
// Column 2 gets a check box, ticked only for the exact string "1". Each row string needs at least
// four fields separated by |.
void fill(ReviewGrid &grid, const Rows &rows)
{
    grid.setGridRowCount(rows.size() + 1);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = rows[i].split('|');
        grid.setCellText(i + 1, 0, cells[0]);
        grid.setCellText(i + 1, 1, cells[1]);
        grid.addCheckBox(i + 1, 2, cells[2] == "1");
        grid.setCellText(i + 1, 3, cells[3]);
    }
}

// Does the reverse of fill: it reads grid rows 1 to gridRowCount() - 1 back into the same string
// form, so a check box reads as 1 or 0. A grid with only its heading gives an empty list.
Rows read(const ReviewGrid &grid)
{
    Rows rows;
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        rows << QStringList{grid.cellText(r, 0), grid.cellText(r, 1), grid.checkBoxState(r, 2) ? "1" : "0",
                            grid.cellText(r, 3)}
                    .join('|');
    }
    return rows;
}

// Clicks the middle of a heading section. sectionViewportPosition allows for horizontal scrolling,
// so the point lands on the section as it is currently shown.
void clickHeading(ReviewGrid &grid, int col)
{
    QHeaderView *h = grid.horizontalHeader();
    const QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

// What the system delivers for a double click.
void doubleClick(QWidget *target, const QPoint &at)
{
    // Sends two press/release pairs, with the double-click event between the second press and its
    // release. The grid therefore handles the first click as an ordinary click before the double
    // click arrives.
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
}

// Turns a grid row, where the heading counts as 0, into a model row by subtracting 1, so apiRow 1
// is model row 0. The point is in viewport coordinates.
QPoint cellCentre(const ReviewGrid &grid, int apiRow, int col)
{
    return grid.visualRect(grid.model()->index(apiRow - 1, col)).center();
}

}   // namespace

void TestReviewGrid::cellsAsTheProgramCountsThem()
{
    ReviewGrid grid;
    // The grid has four columns before any row is set.
    QCOMPARE(grid.columnCount(), 4);
    grid.setGridRowCount(2);
    QCOMPARE(grid.gridRowCount(), 2);
    QCOMPARE(grid.rowCount(), 1);   // the heading is not a table row

    // Row 0 addresses the header items and rows from 1 address the table items. So cellText(0, 2)
    // reads the heading set by setColumnHeading, and setCellText(0, 1) writes the header item of
    // column 1.
    grid.setCellText(1, 0, QStringLiteral("1"));
    grid.setColumnHeading(2, QStringLiteral("Attempted"));
    grid.setCellText(0, 1, QStringLiteral("Title"));
    QCOMPARE(grid.cellText(0, 2), QStringLiteral("Attempted"));
    QCOMPARE(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Title"));
    QCOMPARE(grid.cellText(1, 0), QStringLiteral("1"));
    // item(0, 0) is the table's own row 0, which is the same cell as grid row 1.
    QCOMPARE(grid.item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(grid.cellText(1, 3), QString());   // never written

    grid.addRow();
    QCOMPARE(grid.gridRowCount(), 3);
    QCOMPARE(grid.cellText(2, 0), QString());   // appended empty
    grid.setCellText(2, 3, QStringLiteral("Multiple Choice"));
    QCOMPARE(grid.cellText(2, 3), QStringLiteral("Multiple Choice"));

    // Going back to two rows keeps the first data row; the grid never drops the heading.
    grid.setGridRowCount(2);
    QCOMPARE(grid.cellText(1, 0), QStringLiteral("1"));
    // Asking for 0 rows still keeps the heading, so the count clamps to 1 and the heading text
    // survives.
    grid.setGridRowCount(0);
    QCOMPARE(grid.gridRowCount(), 1);
    QCOMPARE(grid.cellText(0, 2), QStringLiteral("Attempted"));

    // Cells hold no editable or user-checkable item.
    grid.setGridRowCount(2);
    grid.setCellText(1, 1, QStringLiteral("x"));
    const Qt::ItemFlags flags = grid.item(0, 1)->flags();
    QVERIFY(!(flags & Qt::ItemIsEditable));
    QVERIFY(!(flags & Qt::ItemIsUserCheckable));
}

// Three grid rows give valid rows 0 to 2 and valid columns 0 to 3, so row -1, row 3 and column 4
// each fall just outside.
void TestReviewGrid::outsideCellsAreErrors_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("row -1") << 0 << -1;
    QTest::newRow("row past the end") << 0 << 3;
    QTest::newRow("column 4") << 4 << 1;
}

void TestReviewGrid::outsideCellsAreErrors()
{
    QFETCH(int, col);
    QFETCH(int, row);
    ReviewGrid grid;
    grid.setGridRowCount(3);
    // The error message must name the cell with the column first, for example "column 4, row 1".
    const QString where = QStringLiteral("column %1, row %2").arg(col).arg(row);
    try {
        grid.cellText(row, col);
        QFAIL("reading outside the grid went through");
    } catch (const KelvoError &e) {
        QVERIFY2(e.message().contains(where), qPrintable(e.message()));
    }
    // Writing outside the grid throws too, and the failed write leaves the row count at 3.
    QVERIFY_THROWS_EXCEPTION(KelvoError, grid.setCellText(row, col, QStringLiteral("x")));
    QCOMPARE(grid.gridRowCount(), 3);
}

void TestReviewGrid::checkBoxes()
{
    ReviewGrid grid;
    grid.setGridRowCount(3);
    grid.addCheckBox(1, 2, false);
    QVERIFY(grid.hasCheckBox(1, 2));
    QVERIFY(!grid.checkBoxState(1, 2));
    grid.setCheckBoxState(1, 2, true);
    QVERIFY(grid.checkBoxState(1, 2));
    QCOMPARE(grid.cellText(1, 2), QString());   // a picture, no text

    // A cell without a check box is left alone.
    grid.setCellText(2, 1, QStringLiteral("Title"));
    grid.setCheckBoxState(2, 1, true);
    QVERIFY(!grid.hasCheckBox(2, 1));
    QVERIFY(!grid.checkBoxState(2, 1));
    QCOMPARE(grid.cellText(2, 1), QStringLiteral("Title"));
    QVERIFY(!grid.hasCheckBox(0, 2));

    // Screen readers hear the state.
    const QModelIndex box = grid.model()->index(0, 2);
    // A ticked box with no texts set reads as "yes" to accessibility.
    QCOMPARE(box.data(Qt::AccessibleTextRole).toString(), QStringLiteral("yes"));
    // Once custom texts are set, the role follows the state: "Answered" while the box is ticked
    // and "Not answered" after it is cleared.
    grid.setCheckBoxAccessibleTexts(QStringLiteral("Answered"), QStringLiteral("Not answered"));
    QCOMPARE(box.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Answered"));
    grid.setCheckBoxState(1, 2, false);
    QCOMPARE(box.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Not answered"));
}

void TestReviewGrid::checkBoxesCannotBeToggled()
{
    ReviewGrid grid;
    fill(grid, {"1|A|0|Single Choice", "2|B|1|Single Choice"});
    grid.resize(900, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowActive(&grid));

    // For each data row, a click on the box followed by a Space press must leave the state as
    // filled. Grid row r is table row r - 1.
    for (int row : {1, 2}) {
        const QPoint at = cellCentre(grid, row, 2);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::keyClick(&grid, Qt::Key_Space);
        QCOMPARE(grid.currentRow(), row - 1);   // clicking only selects the row
        QVERIFY(grid.selectionModel()->isRowSelected(row - 1, QModelIndex()));
    }
    // A double click on the box changes nothing either, and no QLineEdit editor is created.
    doubleClick(grid.viewport(), cellCentre(grid, 1, 2));
    QCOMPARE(read(grid), (Rows{"1|A|0|Single Choice", "2|B|1|Single Choice"}));
    QVERIFY(grid.findChildren<QLineEdit *>().isEmpty());
}

void TestReviewGrid::checkBoxPictureFollowsAlignment_data()
{
    QTest::addColumn<bool>("centred");
    QTest::newRow("centred by the handler") << true;
    QTest::newRow("default left") << false;
}

void TestReviewGrid::checkBoxPictureFollowsAlignment()
{
    QFETCH(bool, centred);
    ReviewGrid grid;
    fill(grid, {"1|A|1|Single Choice"});
    QList<QPair<int, int>> asked;
    // Records every cell the grid asks about. v is always set, but h is set only for column 2 in
    // the centred case, so the other case keeps whatever value the grid passes in.
    grid.onGetAlignment = [&](int row, int col, Qt::Alignment &h, Qt::Alignment &v) {
        asked << qMakePair(row, col);
        v = Qt::AlignVCenter;
        if (col == 2 && centred)
            h = Qt::AlignHCenter;
    };
    grid.resize(900, 120);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Grabbing the viewport renders it, and the handler is called during that paint, both for the
    // cell and for the heading.
    const QImage shot = grid.viewport()->grab().toImage();
    QVERIFY(asked.contains(qMakePair(1, 2)));   // asked while painting the cell
    QVERIFY(asked.contains(qMakePair(0, 2)));   // and the heading

    // Find the green of the tick inside the cell.
    const QRect cell = grid.visualRect(grid.model()->index(0, 2));
    QRect tick;
    // Collects every strongly green pixel in the cell (green above 90, red and blue below 90) into
    // one rectangle. The |= operator grows the rectangle to include each hit.
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.green() > 90 && c.red() < 90 && c.blue() < 90)
                tick |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!tick.isEmpty());
    // The tick must lie between one pixel and sixteen pixels below the top of the cell, whatever
    // the row height is.
    QVERIFY(tick.top() >= cell.top() + 1);
    QVERIFY(tick.bottom() <= cell.top() + 16);
    // Centred means the tick's centre is within 2 pixels of the cell's centre. Left means the tick
    // starts within 8 pixels of the cell's left edge.
    if (centred)
        QVERIFY(qAbs(tick.center().x() - cell.center().x()) <= 2);
    else
        QVERIFY(tick.left() < cell.left() + 8);
}

void TestReviewGrid::sortArrowLeavesTheHeadingFree_data()
{
    QTest::addColumn<int>("column");
    // Covers every column, including column 0 and column 2, whose heading the handler below
    // centres.
    QTest::newRow("Question No, the narrow one") << 0;
    QTest::newRow("Title") << 1;
    QTest::newRow("Answered Correct, centred") << 2;
    QTest::newRow("Question Type") << 3;
}

void TestReviewGrid::sortArrowLeavesTheHeadingFree()
{
    QFETCH(int, column);
    ReviewGrid grid;
    const QStringList headings{QStringLiteral("Question \u2116"), "Title", "Answered Correct", "Question Type"};
    for (int c = 0; c < 4; ++c)
        grid.setColumnHeading(c, headings[c]);
    grid.onGetAlignment = [](int, int col, Qt::Alignment &h, Qt::Alignment &v) {
        v = Qt::AlignVCenter;
        if (col == 2)
            h = Qt::AlignHCenter;
    };
    fill(grid, {"1|b|1|Single Choice", "2|a|0|Multiple Choice"});
    grid.resize(914, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // One click shows the arrow on that section. The header is a ReviewGridHeader, so its arrow
    // and text rectangles can be compared.
    clickHeading(grid, column);
    auto *header = static_cast<ReviewGridHeader *>(grid.horizontalHeader());
    QCOMPARE(header->sortIndicatorSection(), column);
    const QRect arrow = header->sortArrowRect(column);
    const QRect text = header->headingTextRect(column);
    QVERIFY(arrow.isValid());
    // The text must end at least one pixel before the arrow starts, and it must not begin left of
    // its section.
    QVERIFY2(text.right() < arrow.left(),
             qPrintable(QStringLiteral("text ends at %1, arrow starts at %2").arg(text.right()).arg(arrow.left())));
    QVERIFY(text.left() >= header->sectionViewportPosition(column));
    // The other headings, without an arrow, are as they were.
    for (int c = 0; c < 4; ++c)
        if (c != column)
            QVERIFY(!header->sortArrowRect(c).isValid());
}

void TestReviewGrid::headingClickSorts_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("numbers");   // column 0 after the clicks
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("order");

    // The numbers are 10, 2, 1, the titles beta, alpha, gamma, the check boxes 1, 0, 0 and the
    // types Single, Multiple, Single. Each case lists column 0 as it reads after its clicks.
    const Rows three{"10|beta|1|Single Choice", "2|alpha|0|Multiple Choice", "1|gamma|0|Single Choice"};
    QTest::newRow("numbers as numbers") << three << QList<int>{0} << QStringList{"1", "2", "10"} << 0
                                        << int(Qt::AscendingOrder);
    QTest::newRow("numbers reversed") << three << QList<int>{0, 0} << QStringList{"10", "2", "1"} << 0
                                      << int(Qt::DescendingOrder);
    // The grid starts sorted ascending on Title with no arrow shown, so the first Title click
    // flips to descending: gamma, beta, alpha gives 1, 10, 2.
    QTest::newRow("first click on Title descends")
        << three << QList<int>{1} << QStringList{"1", "10", "2"} << 1 << int(Qt::DescendingOrder);
    QTest::newRow("second click on Title ascends")
        << three << QList<int>{1, 1} << QStringList{"2", "10", "1"} << 1 << int(Qt::AscendingOrder);
    // Clear boxes come first in their fill order, 2 then 1, followed by the ticked 10. Reversed,
    // the ticked 10 leads and 2, 1 keep their fill order, which shows that the sort is stable.
    QTest::newRow("check boxes, clear first, stable")
        << three << QList<int>{2} << QStringList{"2", "1", "10"} << 2 << int(Qt::AscendingOrder);
    QTest::newRow("check boxes reversed, stable")
        << three << QList<int>{2, 2} << QStringList{"10", "2", "1"} << 2 << int(Qt::DescendingOrder);
    // Multiple Choice sorts before Single Choice, so 2 leads and 10, 1 stay in fill order.
    QTest::newRow("text column, stable") << three << QList<int>{3} << QStringList{"2", "10", "1"} << 3
                                         << int(Qt::AscendingOrder);
    // After two clicks on column 0, a click on Title starts ascending: alpha, beta, gamma gives 2,
    // 10, 1.
    QTest::newRow("another column starts ascending")
        << three << QList<int>{0, 0, 1} << QStringList{"2", "10", "1"} << 1 << int(Qt::AscendingOrder);
    // With one data row the clicks move nothing and no arrow appears, but sortColumn still follows
    // the last click.
    QTest::newRow("one data row does not sort")
        << Rows{"1|only|0|Single Choice"} << QList<int>{0, 1} << QStringList{"1"} << 1 << int(Qt::AscendingOrder);
}

void TestReviewGrid::headingClickSorts()
{
    QFETCH(Rows, rows);
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, numbers);
    QFETCH(int, sortColumn);
    QFETCH(int, order);

    ReviewGrid grid;
    fill(grid, rows);
    grid.resize(900, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // No arrow before the first click: the rows stand as filled.
    QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), -1);
    QCOMPARE(grid.sortColumn(), 1);
    QCOMPARE(grid.sortOrder(), Qt::AscendingOrder);

    // The listed clicks go to the headings in turn, so repeated clicks on one column alternate its
    // order.
    for (int col : clicks)
        clickHeading(grid, col);

    const Rows after = read(grid);
    QStringList shown;
    for (const QString &row : after)
        shown << row.section('|', 0, 0);
    QCOMPARE(shown, numbers);
    // Whole rows moved: every row is still one of the rows put in.
    for (const QString &row : after)
        QVERIFY2(rows.contains(row), qPrintable(row));
    QCOMPARE(grid.sortColumn(), sortColumn);
    QCOMPARE(int(grid.sortOrder()), order);
    // A grid too small to sort shows no arrow either.
    QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), rows.size() < 2 ? -1 : sortColumn);
    QCOMPARE(int(grid.horizontalHeader()->sortIndicatorOrder()), order);
    // cellText(0, 0) must still read the heading text after sorting, so a sort never moves the
    // heading.
    QCOMPARE(grid.cellText(0, 0), grid.horizontalHeaderItem(0)->text());   // heading stays
}

void TestReviewGrid::column1Stretches()
{
    ReviewGrid grid;
    fill(grid, {"1|A|0|Single Choice"});
    grid.resize(1000, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    auto others = [&] { return grid.columnWidth(0) + grid.columnWidth(2) + grid.columnWidth(3); };
    // Columns 0, 2 and 3 start at 76, 113 and 198 pixels, and Title takes the rest of the viewport
    // width.
    QCOMPARE(others(), 76 + 113 + 198);
    QCOMPARE(grid.columnWidth(1), grid.viewport()->width() - others());

    grid.resize(1200, 300);
    // After a resize, or after another column's width changes, Title is resized again to fill what
    // remains.
    QCOMPARE(grid.columnWidth(1), grid.viewport()->width() - others());

    grid.setColumnWidth(3, 250);
    QCOMPARE(grid.columnWidth(1), grid.viewport()->width() - others());

    // Many rows bring the vertical scroll bar: column 1 gives way to it.
    const int before = grid.columnWidth(1);
    // fill resets the grid to 41 grid rows. Once the vertical bar shows, the viewport narrows and
    // Title shrinks by that amount, with no horizontal bar appearing.
    fill(grid, Rows(40, QStringLiteral("1|A|0|Single Choice")));
    QTRY_VERIFY(grid.verticalScrollBar()->isVisible());
    QCOMPARE(grid.columnWidth(1), grid.viewport()->width() - others());
    QVERIFY(grid.columnWidth(1) < before);
    QVERIFY(!grid.horizontalScrollBar()->isVisible());

    // No room left: the other columns keep their widths, and the grid scrolls sideways.
    grid.resize(300, 300);
    QCOMPARE(others(), 76 + 113 + 250);
    QVERIFY(grid.columnWidth(1) >= grid.horizontalHeader()->minimumSectionSize());
    QTRY_VERIFY(grid.horizontalScrollBar()->isVisible());
}

void TestReviewGrid::doubleClickRows_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    // where picks the target: a data cell, a heading, or empty space below the rows. row and col
    // are what onDblClickCell must report, with row -1 for the space below the rows.
    QTest::newRow("data row 2, column 3") << "cell" << 2 << 3;
    QTest::newRow("data row 1, check box") << "cell" << 1 << 2;
    QTest::newRow("heading of column 1") << "heading" << 0 << 1;
    QTest::newRow("below the rows") << "below" << -1 << 0;
}

void TestReviewGrid::doubleClickRows()
{
    QFETCH(QString, where);
    QFETCH(int, row);
    QFETCH(int, col);

    ReviewGrid grid;
    fill(grid, {"1|A|0|Single Choice", "2|B|1|Multiple Choice"});
    QList<QPair<int, int>> clicked;
    QList<QPair<int, int>> editorAsked;
    grid.onDblClickCell = [&](int r, int c) { clicked << qMakePair(r, c); };
    // The handler stores its pairs column first, and the check further down uses the same order.
    // Column 2 is reported as a check-box editor.
    grid.onGetEditorType = [&](int r, int c, ReviewGrid::EditorKind &kind) {
        editorAsked << qMakePair(c, r);
        if (c == 2)
            kind = ReviewGrid::EditorKind::CheckBox;
    };
    grid.resize(900, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowActive(&grid));

    const Rows before = read(grid);
    if (where == "cell") {
        doubleClick(grid.viewport(), cellCentre(grid, row, col));
    } else if (where == "heading") {
        QHeaderView *h = grid.horizontalHeader();
        doubleClick(h->viewport(), QPoint(h->sectionViewportPosition(col) + 10, h->height() / 2));
    } else {
        // This point is ten pixels in from the left and five pixels above the viewport's bottom,
        // below the two data rows of a 300-pixel grid.
        doubleClick(grid.viewport(), QPoint(10, grid.viewport()->height() - 5));
    }

    // There is exactly one callback per double click, including heading row 0 and the below-rows
    // case (-1, 0).
    QCOMPARE(clicked, (QList<QPair<int, int>>{qMakePair(row, col)}));
    if (where == "heading") {
        // Its first click sorted, once: the first click on Title descends.
        QCOMPARE(grid.sortOrder(), Qt::DescendingOrder);
        QCOMPARE(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // Titles A, B become B, A in descending order.
        QCOMPARE(read(grid), (Rows{before[1], before[0]}));
    } else {
        QCOMPARE(read(grid), before);
    }
    if (where == "cell")
        QVERIFY(editorAsked.contains(qMakePair(col, row)));   // considered, never opened
    QVERIFY(grid.findChildren<QLineEdit *>().isEmpty());
}

void TestReviewGrid::enterActsLikeDoubleClick()
{
    ReviewGrid grid;
    fill(grid, {"1|A|0|Single Choice", "2|B|1|Multiple Choice"});
    QList<QPair<int, int>> clicked;
    grid.onDblClickCell = [&](int r, int c) { clicked << qMakePair(r, c); };
    grid.show();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    // setCurrentCell takes a table row, so 1 is grid row 2. Return reports (2, 0) even though the
    // current column is 3. Up then moves to grid row 1, and keypad Enter reports (1, 0).
    grid.setCurrentCell(1, 3);
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicked, (QList<QPair<int, int>>{qMakePair(2, 0), qMakePair(1, 0)}));
}

// A row is found by the number it holds, whatever order a sort left the rows in; the
// number shows as its digits and sorts as a number.
void TestReviewGrid::numbersFindTheirRowsAfterASort()
{
    ReviewGrid grid;
    // The first titles are out of order, so sorting by title moves rows away from their numbers.
    const QStringList titles = {"B", "D", "A", "C", "E", "F", "G", "H", "I", "J", "K"};
    grid.setGridRowCount(int(titles.size()) + 1);
    for (int i = 1; i <= titles.size(); ++i) {
        // setCellNumber stores an int that cellText shows as its digits, so 11 reads as "11".
        grid.setCellNumber(i, 0, i);
        grid.setCellText(i, 1, titles.at(i - 1));
    }
    QCOMPARE(grid.cellText(11, 0), QStringLiteral("11"));
    QVERIFY(!grid.cellNumber(1, 1));   // text is no number
    // Grid row 12 is new and empty, so it holds no number. The count then goes back to 12 before
    // sorting.
    grid.setGridRowCount(13);
    QVERIFY(!grid.cellNumber(12, 0));   // nor is an empty cell
    grid.setGridRowCount(12);
    // The heading row holds no number, and asking it for one throws.
    QVERIFY_THROWS_EXCEPTION(KelvoError, grid.cellNumber(0, 0));

    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    clickHeading(grid, 1);   // column 1 was sorted ascending to begin with: now descending
    QCOMPARE(grid.cellText(1, 1), QStringLiteral("K"));
    // After the title sort, each row's number still indexes its own title, which shows that whole
    // rows moved.
    for (int row = 1; row < grid.gridRowCount(); ++row) {
        const std::optional<int> number = grid.cellNumber(row, 0);
        QVERIFY(number);
        QCOMPARE(grid.cellText(row, 1), titles.at(*number - 1));
    }
    clickHeading(grid, 0);   // as numbers: 1, 2, ..., 10, 11, not 1, 10, 11, 2
    // Sorted ascending as numbers, grid row r holds the number r.
    for (int row = 1; row < grid.gridRowCount(); ++row)
        QCOMPARE(grid.cellNumber(row, 0), std::optional<int>(row));
}

// QTEST_MAIN provides a main that creates the QApplication these widget tests need.
QTEST_MAIN(TestReviewGrid)
#include "tst_reviewgrid.moc"
