/*
 * Looks levels up by board size; results point into the constant table.
 */
#include "Levels.h"

const Level *levelForBoardSize(int n)
{
    for (const Level &level : levels()) {
        if (level.boardSize == n)
            return &level;
    }
    return nullptr;
}
