#include "Levels.h"

const std::array<Level, kLevelCount> &levels()
{
    // The table spells the last level as one word, the menu as two.
    static const std::array<Level, kLevelCount> table = {{
        { "Beginner", "Beginner", 3, 144 },
        { "Advanced", "Advanced", 4, 70 },
        { "Professional", "Professional", 5, 30 },
        { "Master", "Master", 6, 10 },
        { "Grand Master", "Grandmaster", 7, 5 },
    }};
    return table;
}

const Level *levelForBoardSize(int n)
{
    for (const Level &level : levels()) {
        if (level.boardSize == n)
            return &level;
    }
    return nullptr;
}
