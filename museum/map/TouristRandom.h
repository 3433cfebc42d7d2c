#pragma once
// The draws of the museum's tourists (which model, where, how fast, walk or stand): decoration,
// never part of a battle. Each user keeps one class-level source seeded with the engine's time in
// whole seconds on first use; tests seed it.
#include <cstdint>
#include <random>

namespace museum {

class TouristRandom {
public:
    explicit TouristRandom(uint32_t seed) : m_engine(seed) {}

    // [0, n); 0 when n is 1 or less.
    int32_t Next(int32_t n) { return Next(0, n); }
    // [a, b); a when the range is empty.
    int32_t Next(int32_t a, int32_t b) {
        if (b <= a + 1) return a;
        return std::uniform_int_distribution<int32_t>(a, b - 1)(m_engine);
    }
    // [0, 1).
    double NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

    // The seed of a source made on first use.
    static uint32_t TimeSeed();

private:
    std::mt19937 m_engine;
};

}  // namespace museum
