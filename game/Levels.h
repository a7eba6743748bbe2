#pragma once

#include <array>

// A skill level: its name, its board and how it scores.
struct Level
{
    const char *menuCaption;   // as the Options menu shows it
    const char *tableName;     // as the high-score table records it
    int boardSize;
    int scoreDivisor;          // K of the score formula: larger boards earn more per click
};

// The skill levels in menu order; the first is the level at start-up. The game's board sizes and
// the main window's cell table are sized from this table, and the main window's level items (each
// with its handler and board origin, in this order) are counted against it when compiled.
// The table spells the last level as one word, the menu as two.
inline constexpr std::array kLevels {
    Level { "Beginner", "Beginner", 3, 144 },
    Level { "Advanced", "Advanced", 4, 70 },
    Level { "Professional", "Professional", 5, 30 },
    Level { "Master", "Master", 6, 10 },
    Level { "Grand Master", "Grandmaster", 7, 5 },
};

constexpr int kLevelCount = int(kLevels.size());

constexpr const std::array<Level, kLevelCount> &levels()
{
    return kLevels;
}

constexpr int smallestBoardSize()
{
    int smallest = kLevels[0].boardSize;
    for (const Level &level : kLevels)
        smallest = level.boardSize < smallest ? level.boardSize : smallest;
    return smallest;
}

constexpr int largestBoardSize()
{
    int largest = kLevels[0].boardSize;
    for (const Level &level : kLevels)
        largest = level.boardSize > largest ? level.boardSize : largest;
    return largest;
}

// A score is looked up by board size, so no two levels share one.
constexpr bool boardSizesDiffer()
{
    for (int i = 0; i < kLevelCount; ++i)
        for (int j = i + 1; j < kLevelCount; ++j)
            if (kLevels[i].boardSize == kLevels[j].boardSize)
                return false;
    return true;
}

constexpr bool scoresDivide()
{
    for (const Level &level : kLevels)
        if (level.scoreDivisor <= 0)
            return false;
    return true;
}

static_assert(boardSizesDiffer(), "two levels with one board size: the score could not tell them apart");
static_assert(scoresDivide(), "every level needs a positive score divisor");

// The level whose board has n rows, or nullptr for a size no level has.
const Level *levelForBoardSize(int n);
