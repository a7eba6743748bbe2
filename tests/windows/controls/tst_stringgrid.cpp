/*
 * Checks the high-score grid on Form2 in two ways: by the pixels it paints and by what it tells
 * assistive technology through QAccessible. Before each test a fresh fixture starts a game and
 * opens the form from Form1's menu action, and the grid is then reached through the global Form2.
 * The picture tests compare grabbed images with each other or with positions worked out from the
 * column widths and row pitch. The accessibility tests walk the table interface, whose row 0 is
 * grid row 1 because the grid keeps its headings in row 0.
 */
#include "FormsFixture.h"

#include "Forms.h"
#include "HighScoreTable.h"
#include "controls/StringGrid.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// Column widths of the high-score grid and its row pitch, grid lines included, and the frame around it.
const QList<int> kColumnPitches { 25, 246, 57, 104, 61 };
// TableRows counts score rows only; with the heading row the grid shows eleven rows.
enum : int { RowPitch = 25, FrameWidth = 2, GridColumns = 5, TableRows = 10, WheelNotchDegrees = 15 };
const QStringList kAccessibleHeaders { "Rank", "NAME", "Clicks", "Level", "Score" };

StringGrid *grid()
{
    return Form2->StringGrid1;
}

// RGB32 gives every grab the same opaque pixel format, so whole images and single pixels can be
// compared directly.
QImage gridPicture()
{
    return grid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Grid coordinates of the vertical line that closes a column.
int lineAfterColumn(int column)
{
    // Starts on the frame's last pixel, because each pitch already includes its closing line.
    // Column 0 ends at 1 + 25 = 26, column 1 at 272.
    int x = FrameWidth - 1;
    for (int before = 0; before <= column; ++before)
        x += kColumnPitches[before];
    return x;
}

int lineUnderRow(int row)
{
    // Row 0 is the heading row, so its line is at 1 + 25 = 26 and the tenth score row's is at 1 +
    // 11 * 25 = 276.
    return FrameWidth - 1 + (row + 1) * RowPitch;
}

QPoint middleOfCell(int column, int row)
{
    // Steps back half a pitch from the closing lines: cell (1, 5) gives x = 272 - 123 = 149 and y
    // = 151 - 12 = 139.
    return QPoint(lineAfterColumn(column) - kColumnPitches[column] / 2, lineUnderRow(row) - RowPitch / 2);
}

// QAccessible caches and owns the interface, so callers must not delete it, and repeated calls
// give the same pointer, which the parent and table comparisons rely on.
QAccessibleInterface *table()
{
    return QAccessible::queryAccessibleInterface(grid());
}

void turnWheel(QWidget *target, int degrees)
{
    const QPoint at = target->rect().center();
    // Qt counts wheel angles in eighths of a degree, so a 15-degree notch becomes 120. Negative
    // values turn the wheel down, towards later rows.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, degrees * 8), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestStringGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void inputNeverScrollsTheGrid_data();
    void inputNeverScrollsTheGrid();
    void linesLieWhereTheWidthsSay();
    void rowsBelowTheTenthAreOutOfSight();
    void tableHasTenRowsAndFiveColumns();
    void headersReadTheirColumns_data();
    void headersReadTheirColumns();
    void cellsReadTheirGridRows();
    void cellsAreReadOnlyWithoutActions();

private:
    std::unique_ptr<FormsFixture> m_fixture;
};

void TestStringGrid::init()
{
    m_fixture = std::make_unique<FormsFixture>();
    m_fixture->startGame();
    Form1->Highscores1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
}

void TestStringGrid::cleanup()
{
    // Destroys the fixture before the next init(). Without this, the assignment there would build
    // the new fixture while the old one still existed.
    m_fixture.reset();
}

enum class Input { WheelNotch, WheelSpin, KeyDown, KeyPageDown, KeyEnd, DragBelow };
Q_DECLARE_METATYPE(Input)

void TestStringGrid::inputNeverScrollsTheGrid_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("wheel down one notch") << Input::WheelNotch;
    QTest::newRow("wheel spun down") << Input::WheelSpin;
    QTest::newRow("arrow down") << Input::KeyDown;
    QTest::newRow("page down") << Input::KeyPageDown;
    QTest::newRow("end") << Input::KeyEnd;
    QTest::newRow("drag below the grid") << Input::DragBelow;
}

