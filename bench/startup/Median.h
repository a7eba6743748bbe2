#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

// The middle of the samples (the mean of the middle two for an even count).
template<typename T>
double median(std::vector<T> samples)
{
    if (samples.empty())
        throw std::invalid_argument("median of no samples");
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    if (samples.size() % 2 == 1)
        return static_cast<double>(samples[middle]);
    return (static_cast<double>(samples[middle - 1]) + static_cast<double>(samples[middle])) / 2.0;
}
