#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QStringList>

// A grid of text cells addressed as (column, row), with row 0 drawn as a fixed header row.
// Every cell always holds a text, empty or not, as the high-score table expects. It holds the
// texts itself and paints them; it has no items, no header widgets and nothing to scroll.
class StringGrid : public QFrame
{
    Q_OBJECT

public:
    enum : int { HeaderRow = 0, GridLineWidth = 1 };

    StringGrid(int columns, int rows, QWidget *parent = nullptr);

    int columnCount() const { return m_columnWidths.size(); }
    int rowCount() const { return m_rows; }

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);

    // Widths of the visible cells, without the grid line that follows each of them.
    void setColumnWidths(const QList<int> &widths);
    void setRowHeights(int height);

    void setHeaderBackground(const QColor &colour);
    void setCellBackground(const QColor &colour);
    void setTextColour(const QColor &colour);

    // What assistive technology reads as a column's header where the painted header says
    // nothing; other columns read their header cell.
    void setAccessibleColumnName(int column, const QString &name);
    QString accessibleColumnName(int column) const;
    // The rows under the header whose cells are wholly in sight: the ones a reader is told about.
    int rowsInSight() const;

    // The area inside the frame where the cells are painted.
    QWidget *viewport() const { return m_viewport; }
    // A cell's place in the viewport, without its grid line.
    QRect cellRect(int column, int row) const;

    // Sizes of a column and a row, grid line included.
    int columnWidth(int column) const { return m_columnWidths.value(column) + GridLineWidth; }
    int rowHeight(int) const { return m_rowHeight + GridLineWidth; }

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Metrics
    {
        int textMargin = 0;
        int lineHeight = 0;
        qreal ascent = 0;
        QColor lineColour;
    };

    const Metrics &metrics();
    void paintCells(QPainter &painter, const QRect &dirty);
    int columnLeft(int column) const;

    int m_rows;
    QList<int> m_columnWidths;
    int m_rowHeight = 0;
    QStringList m_cells;   // row by row
    QStringList m_accessibleColumnNames;
    QColor m_headerBackground;
    QColor m_cellBackground;
    QColor m_textColour;
    QWidget *m_viewport;
    Metrics m_metrics;
    bool m_metricsKnown = false;
};
