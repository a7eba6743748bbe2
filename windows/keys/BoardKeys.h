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

signals:
    // The first arrow put the frame up on the cell the focus was already on.
    void framedInPlace(BoardCell *cell);
    // An arrow pointed off the board: the frame stays on the cell. The key is the arrow's.
    void edgeReached(BoardCell *cell, int key);
    // Space or Enter on a cell the keyboard has not framed yet: nothing was clicked.
    void clickRefused(BoardCell *cell);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool cellKeyPressed(BoardCell *cell, const QKeyEvent *event);
    void frameCell(BoardCell *from, int key, int r, int c);
    void dropFrames();

    const CellTable &m_cells;
    BoardSize m_boardSize;
    Click m_click;
};
