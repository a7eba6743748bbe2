#pragma once

#include <cstdint>
#include <string>

struct Score
{
    std::string levelName;
    std::int64_t value = 0;
};

// The level name and score of a game won on an n x n board in the given number of clicks.
// Fewer clicks and a larger board score higher; no clicks at all (a name entry confirmed after
// "New game...") scores 0.
Score score(int n, std::int32_t clicks);
