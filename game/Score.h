#pragma once

#include <cstdint>
#include <string>

struct Score
{
    std::string levelName;
    std::int64_t value = 0;
};

// The level name and score of a game won on an n x n board in the given number of clicks (at least 1).
// Fewer clicks and a larger board score higher.
Score score(int n, std::int32_t clicks);
