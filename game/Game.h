#pragma once

#include "Levels.h"

#include <cstdint>

// One game of Kelvane: the board matrix, the board size and the click count.
class Game
{
public:
    enum : int {
        MatrixSize = 101,   // indices 0..100; the board uses 1..N, with a border row and column around it
        MinBoardSize = smallestBoardSize(),
        MaxBoardSize = largestBoardSize(),
        StartBoardSize = levels()[0].boardSize,
    };
    static_assert(MaxBoardSize + 1 < MatrixSize, "the largest board and its border must fit in the matrix");
    static_assert(MinBoardSize > 1, "a board of one cell would start solved");

    enum CellState : std::uint8_t { Empty = 0, Ball = 1 };

    Game();

    // Sets the row and column count; the matrix and the click count stay as they are.
    void setLevel(int n);
    // Click count to 0, whole matrix cleared, then the starting cross for the current size.
    void newGame();
    // Flips the cell (r, c) (both 1-based) and its four neighbours.
    void applyMove(int r, int c);
    bool winTest() const;
    // Adds one click and returns the new count.
    std::int32_t countClick();

    std::int32_t rowCount() const { return m_rowCount; }
    std::int32_t colCount() const { return m_colCount; }
    std::int32_t clickCount() const { return m_clickCount; }
    // The state of the board's cell (r, c), 1-based; the border is reachable too (0 and N + 1).
    std::uint8_t cell(int r, int c) const { return m_matrix[r][c]; }

private:
    void placeStartingPosition();

    // The border around the board absorbs the flips of an edge move, so the move needs no bounds checks.
    std::uint8_t m_matrix[MatrixSize][MatrixSize];
    std::int32_t m_rowCount = StartBoardSize;
    std::int32_t m_colCount = StartBoardSize;
    std::int32_t m_clickCount = 0;
};
