#pragma once

#include <QTableWidget>

// A grid of text cells addressed as (column, row), with row 0 drawn as a fixed header row.
// Every cell always holds a text, empty or not, as the high-score table expects.
class StringGrid : public QTableWidget
{
    Q_OBJECT

public:
    StringGrid(int columns, int rows, QWidget *parent = nullptr);

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);

    // Widths of the visible cells, without the grid line that follows each of them.
    void setColumnWidths(const QList<int> &widths);
    void setRowHeights(int height);

    void setHeaderBackground(const QColor &colour);
    void setCellBackground(const QColor &colour);
    void setTextColour(const QColor &colour);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void recolour();

    QColor m_headerBackground;
    QColor m_cellBackground;
    QColor m_textColour;
};
