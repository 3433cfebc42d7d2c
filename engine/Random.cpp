/*
 * Draws uniform numbers from one process-wide Mersenne Twister behind a mutex, seeded from the
 * system until InitState reseeds it.
 */
#include "engine/Random.h"

#include <mutex>
#include <random>

namespace engine {

namespace {

struct Source {
    std::mutex lock;
    std::mt19937 gen{std::random_device{}()};
};

Source& TheSource() {
    static Source s;
    return s;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    Source& s = TheSource();
    std::lock_guard<std::mutex> g(s.lock);
    s.gen.seed(seed);
}

float Random::value() {
    Source& s = TheSource();
    std::lock_guard<std::mutex> g(s.lock);
    // 24 bits are what a float holds; dividing by 2^24 - 1 reaches 1 exactly.
    return static_cast<float>(s.gen() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // value() locks the source itself, and std::mutex is not recursive, so no lock may be held
    // here.
    return min + (max - min) * value();
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    Source& s = TheSource();
    std::lock_guard<std::mutex> g(s.lock);
    // This distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int32_t>(dist(s.gen));
}

}  // namespace engine
