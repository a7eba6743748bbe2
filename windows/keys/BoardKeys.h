#pragma once

#include "controls/BoardCell.h"

#include <QObject>

#include <functional>

// Keyboard play on the board: an arrow key puts a frame on a cell, the arrows walk the shown
// cells, Space or Enter clicks the framed cell exactly as the mouse does.
class BoardKeys : public QObject
{
    Q_OBJECT

public:
    using BoardSize = std::function<int()>;
    using Click = std::function<void(BoardCell *)>;

    BoardKeys(const CellTable &cells, BoardSize boardSize, Click click, QObject *parent);

    // Starts watching a cell's keys.
    void watch(BoardCell *cell);
    // A key that reached the window itself: the first arrow lands on the top-left cell.
    bool windowKeyPressed(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void frameCell(int r, int c);

    const CellTable &m_cells;
    BoardSize m_boardSize;
    Click m_click;
};
