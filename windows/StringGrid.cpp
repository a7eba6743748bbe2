/*
 * Turns a QTableWidget into a passive text table without headers, scroll bars, editing, selection
 * or keyboard focus. The constructor puts an item in each position; cell(), setCell() and
 * recolour() use those items without a null check, so coordinates must be in range and the items
 * must stay. Each colour setter stores its colour and has recolour() go over the whole table.
 */
#include "StringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace {
enum : int { GridLineWidth = 1 };
}

StringGrid::StringGrid(int columns, int rows, QWidget *parent)
    : QTableWidget(rows, columns, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(true);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            setItem(row, column, item);
        }
    }
}

QString StringGrid::cell(int column, int row) const
{
    // QTableWidget takes the row first, the reverse of this class: cell(2, 0) reads item(0, 2).
    return item(row, column)->text();
}

void StringGrid::setCell(int column, int row, const QString &text)
{
    item(row, column)->setText(text);
}

void StringGrid::setColumnWidths(const QList<int> &widths)
{
    // Surplus widths are ignored and columns without one keep theirs. A section includes its grid
    // line, so a width of 60 makes a section of 61.
    for (int column = 0; column < widths.size() && column < columnCount(); ++column)
        setColumnWidth(column, widths[column] + GridLineWidth);
}

void StringGrid::setRowHeights(int height)
{
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(height + GridLineWidth);
    for (int row = 0; row < rowCount(); ++row)
        setRowHeight(row, height + GridLineWidth);
}

void StringGrid::setHeaderBackground(const QColor &colour)
{
    m_headerBackground = colour;
    recolour();
}

void StringGrid::setCellBackground(const QColor &colour)
{
    m_cellBackground = colour;
    recolour();
}

void StringGrid::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    recolour();
}

void StringGrid::recolour()
{
    for (int row = 0; row < rowCount(); ++row) {
        const QColor background = row == 0 ? m_headerBackground : m_cellBackground;
        for (int column = 0; column < columnCount(); ++column) {
            QTableWidgetItem *cellItem = item(row, column);
            // A colour not set yet is invalid and leaves the item as it is, so the setters may be
            // called in any order; an invalid colour passed later does not clear an earlier one.
            if (background.isValid())
                cellItem->setBackground(background);
            if (m_textColour.isValid())
                cellItem->setForeground(m_textColour);
        }
    }
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}
