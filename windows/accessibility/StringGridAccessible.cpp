/*
 * Presents a StringGrid to assistive technology as a read-only table, and builds the sentences
 * spoken for a row or a cell. stringGridFactory() wraps the grid; the table makes a cell interface
 * the first time its index is asked for, registers it and keeps its id for later calls and for the
 * cleanup. Cells store only a position and read text and place from the grid at each call, so
 * changed contents need no new cell. Table rows count from 0 below the header, while the grid and
 * the sentence functions count the header as row 0.
 */
#include "accessibility/StringGridAccessible.h"

#include "controls/StringGrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

enum : int { HeaderIndex = -1 };   // the table row index of the header row, which is not a table row

// One cell of the grid as a reader sees it: a column header, or a read-only cell of a table row.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    GridCellAccessible(StringGrid *grid, int row, int column)
        : m_grid(grid), m_row(row), m_column(column)
    {
    }

    // Turns false once the grid is destroyed, because the guarded pointer then becomes null.
    // text(), rect() and state() ask this before they touch the grid.
    bool isValid() const override { return !m_grid.isNull(); }
    // No QObject stands behind a cell; the toolkit knows it by the id that child() registers.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !isValid())
            return QString();
        return isHeader() ? m_grid->accessibleColumnName(m_column) : m_grid->cell(m_column, gridRow());
    }

    // The table is the game's record: nothing outside it writes a cell.
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // The corner of the contents area is added before mapping, since accessible rectangles are
        // in screen coordinates and childAt() compares them with a screen point.
        const QRect area = m_grid->cellRect(m_column, gridRow()).translated(m_grid->contentsRect().topLeft());
        return QRect(m_grid->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::Role role() const override { return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !isValid() || !m_grid->isVisible();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // A header has no table row to report, its row index being -1, so it does not offer the
        // cell interface.
        if (type == QAccessible::TableCellInterface && !isHeader())
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        // The headers are the table's first children, so a column's number is also the child index
        // of its header. With the grid gone there is no table, and the list stays empty.
        QAccessibleInterface *header = table() ? table()->child(m_column) : nullptr;
        return header ? QList<QAccessibleInterface *> { header } : QList<QAccessibleInterface *>();
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    bool isHeader() const { return m_row == HeaderIndex; }
    // Steps over the header: table row 0 is grid row 1, and HeaderIndex, -1, gives grid row 0.
    int gridRow() const { return m_row + 1; }

    // Guarded because a cell holds no ownership of the grid and may still be asked after it is
    // gone.
    QPointer<StringGrid> m_grid;
    int m_row;
    int m_column;
};

// The grid as a table. Its children are the column headers, then the cells row by row, as in
// Qt's own tables; only the rows in sight are table rows, so the staging and spare rows stay unread.
class StringGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit StringGridAccessible(StringGrid *grid)
        : QAccessibleWidget(grid, QAccessible::Table)
    {
    }

    ~StringGridAccessible() override
    {
        // The cells belong to this table but have no QObject whose end would remove them, so each
        // is unregistered and deleted by its id.
        for (const QAccessible::Id id : std::as_const(m_childIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    // The added row is the header: 5 columns with 10 rows in sight make 55 children.
    int childCount() const override { return columnCount() * (rowCount() + 1); }

    QAccessibleInterface *child(int index) const override
    {
        // With no columns the child count is 0, so this check also keeps the division below from
        // dividing by zero.
        if (index < 0 || index >= childCount())
            return nullptr;
        // A missing index yields 0, which is no registered id, so a cell is made only once and the
        // same pointer comes back on later calls.
        if (const QAccessible::Id id = m_childIds.value(index))
            return QAccessible::accessibleInterface(id);
        // With 5 columns, index 2 gives row -1, the header of column 2, and index 7 gives row 0,
        // column 2.
        auto *cell = new GridCellAccessible(grid(), index / columnCount() - 1, index % columnCount());
        m_childIds.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Only cells already handed out by child() can be found, by pointer; anything else gives
        // -1.
        for (auto it = m_childIds.cbegin(); it != m_childIds.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Tests the headers too, and makes any cell not yet asked for on the way to the match.
        for (int index = 0; index < childCount(); ++index) {
            QAccessibleInterface *cell = child(index);
            if (cell->rect().contains(x, y))
                return cell;
        }
        return nullptr;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        // A table to read, not a control: it offers no action.
        if (type == QAccessible::ActionInterface)
            return nullptr;
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        // The reverse of the split in child(): row 0, column 2 of 5 columns is index 7.
        return child((row + 1) * columnCount() + column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return grid()->accessibleColumnName(column); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->columnCount(); }
    // Asked afresh each time, so the child count and the range checks follow the rows in sight.
    int rowCount() const override { return grid()->rowsInSight(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    StringGrid *grid() const { return static_cast<StringGrid *>(widget()); }

    // Child index to registered id. Mutable because child() is const yet fills it on demand.
    mutable QHash<int, QAccessible::Id> m_childIds;
};

} // namespace

QAccessibleInterface *stringGridFactory(const QString &className, QObject *object)
{
    // The cast rests on the class name matched here; null leaves the object to other factories.
    if (className == QLatin1String("StringGrid") && object && object->isWidgetType())
        return new StringGridAccessible(static_cast<StringGrid *>(object));
    return nullptr;
}

namespace {

// Here row is the grid's own, with 1 the first under the header, and cell() takes the column
// first.
QString namedCell(const StringGrid *grid, int row, int column)
{
    return grid->accessibleColumnName(column) + u' ' + grid->cell(column, row);
}

} // namespace

QString gridRowWords(const StringGrid *grid, int row)
{
    QStringList cells;
    for (int column = 0; column < grid->columnCount(); ++column)
        cells << namedCell(grid, row, column);
    // Commas part the cells and one full stop ends the row; a grid without columns gives the full
    // stop alone.
    return cells.join(QStringLiteral(", ")) + u'.';
}

QString gridCellWords(const StringGrid *grid, int row, int column)
{
    return namedCell(grid, row, column) + u'.';
}