void TestStringGrid::inputNeverScrollsTheGrid()
{
    QFETCH(Input, input);
    const QImage before = gridPicture();
    QWidget *viewport = grid()->viewport();

    switch (input) {
    case Input::WheelNotch:
        turnWheel(viewport, -WheelNotchDegrees);
        break;
    case Input::WheelSpin:
        // Enough notches to reach the staging row even if each one moved the grid by a single row.
        for (int notch = 0; notch < kStagingRow; ++notch)
            turnWheel(viewport, -WheelNotchDegrees);
        break;
    case Input::KeyDown:
        for (int step = 0; step < kStagingRow + 2; ++step)
            QTest::keyClick(grid(), Qt::Key_Down);
        break;
    case Input::KeyPageDown:
        QTest::keyClick(grid(), Qt::Key_PageDown);
        break;
    case Input::KeyEnd:
        QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
        break;
    case Input::DragBelow: {
        // Held past the bottom edge for a while, as a player dragging out of the grid does.
        QTest::mousePress(viewport, Qt::LeftButton, {}, middleOfCell(1, 5));
        for (int y = middleOfCell(1, 5).y(); y < viewport->height() + RowPitch * 3; y += RowPitch / 2)
            QTest::mouseMove(viewport, QPoint(middleOfCell(1, 5).x(), y));
        // Keeps the button down while events run, so scrolling driven by a timer would have time
        // to show.
        QTest::qWait(300);
        // Grabbed while the button is still down but compared after the release, since a failing
        // QCOMPARE returns at once and would leave the button pressed.
        const QImage held = gridPicture();
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(middleOfCell(1, 5).x(), viewport->height() + 1));
        QCOMPARE(held, before);
        return;
    }
    }

    QCOMPARE(gridPicture(), before);
    // The staging row never shows up as an eleventh place, at this opening or the next.
    QTest::mouseClick(viewport, Qt::LeftButton);
    // A click on the grid closes the form, so the next trigger is a real second opening.
    QVERIFY(!Form2->isVisible());
    Form1->Highscores1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(gridPicture(), before);
}

void TestStringGrid::linesLieWhereTheWidthsSay()
{
    const QImage picture = gridPicture();
    // Width is 2 + 493 + 2. Height is 2 + 11 * 25 + 2 = 279 plus one spare pixel row, which shows
    // the cell colour under the last line.
    QCOMPARE(picture.size(), QSize(497, 280));
    const QRgb line = picture.pixel(lineAfterColumn(0), middleOfCell(0, 1).y());
    const QRgb cell = picture.pixel(middleOfCell(0, 1));

    // Every line of the body is one pixel of the grid colour between two cells.
    for (int column = 0; column < GridColumns; ++column) {
        for (int row = 1; row <= TableRows; ++row) {
            const int x = lineAfterColumn(column);
            const int y = middleOfCell(column, row).y();
            QCOMPARE(picture.pixel(x, y), line);
            QCOMPARE(picture.pixel(x - 1, y), cell);
            // The last column's line at x = 494 touches the frame at 495, so there is no cell to
            // its right.
            if (column + 1 < GridColumns)
                QCOMPARE(picture.pixel(x + 1, y), cell);
        }
    }
    for (int row = 0; row <= TableRows; ++row) {
        const int y = lineUnderRow(row);
        const int x = middleOfCell(1, row).x() + kColumnPitches[1] / 3;   // clear of the text
        QCOMPARE(picture.pixel(x, y), line);
        QCOMPARE(picture.pixel(x, y + 1), cell);
        // Above the line under row 0 lies the heading, which has its own colour.
        if (row > 0)
            QCOMPARE(picture.pixel(x, y - 1), cell);
    }

    // The header row is in the window's button colour; the frame is two pixels deep all round.
    const QRgb header = picture.pixel(middleOfCell(0, 0));
    QCOMPARE(QColor(header), Form2->palette().color(QPalette::Button));
    QVERIFY(header != cell);
    for (int depth = 0; depth < FrameWidth; ++depth) {
        QVERIFY(picture.pixel(depth, 100) != cell);
        QVERIFY(picture.pixel(picture.width() - 1 - depth, 100) != cell);
        QVERIFY(picture.pixel(100, depth) != header);
        QVERIFY(picture.pixel(100, picture.height() - 1 - depth) != cell);
    }
    // The first pixel inside the frame already belongs to a cell. At y = 100 the sample lies in
    // row 3, just above the line at 101.
    QCOMPARE(picture.pixel(FrameWidth, 100), cell);
}

