#pragma once

#include <chrono>

// Start-up is measured on the monotonic clock: wall-clock jumps must not reach the figures.
using Clock = std::chrono::steady_clock;

inline double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}
