#pragma once

#include <cstdint>

// A tiny fixed generator so every run paints byte-identical pictures;
// std:: distributions differ between library versions, this does not.
class ArtRandom
{
public:
    explicit ArtRandom(std::uint64_t start) : m_state(start) {}

    std::uint64_t next()
    {
        // splitmix64
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / double(1ull << 53)); }

    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    std::uint64_t m_state;
};
