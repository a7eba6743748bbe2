#include "Score.h"

#include "Levels.h"

#include <cfenv>
#include <cmath>

Score score(int n, std::int32_t clicks)
{
    const Level *level = levelForBoardSize(n);
    if (!level)
        return {};
    // A name entry reopened after a new game has no clicks to divide by; like any very long game,
    // it scores nothing.
    if (clicks <= 0)
        return { level->tableName, 0 };

    // Kept in this order and in extended precision: the stored scores depend on it, ties included.
    long double quotient = 10000.0L / static_cast<long double>(clicks);
    quotient *= 100.0L;
    quotient /= static_cast<long double>(level->scoreDivisor);

    // Halves go to the even neighbour: 312.5 scores 312.
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long long rounded = std::llrint(quotient);
    std::fesetround(oldMode);

    return { level->tableName, static_cast<std::int64_t>(rounded) };
}
