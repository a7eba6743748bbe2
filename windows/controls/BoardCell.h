#pragma once

#include "controls/Picture.h"
#include "Game.h"

#include <array>

// One of the cell controls I1 to I49: a picture that knows which board cell it shows and says
// so to screen readers.
class BoardCell : public Picture
{
    Q_OBJECT

public:
    BoardCell(int row, int column, QWidget *parent);

    // Both 1-based, as the board counts.
    int row() const { return m_row; }
    int column() const { return m_column; }

    // Shows the ball or the empty picture and names the cell after what it holds.
    void showState(bool ball, const QPixmap &picture);

private:
    int m_row;
    int m_column;
};

// As large as the largest board; smaller boards use its top-left corner.
enum : int { CellTableSize = Game::MaxBoardSize };

// The cell table: [r - 1][c - 1] is the control of the board's cell (r, c).
using CellTable = std::array<std::array<BoardCell *, CellTableSize>, CellTableSize>;
