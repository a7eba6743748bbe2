#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

// The value below which a fraction `at` (0 to 1) of the samples lie, read off the sorted samples
// with straight lines between neighbours, so that a quartile of 25 samples needs no rounding rule.
template<typename T>
double quantile(std::vector<T> samples, double at)
{
    if (samples.empty())
        throw std::invalid_argument("quantile of no samples");
    std::sort(samples.begin(), samples.end());
    const double position = at * static_cast<double>(samples.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, samples.size() - 1);
    const double weight = position - static_cast<double>(below);
    return static_cast<double>(samples[below]) * (1.0 - weight) + static_cast<double>(samples[above]) * weight;
}

// The middle of the samples (the mean of the middle two for an even count).
template<typename T>
double median(std::vector<T> samples)
{
    return quantile(std::move(samples), 0.5);
}

// The 95 % confidence interval of the median of independent samples, from their order statistics
// alone (no shape assumed): the samples at ranks n/2 -+ 1.96 sqrt(n)/2, read as quantile() does.
template<typename T>
std::pair<double, double> medianConfidence(const std::vector<T> &samples)
{
    constexpr double kNormal95 = 1.96;
    const double n = static_cast<double>(samples.size());
    const double halfWidth = kNormal95 * std::sqrt(n) / 2.0 / n;
    return { quantile(samples, std::max(0.0, 0.5 - halfWidth)), quantile(samples, std::min(1.0, 0.5 + halfWidth)) };
}
