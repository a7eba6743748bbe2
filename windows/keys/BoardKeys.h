#pragma once

#include "controls/BoardCell.h"

#include <QObject>

#include <functional>

class QKeyEvent;

// Keyboard play on the board: an arrow key puts a frame on a cell, the arrows walk the shown
// cells, Space or Enter clicks the framed cell exactly as the mouse does (the keys as keys/ClickKeys
// reads them). A mouse click on the board takes the frame down.
class BoardKeys : public QObject
{
    Q_OBJECT

public:
    using BoardSize = std::function<int()>;
    using Click = std::function<void(BoardCell *)>;

    BoardKeys(const CellTable &cells, BoardSize boardSize, Click click, QObject *parent);

    // Starts watching a cell's keys and clicks.
    void watch(BoardCell *cell);
    // A key that reached the window itself: the first arrow lands on the top-left cell.
    bool windowKeyPressed(const QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool cellKeyPressed(BoardCell *cell, const QKeyEvent *event);
    void frameCell(int r, int c);
    void dropFrames();

    const CellTable &m_cells;
    BoardSize m_boardSize;
    Click m_click;
};
