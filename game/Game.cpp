#include "Game.h"

#include <cstring>

Game::Game()
{
    std::memset(m_matrix, Empty, sizeof m_matrix);
}

void Game::setLevel(int n)
{
    m_rowCount = n;
    m_colCount = n;
}

void Game::newGame()
{
    m_clickCount = 0;
    std::memset(m_matrix, Empty, sizeof m_matrix);
    placeStartingPosition();
}

// Every cell holds a ball except a plus sign along the middle row and column; their crossing keeps its ball.
// For an even size the cross runs along the lower middle row and the right-hand middle column.
void Game::placeStartingPosition()
{
    const int middle = m_rowCount / 2 + 1;
    for (int r = 1; r <= m_rowCount; ++r) {
        for (int c = 1; c <= m_colCount; ++c) {
            const bool onCross = (r == middle) != (c == middle);
            m_matrix[r][c] = onCross ? Empty : Ball;
        }
    }
}

void Game::applyMove(int r, int c)
{
    m_matrix[r - 1][c] ^= 1;
    m_matrix[r][c] ^= 1;
    m_matrix[r + 1][c] ^= 1;
    m_matrix[r][c - 1] ^= 1;
    m_matrix[r][c + 1] ^= 1;
}

bool Game::winTest() const
{
    for (int r = 1; r <= m_rowCount; ++r) {
        for (int c = 1; c <= m_colCount; ++c) {
            if (m_matrix[r][c] != Ball)
                return false;
        }
    }
    return true;
}

std::int32_t Game::countClick()
{
    return ++m_clickCount;
}
