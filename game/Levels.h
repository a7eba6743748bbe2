#pragma once

#include <array>

// The five skill levels, in menu order.
struct Level
{
    const char *menuCaption;   // as the Options menu shows it
    const char *tableName;     // as the high-score table records it
    int boardSize;
    int scoreDivisor;          // K of the score formula: larger boards earn more per click
};

constexpr int kLevelCount = 5;
const std::array<Level, kLevelCount> &levels();

// The level whose board has n rows, or nullptr for a size no level has.
const Level *levelForBoardSize(int n);