void TestStringGrid::rowsBelowTheTenthAreOutOfSight()
{
    const QImage before = gridPicture();
    for (int row = kStagingRow; row < grid()->rowCount(); ++row) {
        for (int column = 0; column < GridColumns; ++column)
            grid()->setCell(column, row, QStringLiteral("WWWWWWWW"));
    }
    QCOMPARE(gridPicture(), before);

    // The counterpart: the same text in the last visible row must change the picture, which shows
    // that the comparison above can notice such a change.
    grid()->setCell(1, kTableRows, QStringLiteral("WWWWWWWW"));
    QVERIFY(gridPicture() != before);
}

void TestStringGrid::tableHasTenRowsAndFiveColumns()
{
    QAccessibleInterface *iface = table();
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Table);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("High scores"));
    QAccessibleTableInterface *cells = iface->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), TableRows);
    QCOMPARE(cells->columnCount(), GridColumns);
    // A position outside the table gives null, also for a negative row.
    QVERIFY(!cells->cellAt(TableRows, 0));
    QVERIFY(!cells->cellAt(0, GridColumns));
    QVERIFY(!cells->cellAt(-1, 0));

    // Headers first, then the cells row by row; each child knows its place and its parent.
    QCOMPARE(iface->childCount(), GridColumns * (TableRows + 1));
    for (int index = 0; index < iface->childCount(); ++index) {
        QAccessibleInterface *child = iface->child(index);
        QVERIFY(child);
        QCOMPARE(child->role(), index < GridColumns ? QAccessible::ColumnHeader : QAccessible::Cell);
        QCOMPARE(iface->indexOfChild(child), index);
        QCOMPARE(child->parent(), iface);
        // Where a reader's pointer finds it.
        QCOMPARE(iface->childAt(child->rect().center().x(), child->rect().center().y()), child);
    }
}

void TestStringGrid::headersReadTheirColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("header");
    for (int column = 0; column < GridColumns; ++column)
        QTest::newRow(qPrintable(kAccessibleHeaders[column])) << column << kAccessibleHeaders[column];
}

void TestStringGrid::headersReadTheirColumns()
{
    QFETCH(int, column);
    QFETCH(QString, header);
    QAccessibleTableInterface *cells = table()->tableInterface();
    QCOMPARE(cells->columnDescription(column), header);
    for (int row = 0; row < TableRows; ++row) {
        QAccessibleTableCellInterface *cell = cells->cellAt(row, column)->tableCellInterface();
        QVERIFY(cell);
        const QList<QAccessibleInterface *> headers = cell->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->role(), QAccessible::ColumnHeader);
        QCOMPARE(headers.first()->text(QAccessible::Name), header);
        QVERIFY(cell->rowHeaderCells().isEmpty());
    }
}

void TestStringGrid::cellsReadTheirGridRows()
{
    // Each text names its own grid position, so a shifted or swapped lookup shows up: cellAt(3, 2)
    // must read "r4c2".
    for (int row = 1; row < grid()->rowCount(); ++row) {
        for (int column = 0; column < GridColumns; ++column)
            grid()->setCell(column, row, QStringLiteral("r%1c%2").arg(row).arg(column));
    }
    QAccessibleTableInterface *cells = table()->tableInterface();
    for (int row = 0; row < TableRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            QAccessibleInterface *cell = cells->cellAt(row, column);
            QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("r%1c%2").arg(row + 1).arg(column));
            QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
            QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
            QCOMPARE(cell->tableCellInterface()->table(), table());
        }
    }
}

void TestStringGrid::cellsAreReadOnlyWithoutActions()
{
    QAccessibleInterface *iface = table();
    QVERIFY(!iface->actionInterface());
    QVERIFY(iface->state().readOnly);
    for (int index = 0; index < iface->childCount(); ++index) {
        QAccessibleInterface *child = iface->child(index);
        QVERIFY(!child->actionInterface());
        QVERIFY(!child->editableTextInterface());
        QVERIFY(child->state().readOnly);
        QVERIFY(!child->state().editable);
    }

    // The accessible table takes row before column and leaves out the heading row, while the grid
    // takes column first. So cellAt(0, 1) and grid cell (1, 1) are the same name cell, and neither
    // write may reach it.
    QAccessibleInterface *name = iface->tableInterface()->cellAt(0, 1);
    name->setText(QAccessible::Name, QStringLiteral("Mallory"));
    name->setText(QAccessible::Value, QStringLiteral("Mallory"));
    QCOMPARE(grid()->cell(1, 1), QStringLiteral("Unknown"));
    QCOMPARE(name->text(QAccessible::Name), QStringLiteral("Unknown"));
}

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
